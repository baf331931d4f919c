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
        if (!folder.empty()) ++sourcesPerFolder_[std::move(folder)];
    }
}

bool DiskInfoReader::Read(ArchItemProperties& record, const std::wstring& diskPath)
{
    size_t nameStart = 0;
    std::wstring folder = FolderOf(diskPath, nameStart);
    if (folder.empty()) return ReadDiskFileInfo(record, diskPath);
    if (folder != folder_) {
        folder_ = std::move(folder);
        entries_.clear();
        auto counted = sourcesPerFolder_.find(folder_);
        if (counted != sourcesPerFolder_.end() && counted->second >= kSourcesWorthListing) ListFolder(counted->second);
    }
    auto found = entries_.find(diskPath.substr(nameStart));
    if (found == entries_.end()) return ReadDiskFileInfo(record, diskPath);
    FillFromDiskData(record, found->second, diskPath);
    return true;
}

void DiskInfoReader::ListFolder(size_t sources)
{
    WIN32_FIND_DATAW data;
    handles::FindHandle find(::FindFirstFileExW((folder_ + L"\\*").c_str(), FindExInfoBasic, &data,
                                                FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return;
    const size_t most = sources * kEntriesPerSource + kSourcesWorthListing;
    do {
        const wchar_t* name = data.cFileName;
        if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
        if (entries_.size() == most) {
            entries_.clear();
            return;
        }
        entries_.emplace(name, WIN32_FILE_ATTRIBUTE_DATA{data.dwFileAttributes, data.ftCreationTime,
                                                         data.ftLastAccessTime, data.ftLastWriteTime,
                                                         data.nFileSizeHigh, data.nFileSizeLow});
    } while (::FindNextFileW(find.Get(), &data));
}
