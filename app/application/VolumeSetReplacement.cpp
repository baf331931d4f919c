/*
 * Replaces a volume set by renaming files only. The old volumes get an aside ending, the new
 * volumes are moved to the target names, and the aside files are deleted only after both steps
 * have succeeded. The new set waits in a hidden staging folder, which is removed afterwards with
 * whatever it still holds.
 */
#include "VolumeSetReplacement.h"

#include "PathUtils.h"

#include <windows.h>

#include <vector>

namespace {

const wchar_t kStagingPrefix[] = L"~rvsplit";
const wchar_t kAsideEnding[] = L".~rvold";

bool Move(const std::wstring& from, const std::wstring& to)
{
    // Flag 0 allows neither overwriting nor copying, so the move fails if the destination exists
    // or lies on another volume.
    return ::MoveFileExW(ToLongPath(from).c_str(), ToLongPath(to).c_str(), 0) != FALSE;
}

// Moves every file to its new name, or none: a failure moves back what was moved.
bool MoveAll(const std::vector<std::wstring>& from, const std::vector<std::wstring>& to)
{
    for (size_t i = 0; i < from.size(); ++i) {
        if (Move(from[i], to[i])) continue;
        while (i-- > 0) Move(to[i], from[i]);
        return false;
    }
    return true;
}

std::vector<std::wstring> ListOrNone(const std::wstring& firstVolume)
{
    try {
        // A set that cannot be listed counts as having no volumes.
        return ListVolumeSetFiles(firstVolume);
    } catch (const std::exception&) {
        return std::vector<std::wstring>();
    }
}

} // namespace

std::wstring MakeVolumeStagingFolder(const std::wstring& targetFirstVolume)
{
    const std::wstring folder = GetUniqueTempName(GetDirectoryPart(targetFirstVolume), kStagingPrefix);
    if (folder.empty() || !::CreateDirectoryW(ToLongPath(folder).c_str(), nullptr)) return std::wstring();
    ::SetFileAttributesW(ToLongPath(folder).c_str(), FILE_ATTRIBUTE_HIDDEN);
    return folder;
}

bool ReplaceVolumeSet(const std::wstring& newFirstVolume, const std::wstring& targetFirstVolume)
{
    const std::vector<std::wstring> newVolumes = ListOrNone(newFirstVolume);
    const std::vector<std::wstring> oldVolumes = ListOrNone(targetFirstVolume);
    // An empty or unlistable new set stops before anything is moved. An unlistable old set only
    // means that nothing is moved aside.
    if (newVolumes.empty()) return false;
    std::vector<std::wstring> targets;
    for (size_t i = 0; i < newVolumes.size(); ++i)
        targets.push_back(VolumeSetMemberName(targetFirstVolume, static_cast<unsigned>(i + 1)));
    std::vector<std::wstring> aside;
    for (const std::wstring& volume : oldVolumes) aside.push_back(volume + kAsideEnding);

    // Deleting these first keeps the move aside from failing on an existing destination.
    for (const std::wstring& name : aside) ::DeleteFileW(ToLongPath(name).c_str());   // left by an earlier run
    if (!MoveAll(oldVolumes, aside)) return false;
    if (!MoveAll(newVolumes, targets)) {
        MoveAll(aside, oldVolumes);
        return false;
    }
    // The attributes are reset first, because DeleteFile fails on a read-only file.
    for (const std::wstring& volume : aside) {
        ::SetFileAttributesW(ToLongPath(volume).c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(ToLongPath(volume).c_str());
    }
    return true;
}

void RemoveVolumeStagingFolder(const std::wstring& folder)
{
    if (!folder.empty()) DeleteDirectoryTree(folder);
}
