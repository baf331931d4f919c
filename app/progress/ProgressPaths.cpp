/*
 * Splits and normalizes paths for display. RootNameLength recognizes a drive letter or a UNC
 * server and share, and the public functions build on it and on the last separator. Both "\" and
 * "/" count as separators throughout.
 */
#include "ProgressPaths.h"

#include "PathUtils.h"

namespace progress_paths {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Length of the root name: "E:" or "\\server\share"; 0 when there is none.
size_t RootNameLength(const std::wstring& path)
{
    if (path.size() >= 2 && path[1] == L':' && iswalpha(path[0])) return 2;
    // For "\\srv\share\x" the server ends at index 5 and the share at index 11, so the root name
    // is "\\srv\share" and 11 is returned.
    if (path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2])) {
        size_t server = path.find_first_of(L"\\/", 2);
        if (server == std::wstring::npos) return path.size();
        size_t share = path.find_first_of(L"\\/", server + 1);
        return share == std::wstring::npos ? path.size() : share;
    }
    return 0;
}

size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"\\/"); }

} // namespace

std::wstring Native(const std::wstring& path)
{
    std::wstring native = WithoutLongPathPrefix(path);
    for (wchar_t& c : native)
        if (c == L'/') c = L'\\';
    return native;
}

bool IsComplete(const std::wstring& path)
{
    size_t root = RootNameLength(path);
    // "E:\x" is complete, while "E:" and "E:x" are not, because no separator follows the root
    // name.
    return root != 0 && root < path.size() && IsSeparator(path[root]);
}

std::wstring RootPath(const std::wstring& path)
{
    size_t root = RootNameLength(path);
    // With no root name, a leading separator gives "\" and anything else, including an empty path,
    // gives an empty string.
    if (root == 0) return IsSeparator(path.empty() ? L'x' : path[0]) ? std::wstring(L"\\") : std::wstring();
    std::wstring result = Native(path.substr(0, root));
    if (root < path.size() && IsSeparator(path[root])) result += L'\\';
    return result;
}

std::wstring Leaf(const std::wstring& path)
{
    size_t separator = LastSeparator(path);
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

std::wstring Parent(const std::wstring& path)
{
    size_t separator = LastSeparator(path);
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

} // namespace progress_paths
