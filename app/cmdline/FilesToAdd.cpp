#include "FilesToAdd.h"

#include "addfiles/AddItemNames.h"
#include "FolderWalk.h"
#include "PathUtils.h"

namespace {

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

unsigned long long Ticks(const FILETIME& time)
{
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// A folder path without trailing separators, except the one of a drive root ("C:\").
std::wstring WithoutTrailingSeparators(std::wstring folder)
{
    while (folder.size() > 1 && IsSeparator(folder.back()) && !(folder.size() == 3 && folder[1] == L':'))
        folder.pop_back();
    return folder;
}

std::wstring Generic(std::wstring path)
{
    for (wchar_t& ch : path)
        if (ch == L'\\') ch = L'/';
    return path;
}

} // namespace

std::wstring BaseFolderOf(const std::wstring& firstPattern, const std::wstring& startFolder)
{
    std::wstring base = IsFolder(firstPattern) ? firstPattern : addnames::NativeParent(firstPattern);
    base = WithoutTrailingSeparators(base);
    return base.empty() ? startFolder : base;
}

bool MakeFileEntry(const std::wstring& path, DWORD attributes, const std::wstring& root, bool storeFolderNames,
                   const AddFilter& filter, FileEntry& entry)
{
    const std::wstring name = storeFolderNames && !root.empty() ? addnames::BelowBase(path, Generic(root))
                                                                 : addnames::LastElement(path);
    bool keep = true;
    if (((attributes & FILE_ATTRIBUTE_SYSTEM) && (filter.excludedAttributes & FILE_ATTRIBUTE_SYSTEM)) ||
        ((attributes & FILE_ATTRIBUTE_HIDDEN) && (filter.excludedAttributes & FILE_ATTRIBUTE_HIDDEN)))
        keep = false;
    if (filter.archiveBitOnly && !(attributes & FILE_ATTRIBUTE_ARCHIVE)) keep = false;
    if (keep && (filter.newerThanGiven || filter.notNewerThanGiven)) {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) data = WIN32_FILE_ATTRIBUTE_DATA();
        if (filter.newerThanGiven && Ticks(data.ftLastWriteTime) <= Ticks(filter.newerThan)) keep = false;
        if (filter.notNewerThanGiven && Ticks(data.ftLastWriteTime) > Ticks(filter.notNewerThan)) keep = false;
    }
    // The walk's paths keep the case of the typed folder, the archive's path its own: the
    // archive is recognised as the file it is, so it never goes into itself.
    if (!filter.archivePath.empty() && CompareNoCase(addnames::LastElement(path), addnames::LastElement(filter.archivePath)) == 0 &&
        IsSameFileOnDisk(path, filter.archivePath))
        keep = false;

    entry = FileEntry(path, name);
    return keep;
}

std::vector<FileEntry> CollectFiles(const FileSearch& search, const std::wstring& startFolder)
{
    std::vector<FileEntry> entries;
    const std::wstring base = BaseFolderOf(search.firstPattern, startFolder);
    const std::wstring root = search.storeBaseFolderName ? addnames::NativeParent(base) : base;
    ScanFolder(
        base,
        [&](const std::wstring& path, DWORD attributes) {
            if (path == root) return;
            FileEntry entry;
            if (MatchesPatterns(search.patterns, path) &&
                MakeFileEntry(path, attributes, root, search.storeFolderNames, search.filter, entry))
                entries.push_back(entry);
        },
        search.recurse);
    return entries;
}

void ClearArchiveAttributes(const std::vector<FileEntry>& entries)
{
    for (const FileEntry& entry : entries) {
        const DWORD attributes = ::GetFileAttributesW(entry.first.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) continue;
        ::SetFileAttributesW(entry.first.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    }
}

FileTimes ReadFileTimes(const std::wstring& path)
{
    FileTimes times;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        times.creation = data.ftCreationTime;
        times.lastAccess = data.ftLastAccessTime;
        times.lastWrite = data.ftLastWriteTime;
    } else {
        FILETIME now = {};
        ::GetSystemTimeAsFileTime(&now);
        times.creation = times.lastAccess = times.lastWrite = now;
    }
    return times;
}
