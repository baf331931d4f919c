#include "TempPaths.h"

#include "PathUtils.h"

bool IsSamePath(const std::wstring& a, const std::wstring& b)
{
    return a == b || SplitPathElements(PlainPath(a)) == SplitPathElements(PlainPath(b));
}

std::wstring PlainPath(const std::wstring& path)
{
    static const std::wstring kPrefix = L"\\\\?\\";
    static const std::wstring kUncPrefix = L"\\\\?\\UNC\\";
    if (path.compare(0, kUncPrefix.size(), kUncPrefix) == 0) return L"\\\\" + path.substr(kUncPrefix.size());
    if (path.compare(0, kPrefix.size(), kPrefix) == 0) return path.substr(kPrefix.size());
    return path;
}
