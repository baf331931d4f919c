// The sources of a benchmark's new archive: every file and folder under a folder, stored under
// its path relative to that folder, as the program's own walk finds them.
#pragma once

#include "FolderWalk.h"
#include "IArchiveObject.h"

#include <string>

inline ArchiveFileList SourceFiles(const std::wstring& root)
{
    ArchiveFileList files;
    ScanFolder(root, [&root, &files](const std::wstring& path, DWORD) {
        if (path.size() > root.size()) files.emplace_back(path, path.substr(root.size() + 1));
    }, true);
    return files;
}
