// Removal of a folder with everything below it.
#include "FolderWalk.h"
#include "Handles.h"
#include "PathUtils.h"

#include <stdexcept>
#include <vector>

namespace {

bool IsLink(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Removes a junction or symbolic link itself. The link is opened as such and checked
// before it is marked for deletion: where the system resolves the link anyway (some
// compatibility layers do), the handle names the target, and the target is left alone.
bool RemoveLink(const std::wstring& path) {
    handles::FileHandle link(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                         nullptr));
    if (!link.Valid()) return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(link.Get(), &info) || !IsLink(info.dwFileAttributes)) return false;
    // Such a layer may still report the link's attributes; the file identity tells the link
    // from its target: opened without the flag, the path must name another file.
    handles::FileHandle target(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION targetInfo;
    if (target.Valid() && GetFileInformationByHandle(target.Get(), &targetInfo) &&
        targetInfo.dwVolumeSerialNumber == info.dwVolumeSerialNumber &&
        targetInfo.nFileIndexHigh == info.nFileIndexHigh && targetInfo.nFileIndexLow == info.nFileIndexLow)
        return false;
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(link.Get(), FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

// Ends the walk at the first entry that cannot be removed.
class RemovalFailed {};

} // namespace

// Files and links go as the walk finds them; folders afterwards, deepest first (the walk
// finds a folder before anything inside it, so the reverse of that order empties each folder
// before its own turn). The walk never enters a link: what a link points to lies outside the
// tree, and the link itself is removed as a link.
bool DeleteDirectoryTree(const std::wstring& path) {
    const std::wstring root = ToLongPath(path);
    if (root.empty()) return false;

    const DWORD rootAttributes = GetFileAttributesW(root.c_str());
    if (rootAttributes != INVALID_FILE_ATTRIBUTES && IsLink(rootAttributes)) return RemoveLink(root);

    std::vector<std::wstring> folders;
    try {
        const bool listed = ScanFolder(
            root,
            [&](const std::wstring& entry, DWORD attributes) {
                if (IsLink(attributes)) {
                    if (!RemoveLink(entry)) throw RemovalFailed();
                } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
                    folders.push_back(entry);
                } else if (!DeleteFileW(entry.c_str())) {
                    throw RemovalFailed();
                }
            },
            true, ListingFailure::Throw);
        if (!listed) return false;
    } catch (const RemovalFailed&) {
        return false;
    } catch (const std::runtime_error&) {
        return false;
    }
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
        if (!RemoveDirectoryW(folder->c_str())) return false;
    return true;
}
