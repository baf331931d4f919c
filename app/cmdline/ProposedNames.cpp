#include "ProposedNames.h"

#include "PathUtils.h"

#include <boost/filesystem/path.hpp>

namespace {

const wchar_t kFallbackName[] = L"temp";
const wchar_t kArchiveExtension[] = L".zip";

std::wstring JoinFolder(const std::wstring& folder, const std::wstring& name)
{
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) return folder + name;
    return folder + L"\\" + name;
}

} // namespace

std::wstring GetNameWithoutExtension(const std::wstring& path)
{
    return GetExtensionPart(path).empty() ? GetFileNamePart(path) : GetFileTitlePart(path);
}

std::wstring ProposeArchiveName(const std::vector<std::wstring>& paths)
{
    if (paths.empty()) return kFallbackName;
    if (paths.size() == 1) return GetNameWithoutExtension(paths.front());
    const std::wstring folderName = GetFileNamePart(GetDirectoryPart(paths.front()));
    if (folderName.find(L':') != std::wstring::npos) return GetNameWithoutExtension(paths.front());
    return folderName;
}

std::wstring FolderOfPath(const std::wstring& path)
{
    return boost::filesystem::path(path).parent_path().wstring();
}

std::wstring ProposeArchivePathIn(const std::wstring& folder, const std::vector<std::wstring>& paths)
{
    return JoinFolder(folder, ProposeArchiveName(paths) + kArchiveExtension);
}

std::wstring GetArchiveFolderName(const std::wstring& archivePath)
{
    if (archivePath.empty()) return kFallbackName;
    boost::filesystem::path title(GetFileTitlePart(archivePath));
    if (!title.extension().empty()) title.replace_extension();
    return title.wstring();
}

std::wstring FolderNamedAfter(const std::wstring& archivePath)
{
    return JoinFolder(FolderOfPath(archivePath), GetArchiveFolderName(archivePath));
}
