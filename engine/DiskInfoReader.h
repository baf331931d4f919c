// Reads the properties of the sources of an archive from disk. The sources come folder by
// folder, and under some systems one listing of a folder costs far less than one query per
// file in it: a folder that holds many of the sources is listed once, and its sources are
// answered from that listing. A folder that holds many more entries than sources is not
// listed (the listing would cost more than the queries), and a source the listing does not
// hold (made since, or named another way) is queried on its own.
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
    void ListFolder(size_t sources);

    std::unordered_map<std::wstring, size_t> sourcesPerFolder_;
    std::wstring folder_;      // the folder of the last source, as its path gave it
    // By name, as the listing of folder_ gave it; empty when the folder was not listed.
    std::unordered_map<std::wstring, WIN32_FILE_ATTRIBUTE_DATA> entries_;
};
