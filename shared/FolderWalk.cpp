/*
 * Walks a folder tree depth first with an explicit stack of folder paths. The root is reported and
 * pushed first. Each round then pops the folder pushed last, lists it with the find calls and
 * reports its entries to the step. Whether a listing failure is skipped or thrown is the caller's
 * choice.
 */
#include "FolderWalk.h"

#include "Handles.h"
#include "PathUtils.h"

#include <stdexcept>
#include <vector>

namespace {

// A folder's path ready to have entry names appended: backslashes only (a long-path prefix
// accepts no other separator) and one at the end.
std::wstring ListingPrefix(std::wstring folder)
{
    for (wchar_t& c : folder)
        if (c == L'/') c = L'\\';
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    return folder;
}

} // namespace

bool ScanFolder(const std::wstring& root, const FolderWalkStep& step, bool recursive, ListingFailure onFailure)
{
    if (root.empty() || IsFolderUnreadable(root)) return false;
    std::vector<std::wstring> stack(1, root);
    step(root, ::GetFileAttributesW(root.c_str()));
    while (!stack.empty()) {
        const std::wstring prefix = ListingPrefix(stack.back());
        stack.pop_back();

        WIN32_FIND_DATAW data;
        handles::FindHandle find(::FindFirstFileW((prefix + L"*").c_str(), &data));
        if (!find.Valid()) {
            if (onFailure == ListingFailure::Throw) throw std::runtime_error("a folder cannot be listed");
            continue;
        }
        do {
            const std::wstring name(data.cFileName);
            if (name == L"." || name == L"..") continue;
            const std::wstring path = prefix + name;
            const DWORD attributes = data.dwFileAttributes;
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                step(path, attributes);
                continue;
            }
            if (!recursive) continue;
            if (IsLinkedEntry(attributes)) {
                step(path, attributes);
                continue;
            }
            if (IsFolderUnreadable(path)) continue;
            // The folder is pushed now but listed only in a later round, so the step reports it
            // before any of its entries.
            stack.push_back(path);
            step(path, attributes);
        } while (::FindNextFileW(find.Get(), &data));
        if (::GetLastError() != ERROR_NO_MORE_FILES && onFailure == ListingFailure::Throw)
            throw std::runtime_error("a folder cannot be listed to its end");
    }
    return true;
}
