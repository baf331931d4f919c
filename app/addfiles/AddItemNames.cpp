/*
 * Turns disk paths into archive names by working on the path strings. Paths are first made
 * generic, with '/' for '\'. RootLength measures the drive, slash or server root that trimming and
 * parent lookup must not cut into. BelowBase builds its result from GenericParent and LastElement.
 */
#include "AddItemNames.h"

#include "PathUtils.h"

#include <vector>

namespace addnames {

namespace {

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

std::wstring Generic(const std::wstring& path)
{
    std::wstring generic(path);
    for (wchar_t& ch : generic)
        if (ch == L'\\') ch = L'/';
    return generic;
}

// Length of "D:/", "/" or "//server/" at the start of a generic path.
size_t RootLength(const std::wstring& generic)
{
    // Examples: D:/x gives 3, D: and D:x give 2, //server/share gives 9, //server gives its whole
    // length, /a gives 1, and a gives 0.
    if (generic.size() >= 2 && generic[1] == L':') return generic.size() > 2 && generic[2] == L'/' ? 3 : 2;
    if (generic.size() >= 2 && generic[0] == L'/' && generic[1] == L'/') {
        size_t end = generic.find(L'/', 2);
        return end == std::wstring::npos ? generic.size() : end + 1;
    }
    return !generic.empty() && generic[0] == L'/' ? 1 : 0;
}

void TrimTrailing(std::wstring& generic)
{
    const size_t root = RootLength(generic);
    while (generic.size() > root && generic.back() == L'/') generic.pop_back();
}

} // namespace

std::wstring LastElement(const std::wstring& path)
{
    std::wstring generic = Generic(path);
    TrimTrailing(generic);
    const size_t slash = generic.find_last_of(L'/');
    return slash == std::wstring::npos ? generic : generic.substr(slash + 1);
}

std::wstring WithoutRoot(const std::wstring& path)
{
    std::wstring plain(path);
    // The long-path prefixes go first: \\?\UNC\server\share\a.txt becomes \\server\share\a.txt and
    // then share/a.txt, and \\?\D:\x becomes x.
    if (plain.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        plain = L"\\\\" + plain.substr(8);
    else if (plain.compare(0, 4, L"\\\\?\\") == 0)
        plain = plain.substr(4);

    size_t start = 0;
    if (plain.size() >= 2 && IsSeparator(plain[0]) && IsSeparator(plain[1])) {
        start = 2;
        while (start < plain.size() && !IsSeparator(plain[start])) ++start;   // the server
    } else if (plain.size() >= 2 && plain[1] == L':') {
        start = 2;
    }
    while (start < plain.size() && IsSeparator(plain[start])) ++start;
    std::wstring relative = Generic(plain.substr(start));
    while (!relative.empty() && relative.back() == L'/') relative.pop_back();
    return relative;
}

std::wstring GenericParent(const std::wstring& path)
{
    std::wstring generic = Generic(path);
    TrimTrailing(generic);
    const size_t root = RootLength(generic);
    const size_t slash = generic.find_last_of(L'/');
    if (slash == std::wstring::npos || generic.size() <= root) return std::wstring();
    // A slash inside the root means the parent is the root itself: D:\a.txt gives D:/.
    if (slash + 1 <= root) return generic.substr(0, root);
    std::wstring parent = generic.substr(0, slash);
    TrimTrailing(parent);
    return parent;
}

std::wstring NativeParent(const std::wstring& path)
{
    std::wstring parent = GenericParent(path);
    for (wchar_t& ch : parent)
        if (ch == L'/') ch = L'\\';
    return parent;
}

std::wstring BelowBase(const std::wstring& path, const std::wstring& base)
{
    const std::wstring parent = GenericParent(path);
    const std::wstring rest = parent.size() > base.size() ? parent.substr(base.size()) : std::wstring();
    const std::wstring last = LastElement(path);
    // With base D:/data, D:/data/sub/a.txt gives /sub/a.txt and D:/data/a.txt gives /a.txt. With
    // base D:/, D:/a.txt gives a.txt and D:/sub/a.txt gives sub/a.txt.
    if (rest.empty() && !base.empty() && base.back() == L'/') return last;
    return rest + L"/" + last;
}

bool IsSameElements(const std::wstring& a, const std::wstring& b)
{
    return SplitPathElements(a) == SplitPathElements(b);
}

} // namespace addnames
