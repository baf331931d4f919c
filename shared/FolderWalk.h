// The one walk over a folder tree: file lists of new archives, the files chosen in the add
// dialogs, and the removal of a tree all go through it.
//
// The step hears the root first (as given), then every entry below it, paths built with "\".
// Depth first with an explicit stack: the root's entries as listed, then the entries of the
// folder found last, and so on; a folder always comes before what it holds. Without recursion
// only files are reported below the root.
//
// A linked folder (a junction, a symbolic link, a mount point) is reported as an entry of its
// own and never entered: what it points to lies outside the tree, and a link back up would
// make the walk endless. A subfolder that cannot be listed is neither reported nor entered.
// The root itself is entered also when it is a link: it is what the caller chose.
//
// An exception of the step ends the walk and passes to the caller.
#pragma once

#include <windows.h>

#include <boost/function.hpp>

#include <string>

// What the walk does with a folder that passed the check of being listable but then fails
// while it is listed.
enum class ListingFailure {
    Skip,    // go on with the next folder
    Throw,   // std::runtime_error, with everything found so far already reported
};

// path: the entry's path; attributes: its file attributes as the listing gave them.
using FolderWalkStep = boost::function<void(const std::wstring& path, DWORD attributes)>;

// False when the root cannot be listed; nothing is reported then, not even the root.
bool ScanFolder(const std::wstring& root, const FolderWalkStep& step, bool recursive,
                ListingFailure onFailure = ListingFailure::Skip);

inline bool IsLinkedEntry(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
