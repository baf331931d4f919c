/*
 * Gives each requested item a relative path below the view folder, in two passes. The first pass
 * sanitises every item path and counts the final names without regard to case. The second keeps
 * the archive folders only for names that are shared, and prefixes a number until TakenPaths
 * reports the path free. TakenPaths records the files taken and the folders above them, so a later
 * file can land neither on an earlier one, nor below it, nor where it needs a folder.
 */
#include "ViewPaths.h"

#include "ItemPathSanitizer.h"
#include "PathUtils.h"

#include <map>
#include <set>
#include <string>

namespace {

struct NoCaseLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const { return CompareNoCase(a, b) < 0; }
};

using Names = std::vector<std::wstring>;

// The paths given out so far: the files, and the folders their paths run through.
class TakenPaths {
public:
    // A path is free when no file has it or one of the folders above it, and no file lies below it.
    bool IsFree(const Names& names) const
    {
        std::wstring path;
        for (const std::wstring& name : names) {
            path = path.empty() ? name : path + L'\\' + name;
            // A prefix that is already a file blocks the path, since that file would have to serve
            // as a folder.
            if (files_.count(path)) return false;
        }
        // The full path is blocked when it is a folder of an earlier file, since that file lies
        // below it.
        return folders_.count(path) == 0;
    }

    void Take(const Names& names)
    {
        std::wstring path;
        for (size_t i = 0; i < names.size(); ++i) {
            path = path.empty() ? names[i] : path + L'\\' + names[i];
            if (i + 1 < names.size()) folders_.insert(path);
        }
        files_.insert(path);
    }

private:
    std::set<std::wstring, NoCaseLess> files_;
    std::set<std::wstring, NoCaseLess> folders_;
};

} // namespace

std::vector<std::wstring> ViewPathsBelowFolder(const std::vector<std::wstring>& itemPaths)
{
    std::vector<Names> safe;
    std::map<std::wstring, int, NoCaseLess> nameCounts;
    for (const std::wstring& itemPath : itemPaths) {
        const auto names = SanitizeItemPath(itemPath);
        // A path that cannot be sanitised becomes an empty name list, which yields an empty result
        // below.
        safe.push_back(names ? *names : Names());
        if (!safe.back().empty()) ++nameCounts[safe.back().back()];
    }

    TakenPaths taken;
    std::vector<std::wstring> paths;
    for (const Names& names : safe) {
        if (names.empty()) {
            paths.emplace_back();
            continue;
        }
        const Names place = nameCounts[names.back()] > 1 ? names : Names{names.back()};
        Names candidate = place;
        // Each try rebuilds from the unnumbered place, so exactly one number is ever prepended;
        // numbering starts at 2.
        for (unsigned number = 2; !taken.IsFree(candidate); ++number) {
            candidate = place;
            candidate.insert(candidate.begin(), std::to_wstring(number));
        }
        taken.Take(candidate);
        paths.push_back(JoinNames(candidate));
    }
    return paths;
}
