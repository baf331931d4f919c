#include "DiskInfoReader.h"

#include "Handles.h"
#include "ItemHelpers.h"

namespace {

// Below this many sources a folder's queries cost too little to be worth a listing.
const size_t kSourcesWorthListing = 16;
// A listing is given up once it reaches this many entries per source of the folder.
const size_t kEntriesPerSource = 4;

// The folder part of a path and where its name starts; an empty folder for a path without a
// name after its last separator.
std::wstring FolderOf(const std::wstring& path, size_t& nameStart)
{
    const size_t cut = path.find_last_of(L'\\');
    if (cut == std::wstring::npos || cut + 1 >= path.size()) return std::wstring();
    nameStart = cut + 1;
    return path.substr(0, cut);
}

} // namespace

DiskInfoReader::DiskInfoReader(const std::vector<std::pair<std::wstring, std::wstring>>& sources)
{
    size_t nameStart = 0;
    for (const auto& source : sources) {
        std::wstring folder = FolderOf(source.first, nameStart);
        if (!folder.empty()) ++folders_[std::move(folder)].sourcesLeft;
    }
}

bool DiskInfoReader::Read(ArchItemProperties& record, const std::wstring& diskPath)
{
    size_t nameStart = 0;
    auto folder = folders_.find(FolderOf(diskPath, nameStart));
    if (folder == folders_.end()) return ReadDiskFileInfo(record, diskPath);
    Folder& read = folder->second;
    if (!read.looked) {
        read.looked = true;
        if (read.sourcesLeft >= kSourcesWorthListing) ListFolder(folder->first, read);
    }
    auto found = read.entries.find(diskPath.substr(nameStart));
    bool exists = true;
    if (found == read.entries.end())
        exists = ReadDiskFileInfo(record, diskPath);
    else
        FillFromDiskData(record, found->second, diskPath);
    if (--read.sourcesLeft == 0) folders_.erase(folder);
    return exists;
}

void DiskInfoReader::ListFolder(const std::wstring& path, Folder& folder)
{
    WIN32_FIND_DATAW data;
    handles::FindHandle find(::FindFirstFileExW((path + L"\\*").c_str(), FindExInfoBasic, &data,
                                                FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return;
    const size_t most = folder.sourcesLeft * kEntriesPerSource + kSourcesWorthListing;
    do {
        const wchar_t* name = data.cFileName;
        if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
        if (folder.entries.size() == most) {
            folder.entries.clear();
            return;
        }
        folder.entries.emplace(name, WIN32_FILE_ATTRIBUTE_DATA{data.dwFileAttributes, data.ftCreationTime,
                                                               data.ftLastAccessTime, data.ftLastWriteTime,
                                                               data.nFileSizeHigh, data.nFileSizeLow});
    } while (::FindNextFileW(find.Get(), &data));
}
