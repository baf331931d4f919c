/*
 * Turns archive item paths into sanitised relative output names and tests whether output paths lie
 * below a destination folder, comparing full forms without regard to case. DestinationFolder
 * resolves its folder once, so Contains can test many paths against it.
 */
#include "SafeOutputNames.h"

#include "ItemPathComponents.h"
#include "ItemPathSanitizer.h"
#include "PathUtils.h"

namespace {

std::wstring FullForm(const std::wstring& path)
{
    std::wstring full(path);
    // A path with no full form becomes empty, which Contains then rejects by its length.
    return GetFullPath(full) ? full : std::wstring();
}

} // namespace

std::wstring MakeSafeOutputName(const std::wstring& name)
{
    const auto names = SanitizeItemPath(name);
    return names ? JoinNames(*names) : std::wstring();
}

DestinationFolder::DestinationFolder(const std::wstring& folder) : full_(folder.empty() ? folder : FullForm(folder))
{
    // The trailing separator keeps "C:\dir" from matching "C:\dir2\x".
    if (!full_.empty() && !IsItemPathSeparator(full_.back())) full_ += L'\\';
}

bool DestinationFolder::Contains(const std::wstring& path) const
{
    if (full_.empty()) return false;
    const std::wstring fullPath = FullForm(path);
    if (fullPath.size() <= full_.size()) return false;
    return CompareNoCase(fullPath.substr(0, full_.size()), full_) == 0;
}

bool IsPathInsideFolder(const std::wstring& folder, const std::wstring& path)
{
    return DestinationFolder(folder).Contains(path);
}
