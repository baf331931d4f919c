/*
 * Derives default names from paths. For several paths the name comes from the folder of the first
 * path only, and every case without a usable path falls back to "temp".
 */
#include "ArchiveNameProposals.h"

#include "PathUtils.h"

#include <boost/filesystem/path.hpp>

namespace {

const wchar_t kFallbackName[] = L"temp";

} // namespace

std::wstring GetNameWithoutExtension(const std::wstring& path)
{
    return GetExtensionPart(path).empty() ? GetFileNamePart(path) : GetFileTitlePart(path);
}

std::wstring ProposeArchiveName(const std::vector<std::wstring>& paths)
{
    if (paths.empty()) return kFallbackName;
    if (paths.size() == 1) return GetNameWithoutExtension(paths.front());
    // Only the first path's folder is used; the others are assumed to share it.
    const std::wstring folderName = GetFileNamePart(GetDirectoryPart(paths.front()));
    // "E:" is the folder part of a path in a drive's root.
    if (folderName.find(L':') != std::wstring::npos) return GetNameWithoutExtension(paths.front());
    return folderName;
}

std::wstring GetArchiveFolderName(const std::wstring& archivePath)
{
    if (archivePath.empty()) return kFallbackName;
    boost::filesystem::path title(GetFileTitlePart(archivePath));
    // GetFileTitlePart drops the last extension, and this drops one more if there is one.
    if (!title.extension().empty()) title.replace_extension();
    return title.wstring();
}
