#include "TempPaths.h"

#include "PathUtils.h"

bool IsSamePath(const std::wstring& a, const std::wstring& b)
{
    // Identical strings match at once; otherwise prefix-free element lists are compared.
    return a == b || SplitPathElements(WithoutLongPathPrefix(a)) == SplitPathElements(WithoutLongPathPrefix(b));
}
