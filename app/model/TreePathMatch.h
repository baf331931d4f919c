// Where the path of an entry to add meets the archive's tree. Names compare as Windows compares
// the names of files (IsSameFileName): the items become files, and two paths that differ only
// in case are one file there, so an entry whose path is an item's path without regard to case
// names that item. A tree made where case counts may hold several such items; the one taken is
// the best by the order of the outcomes below, then the one that matches deeper, then the one
// spelled more like the entry, then the one whose names come first.
#pragma once

#include <string>
#include <vector>

#include "ArchiveItem.h"

struct TreePathMatch {
    // From the least to the most wanted.
    enum Outcome {
        Clash,            // an item of the other kind stands on the path
        Absent,           // the path goes on where nothing of its name is
        ImplicitFolder,   // a folder entry meets a folder that is there only for its contents
        Existing          // the item the entry names
    };
    Outcome outcome = Absent;
    // Existing and ImplicitFolder: the item met; Clash: the item of the other kind.
    ArchiveItem* item = nullptr;
    // The archive's spelling of the components its items matched, from the first on.
    std::vector<std::wstring> spelling;
};

// components: the entry's path split (SplitItemPath), not empty.
TreePathMatch MatchTreePath(ArchiveFolder& root, const std::vector<std::wstring>& components, bool entryIsFolder);
