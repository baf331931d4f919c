/*
 * Holds the destination as a long-form root and builds every output path by joining names under
 * it. CreateRoot makes the destination itself; CreateFolders then creates item folders and
 * remembers the ones already made. PendingFile writes each file under a temporary name in its
 * folder, and Commit moves it over the final name. Folder times and attributes are gathered by
 * RememberFolder and set only by ApplyFolderProperties, after all writing. Attributes from the
 * archive pass through AttributesFromArchive and are cut down by KeptAttributes before any is set.
 */
#include "OutputTree.h"

#include <atomic>

namespace sfx {

namespace {

// Read-only, hidden, system and archive are the only attribute bits ever set on extracted items.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

bool IsSep(wchar_t c) { return c == L'\\' || c == L'/'; }

// Length of "C:\" or "\\srv\share\" at the start of a full path.
size_t RootLength(const std::wstring& path)
{
    // Examples: "\\srv\share\x" gives 12, "\\srv\share" gives its whole length, "C:\x" gives 3,
    // and a relative path gives 0.
    if (path.size() >= 2 && IsSep(path[0]) && IsSep(path[1])) {
        size_t seps = 0;
        for (size_t i = 2; i < path.size(); ++i)
            if (IsSep(path[i]) && ++seps == 2) return i + 1;
        return path.size();
    }
    if (path.size() >= 3 && path[1] == L':' && IsSep(path[2])) return 3;
    return 0;
}

void SetTimes(HANDLE file, const ItemTimes& times)
{
    // A time left empty is passed as null, which leaves that time of the file unchanged.
    SetFileTime(file, times.created ? &*times.created : nullptr, times.accessed ? &*times.accessed : nullptr,
                times.modified ? &*times.modified : nullptr);
}

} // namespace

DWORD KeptAttributes(DWORD stored) { return stored & kKeptAttributes; }

std::optional<DWORD> AttributesFromArchive(std::optional<uint64_t> attributes, std::optional<uint64_t> posixMode,
                                           bool isFolder)
{
    // A set 0x8000 bit means the high 16 bits hold a POSIX mode; only the low 15 bits are kept as
    // Windows attributes.
    constexpr uint64_t kPosixInHighHalf = 0x8000;
    constexpr uint64_t kOwnerWrite = 0200;
    if (attributes && (*attributes & kPosixInHighHalf)) posixMode = (*attributes >> 16) & 0xFFFF;
    if (!attributes && !posixMode) return std::nullopt;
    DWORD result = attributes ? static_cast<DWORD>(*attributes & 0x7FFF) : 0;
    // Example: attributes 0x81248000 give mode 0x8124 (octal 100444), whose owner-write bit is
    // clear, so a file becomes read-only; mode 0x81A4 (octal 100644) leaves it writable. A mode of
    // 0 never adds read-only, and neither does a folder.
    if (posixMode && *posixMode != 0 && !isFolder && !(*posixMode & kOwnerWrite)) result |= FILE_ATTRIBUTE_READONLY;
    return result;
}

std::wstring ToLongForm(const std::wstring& fullPath)
{
    // A path already in long form is returned unchanged, so the prefix is never added twice.
    if (fullPath.compare(0, 4, L"\\\\?\\") == 0) return fullPath;
    if (fullPath.size() >= 2 && IsSep(fullPath[0]) && IsSep(fullPath[1])) return L"\\\\?\\UNC\\" + fullPath.substr(2);
    return L"\\\\?\\" + fullPath;
}

OutputTree::OutputTree(const std::wstring& destination) : destination_(destination)
{
    while (destination_.size() > RootLength(destination_) && IsSep(destination_.back())) destination_.pop_back();
    root_ = ToLongForm(destination_);
    // A drive's root keeps its separator in the destination, but names are joined with one.
    if (IsSep(root_.back())) root_.pop_back();
}

DWORD OutputTree::CreateRoot()
{
    // Levels are created one path prefix at a time, from the first separator after the root; for
    // "C:\a\b" the levels are "C:\a" and "C:\a\b". A relative destination gives
    // ERROR_BAD_PATHNAME, and a bare root creates nothing.
    const size_t start = RootLength(destination_);
    if (start == 0) return ERROR_BAD_PATHNAME;
    for (size_t i = start; i <= destination_.size(); ++i) {
        if (i != destination_.size() && !IsSep(destination_[i])) continue;
        if (i == start) continue;
        const std::wstring level = ToLongForm(destination_.substr(0, i));
        if (CreateDirectoryW(level.c_str(), nullptr)) continue;
        DWORD error = GetLastError();
        // A level that could not be created is accepted when it already exists as a folder.
        // Otherwise the creation error is returned, or ERROR_DIRECTORY when the level is a file.
        DWORD attributes = GetFileAttributesW(level.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return error;
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_DIRECTORY;
    }
    return 0;
}

DWORD OutputTree::CreateFolders(const std::vector<std::wstring>& names, size_t count)
{
    std::wstring path = root_;
    for (size_t i = 0; i < count && i < names.size(); ++i) {
        path += L'\\';
        path += names[i];
        // Each path created or found valid is remembered, so a folder shared by many items costs
        // system calls only once.
        if (madeFolders_.count(path)) continue;
        if (!CreateDirectoryW(path.c_str(), nullptr)) {
            DWORD error = GetLastError();
            DWORD attributes = GetFileAttributesW(path.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES) return error;
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return ERROR_DIRECTORY;
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return ERROR_REPARSE_ATTRIBUTE_CONFLICT;
        }
        madeFolders_.insert(path);
    }
    return 0;
}

std::wstring OutputTree::PathOf(const std::vector<std::wstring>& names, size_t count) const
{
    std::wstring path = root_;
    // Builds the same path as CreateFolders without touching the file system.
    for (size_t i = 0; i < count && i < names.size(); ++i) {
        path += L'\\';
        path += names[i];
    }
    return path;
}

void OutputTree::RememberFolder(const std::wstring& path, const ItemTimes& times, std::optional<DWORD> attributes)
{
    folders_.push_back({path, times, attributes});
}

void OutputTree::ApplyFolderProperties()
{
    // Innermost first, so that setting a folder's attributes never blocks a folder inside it.
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
        if (it->times.created || it->times.accessed || it->times.modified) {
            // Backup semantics are needed to open a handle to a folder; a folder that cannot be
            // opened simply keeps its times.
            handles::FileHandle folder(CreateFileW(it->path.c_str(), FILE_WRITE_ATTRIBUTES,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            if (folder) SetTimes(folder.Get(), it->times);
        }
        if (it->attributes && KeptAttributes(*it->attributes))
            SetFileAttributesW(it->path.c_str(), KeptAttributes(*it->attributes) | FILE_ATTRIBUTE_DIRECTORY);
    }
    // The list is emptied, so a second call sets nothing again.
    folders_.clear();
}

DWORD PendingFile::Create(const std::wstring& folder)
{
    // Removes any temporary file left by an earlier Create before making a new one.
    Discard();
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        wchar_t name[64];
        // The name combines the tick count with a process-wide counter. The folder must lack a
        // trailing separator, because the name brings its own.
        swprintf(name, 64, L"\\~rvsfx%08lx%04x.tmp", GetTickCount(), counter.fetch_add(1) & 0xFFFF);
        std::wstring path = folder + name;
        // CREATE_NEW never overwrites. A name collision moves on to the next name, up to 100
        // attempts; any other error is returned at once.
        file_.Reset(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY, nullptr));
        if (file_) {
            tempPath_ = path;
            return 0;
        }
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return error;
    }
    return ERROR_FILE_EXISTS;
}

DWORD PendingFile::Commit(const std::wstring& finalPath, const ItemTimes& times, std::optional<DWORD> attributes)
{
    if (!file_) return ERROR_INVALID_HANDLE;
    // Times are set while the handle is still open for writing, and the handle is closed before
    // the move.
    SetTimes(file_.Get(), times);
    file_.Reset();

    DWORD existing = GetFileAttributesW(finalPath.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES) {
        if (existing & FILE_ATTRIBUTE_DIRECTORY) {
            Discard();
            return ERROR_DIRECTORY;
        }
        // An older read-only file of the same name is replaced, as any other.
        if (existing & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(finalPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    // If the move fails, the temporary file is deleted and the system error is returned.
    if (!MoveFileExW(tempPath_.c_str(), finalPath.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DWORD error = GetLastError();
        Discard();
        return error;
    }
    // Cleared so that Discard, and thus the destructor, never deletes the renamed file.
    tempPath_.clear();
    DWORD kept = attributes ? KeptAttributes(*attributes) : 0;
    // FILE_ATTRIBUTE_NORMAL also drops the temporary attribute the file was created with.
    SetFileAttributesW(finalPath.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
    return 0;
}

void PendingFile::Discard()
{
    file_.Reset();
    // With no temporary path left, a second call only resets the handle.
    if (!tempPath_.empty()) {
        DeleteFileW(tempPath_.c_str());
        tempPath_.clear();
    }
}

} // namespace sfx
