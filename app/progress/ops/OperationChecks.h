// Small services the main window shares with the operations: the check that refuses an
// operation on the open archive, the flag that tells whether a dialog is open, name matching
// with wildcards and the destination paths of archive items.
#pragma once

#include "progress/ArchiveOperation.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class Archive;
class ArchiveItem;

// What the check reads of the open archive.
struct ArchiveOperationFacts {
    bool canUpdate = false;
    bool formatFound = false;   // the format is in the engine's table of writable formats
    bool singleFile = false;    // the format holds exactly one compressed file
    bool canEncrypt = false;
    bool isEmpty = false;
    bool nested = false;        // opened through an outer container, as a volume set
    std::wstring formatName;
};

struct ArchiveOperationVerdict {
    bool allowed = true;
    int textId = 0;      // the reason, when refused
    int captionId = 0;
};

ArchiveOperationVerdict DecideArchiveOperation(const ArchiveOperationFacts& facts, unsigned kind);

// Whether the operation may run on the archive; unless quiet, a refusal is explained in an
// information box over the main window. No archive: false, silently.
bool CheckArchiveOperation(const boost::shared_ptr<Archive>& archive, unsigned kind, bool quiet);

// "?" stands for one character, "*" for one or more; case-insensitive. With whole set the
// pattern must cover the whole name; otherwise it may match from any position. -1 when it
// does not match, else the position where it does.
int MatchWildcard(const std::wstring& name, const std::wstring& pattern, bool whole);

// folder + "\" + each item's name, in order.
std::vector<std::wstring> MakeItemPaths(const std::vector<boost::shared_ptr<ArchiveItem>>& items,
                                        const std::wstring& folder);
