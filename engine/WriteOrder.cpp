/*
 * Sorts file numbers by their stored paths split into parts, first without regard to case and then
 * exactly, which breaks case-only ties. The stable sort keeps files with identical paths in their
 * input order.
 */
#include "WriteOrder.h"

#include <algorithm>
#include <numeric>

#include "CompareNames.h"
#include "PathUtils.h"

namespace {

typedef std::vector<std::wstring> PathParts;

int CompareExactly(const std::wstring& a, const std::wstring& b) { return a.compare(b); }

// A path before every longer path that begins with its parts.
int CompareParts(const PathParts& a, const PathParts& b, int (*compare)(const std::wstring&, const std::wstring&)) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i)
        if (const int result = compare(a[i], b[i])) return result;
    if (a.size() == b.size()) return 0;
    // A prefix sorts first. Example: a, a\b and a.txt sort in that order part by part, whereas
    // comparing whole strings would put a.txt before a\b, because the separator sorts after the
    // dot.
    return a.size() < b.size() ? -1 : 1;
}

} // namespace

std::vector<int> OrderByStoredPath(const std::vector<std::pair<std::wstring, std::wstring>>& files) {
    std::vector<PathParts> paths;
    paths.reserve(files.size());
    for (const auto& file : files) paths.push_back(SplitPathElements(file.second));
    std::vector<int> order(files.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&paths](int x, int y) {
        int result = CompareParts(paths[x], paths[y], CompareNamesNoCase);
        if (result == 0) result = CompareParts(paths[x], paths[y], CompareExactly);
        return result < 0;
    });
    return order;
}
