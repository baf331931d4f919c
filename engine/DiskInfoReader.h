// Reads the properties of the sources of an archive from disk. Under some systems one listing
// of a folder costs far less than one query per file in it: a folder that holds many of the
// sources is listed once, when the first of them is read, and its sources are answered from
// that listing until the last of them has been read (they need not come one after the other:
// in the order of their paths in the archive a folder's subfolders come between its files). A
// folder that holds many more entries than sources is not listed (the listing would cost more
// than the queries), and a source the listing does not hold (made since, or named another way)
// is queried on its own.
#pragma once

#include <windows.h>

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ArchItemProperties.h"

class DiskInfoReader {
public:
    // The pairs' first members are the paths on disk that Read will be asked about.
    explicit DiskInfoReader(const std::vector<std::pair<std::wstring, std::wstring>>& sources);

    // As ReadDiskFileInfo: false when the file or folder cannot be found.
    bool Read(ArchItemProperties& record, const std::wstring& diskPath);

private:
    struct Folder {
        size_t sourcesLeft = 0;    // not read yet
        bool looked = false;       // whether its first source has been read
        // By name, as the folder's listing gave it; empty when the folder was not listed.
        std::unordered_map<std::wstring, WIN32_FILE_ATTRIBUTE_DATA> entries;
    };
    static void ListFolder(const std::wstring& path, Folder& folder);

    // By the folder's path as the sources' paths give it; a folder leaves once its last source is read.
    std::unordered_map<std::wstring, Folder> folders_;
};
