/*
 * Decides the dropped-files target without any window. ProposeDroppedArchivePath names a default
 * archive. CheckDroppedTargetType refuses a target without an extension, one no given format
 * lists, or a single-file format for several paths. PlanDroppedAdd chooses between adding to the
 * open archive, creating, opening an existing archive, and refusing existing volumes. The dialog
 * calls them in that order: at Init, in Validate and in OnAdd.
 */
#include "DroppedFilesTarget.h"

#include "PathUtils.h"
#include "resource.h"

#include <algorithm>

namespace {

const wchar_t kProposedExtension[] = L".zip";
const wchar_t kFallbackName[] = L"temp";

std::wstring WithBackslashes(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// "D:\data\" is the folder D:\data; a drive root keeps its separator.
std::wstring WithoutTrailingSeparators(std::wstring path)
{
    // Example: "D:\data\\" becomes "D:\data". "D:\" stays, being three characters with a colon,
    // and a lone "\" stays.
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/') &&
           !(path.size() == 3 && path[1] == L':'))
        path.pop_back();
    return path;
}

// The name without its last extension; the whole name when it has none.
std::wstring BaseName(const std::wstring& path)
{
    return GetExtensionPart(path).empty() ? GetFileNamePart(path) : GetFileTitlePart(path);
}

bool IsUsableName(const std::wstring& name)
{
    // Refuses an empty name and any name with a colon, such as the "E:" a drive root gives.
    return !name.empty() && name.find(L':') == std::wstring::npos;
}

bool IsExistingFile(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(ToLongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

std::wstring ProposeDroppedArchivePath(const std::vector<std::wstring>& paths, const std::wstring& openArchivePath)
{
    if (!openArchivePath.empty()) return WithBackslashes(openArchivePath);
    if (paths.empty()) return std::wstring();
    const std::wstring first = WithoutTrailingSeparators(WithBackslashes(paths.front()));
    std::wstring name = paths.size() == 1 ? BaseName(first) : GetFileNamePart(GetDirectoryPart(first));
    // Paths in a drive root have no folder name (it would read "E:", and E:\E:.zip names a
    // stream of a file): the first path names the archive instead.
    if (!IsUsableName(name)) name = BaseName(first);
    if (!IsUsableName(name)) name = kFallbackName;
    return CombinePath(GetDirectoryPart(first), name + kProposedExtension);
}

DroppedTargetRefusal CheckDroppedTargetType(const std::wstring& target, size_t pathCount,
                                            const std::vector<CompressorInfo>& formats)
{
    DroppedTargetRefusal refusal;
    refusal.extension = GetExtensionPart(target);
    if (refusal.extension.empty()) {
        refusal.textId = IDS_PATH_NOT_USABLE;
        return refusal;
    }
    for (const CompressorInfo& format : formats) {
        const bool listed = std::any_of(format.extensions.begin(), format.extensions.end(),
                                        [&refusal](const std::wstring& extension) {
                                            return CompareNoCase(extension, refusal.extension) == 0;
                                        });
        if (!listed) continue;
        // The first format listing the extension decides, compared without case. textId stays 0
        // when that format can take this many paths.
        if (format.singleFile && pathCount > 1) refusal.textId = IDS_SINGLE_FILE_TYPE;
        return refusal;
    }
    refusal.textId = IDS_NO_TYPE_FOR_EXTENSION;
    return refusal;
}

DroppedAddPlan PlanDroppedAdd(const std::wstring& target, bool volumes, const std::wstring& openArchivePath)
{
    DroppedAddPlan plan;
    // With volumes, the first volume file stands for the set: C:\a.zip is checked as C:\a.zip.001.
    const std::wstring checkPath = volumes ? target + L".001" : target;
    if (!openArchivePath.empty() && IsSameFileSystemPath(checkPath, openArchivePath)) {
        plan.action = DroppedAddAction::AddToOpenArchive;
        return plan;
    }
    if (!IsExistingFile(checkPath)) {
        plan.action = DroppedAddAction::CreateArchive;
    } else if (volumes) {
        // Refused before anything happens: the open archive stays open.
        plan.action = DroppedAddAction::RefuseExistingVolumes;
        return plan;
    } else {
        plan.action = DroppedAddAction::OpenAndAdd;
    }
    // Creating or opening another archive closes the open one, when there is one.
    plan.closeOpenArchive = !openArchivePath.empty();
    return plan;
}
