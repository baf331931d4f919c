// Removal of a folder with everything below it.
#include "PathUtils.h"
#include "Handles.h"

#include <vector>

namespace {

bool IsLinkedFolder(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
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
// deeper than the stack allows. Junctions and symbolic links are removed as links;
// what they point to lies outside the tree and is never entered.
bool DeleteDirectoryTree(const std::wstring& path) {
    const std::wstring root = ToLongPath(path);
    if (root.empty()) return false;

    const DWORD rootAttributes = GetFileAttributesW(root.c_str());
    if (rootAttributes != INVALID_FILE_ATTRIBUTES && IsLinkedFolder(rootAttributes))
        return RemoveDirectoryW(root.c_str()) != FALSE;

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

        if (IsLinkedFolder(attributes)) {
            if (!RemoveDirectoryW(child.c_str())) return false;
        } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (!Enter(child, open, entry)) return false;
            haveEntry = true;
        } else if (!DeleteFileW(child.c_str())) {
            return false;
        }
    }
    return true;
}
