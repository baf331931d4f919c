/*
 * Forms the paths the long commands propose: an archive path inside a folder and an extraction
 * folder beside an archive, both joined with one backslash.
 */
#include "ProposedNames.h"

#include <boost/filesystem/path.hpp>

namespace {

const wchar_t kArchiveExtension[] = L".zip";

std::wstring JoinFolder(const std::wstring& folder, const std::wstring& name)
{
    // A folder ending in either separator, such as "D:\", takes the name directly; an empty folder
    // gives "\name".
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) return folder + name;
    return folder + L"\\" + name;
}

} // namespace

std::wstring FolderOfPath(const std::wstring& path)
{
    return boost::filesystem::path(path).parent_path().wstring();
}

std::wstring ProposeArchivePathIn(const std::wstring& folder, const std::vector<std::wstring>& paths)
{
    return JoinFolder(folder, ProposeArchiveName(paths) + kArchiveExtension);
}

std::wstring FolderNamedAfter(const std::wstring& archivePath)
{
    return JoinFolder(FolderOfPath(archivePath), GetArchiveFolderName(archivePath));
}
