// Removal of a folder with everything below it.
#include "PathUtils.h"
#include "Handles.h"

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

struct OpenFolder {
    std::wstring path;
    handles::FindHandle listing;
};

// Starts listing a folder; on success the folder's first entry is in `entry`.
bool Enter(const std::wstring& folder, std::vector<OpenFolder>& open, WIN32_FIND_DATAW& entry) {
    handles::FindHandle listing(FindFirstFileW((folder + L"\\*.*").c_str(), &entry));
    if (!listing.Valid()) return false;
    open.push_back(OpenFolder{folder, std::move(listing)});
    return true;
}

} // namespace

// Depth first, in listing order, without recursion: a hostile tree may be nested
// deeper than the stack allows. Reparse points (junctions, symbolic links) are removed
// as links: what they point to lies outside the tree and is never entered.
bool DeleteDirectoryTree(const std::wstring& path) {
    const std::wstring root = ToLongPath(path);
    if (root.empty()) return false;

    const DWORD rootAttributes = GetFileAttributesW(root.c_str());
    if (rootAttributes != INVALID_FILE_ATTRIBUTES && IsLink(rootAttributes)) return RemoveLink(root);

    std::vector<OpenFolder> open;
    WIN32_FIND_DATAW entry;
    if (!Enter(root, open, entry)) return false;
    bool haveEntry = true;

    while (!open.empty()) {
        if (!haveEntry && !FindNextFileW(open.back().listing.Get(), &entry)) {
            if (GetLastError() != ERROR_NO_MORE_FILES) return false;
            const std::wstring folder = std::move(open.back().path);
            open.pop_back();   // the listing is closed before its folder is removed
            if (!RemoveDirectoryW(folder.c_str())) return false;
            continue;
        }
        haveEntry = false;

        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring child = open.back().path + L"\\" + name;
        const DWORD attributes = entry.dwFileAttributes;

        if (IsLink(attributes)) {
            if (!RemoveLink(child)) return false;
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!Enter(child, open, entry)) return false;
            haveEntry = true;
        } else if (!DeleteFileW(child.c_str())) {
            return false;
        }
    }
    return true;
}
