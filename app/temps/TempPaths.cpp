#include "TempPaths.h"

#include <vector>

namespace {

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

// The leading separators (a root or a network prefix) count as one element of their own.
std::vector<std::wstring> Elements(const std::wstring& path)
{
    std::vector<std::wstring> elements;
    size_t pos = 0;
    while (pos < path.size() && IsSeparator(path[pos])) ++pos;
    if (pos > 0) elements.push_back(std::wstring(pos > 1 ? 2 : 1, L'\\'));
    while (pos < path.size()) {
        size_t end = pos;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        elements.push_back(path.substr(pos, end - pos));
        while (end < path.size() && IsSeparator(path[end])) ++end;
        pos = end;
    }
    return elements;
}

} // namespace

bool IsSamePath(const std::wstring& a, const std::wstring& b)
{
    return a == b || Elements(PlainPath(a)) == Elements(PlainPath(b));
}

std::wstring PlainPath(const std::wstring& path)
{
    static const std::wstring kPrefix = L"\\\\?\\";
    static const std::wstring kUncPrefix = L"\\\\?\\UNC\\";
    if (path.compare(0, kUncPrefix.size(), kUncPrefix) == 0) return L"\\\\" + path.substr(kUncPrefix.size());
    if (path.compare(0, kPrefix.size(), kPrefix) == 0) return path.substr(kPrefix.size());
    return path;
}
