#include "FilesToAdd.h"

#include "addfiles/AddItemNames.h"
#include "FolderWalk.h"
#include "Handles.h"
#include "model/ItemPathComponents.h"
#include "PathUtils.h"

#include <map>
#include <set>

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

// A name in the archive as one path: its elements joined by "\", whatever separators it has.
std::wstring StoredPath(const std::wstring& name)
{
    std::wstring path;
    for (const std::wstring& element : SplitItemPath(name)) {
        if (!path.empty()) path += L'\\';
        path += element;
    }
    return path;
}

// The entries of one search, from any number of starting points: a file or folder found again
// is taken once, and of two entries that the archive would hold under one name only the first.
class EntryCollector {
public:
    explicit EntryCollector(const FileSearch& search) : search_(search) {}

    // Walks the folder (with its subfolders when the search recurses); names are taken below the
    // folder, or below its parent when the base folder's name is stored too.
    void WalkFolder(const std::wstring& folder)
    {
        const std::wstring root = RootOf(folder);
        ScanFolder(folder, [&](const std::wstring& path, DWORD attributes) { Take(path, attributes, root); },
                   search_.recurse);
    }

    // A file or folder that a pattern names, taken from its own folder; a pattern with wildcards
    // or that names nothing on disk only filters the names that the walks find.
    void TakeNamed(const std::wstring& pattern, const std::wstring& startFolder)
    {
        if (pattern.find_first_of(L"*?") != std::wstring::npos) return;
        std::wstring path = pattern;
        GetFullPath(path);   // "." and ".." as the system resolves them
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return;
        const std::wstring base = BaseFolderOf(path, startFolder);
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return WalkFolder(base);
        // The name as the folder's listing has it, as a walk would find it.
        WIN32_FIND_DATAW data;
        handles::FindHandle find(::FindFirstFileW(path.c_str(), &data));
        const std::wstring name = find.Valid() ? std::wstring(data.cFileName) : addnames::LastElement(path);
        Take(CombinePath(base, name), attributes, RootOf(base));
    }

    FilesFound found;

private:
    std::wstring RootOf(const std::wstring& base) const
    {
        return search_.storeBaseFolderName ? addnames::NativeParent(base) : base;
    }

    void Take(const std::wstring& path, DWORD attributes, const std::wstring& root)
    {
        if (path == root) return;
        FileEntry entry;
        if (!MatchesPatterns(search_.patterns, path) ||
            !MakeFileEntry(path, attributes, root, search_.storeFolderNames, search_.filter, entry))
            return;
        if (!paths_.insert(path).second) return;
        const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        const auto stored = storedNames_.emplace(StoredPath(entry.second), Taken{path, folder});
        if (!stored.second) {
            const Taken& earlier = stored.first->second;
            // The same file spelled otherwise, or two folders that are one folder in the archive.
            if (IsSameFileSystemPath(earlier.path, path) || (folder && earlier.folder)) return;
            found.sameNameLeftOut.push_back(path);
            return;
        }
        found.entries.push_back(entry);
    }

    struct Taken {
        std::wstring path;
        bool folder;
    };

    const FileSearch& search_;
    std::set<std::wstring, FileNameOrder> paths_;
    std::map<std::wstring, Taken, FileNameOrder> storedNames_;   // by the name in the archive
};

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

FilesFound CollectFiles(const FileSearch& search, const std::wstring& startFolder)
{
    EntryCollector collector(search);
    collector.WalkFolder(BaseFolderOf(search.firstPattern, startFolder));
    for (const std::wstring& pattern : search.laterPatterns) collector.TakeNamed(pattern, startFolder);
    return collector.found;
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
