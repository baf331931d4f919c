#include "ProgramShortcuts.h"

#include "foundation/ResourceStrings.h"
#include "PathUtils.h"
#include "resource.h"

#include <shlobj.h>

namespace {

// The first failure of a run is kept: path and system error.
void NoteFailure(std::wstring& failedPath, unsigned long& error, const std::wstring& path)
{
    if (!failedPath.empty()) return;
    failedPath = path;
    error = ::GetLastError();
    if (error == ERROR_SUCCESS) error = ERROR_CANNOT_MAKE;
}

} // namespace

bool CreateShortcutFile(const std::wstring& linkPath, const std::wstring& targetPath, const std::wstring& arguments,
                        const std::wstring& iconLocation)
{
    return CreateShellShortcut(linkPath, targetPath, std::wstring(), arguments, iconLocation);
}

std::vector<ShortcutInfo> DesktopShortcuts(const std::wstring& exeDir, const std::wstring& commonDesktop)
{
    return {{commonDesktop + L"\\Ravo.lnk", exeDir + L"Ravo.exe", L"", L""}};
}

std::vector<ShortcutInfo> ProgramMenuShortcuts(const std::wstring& exeDir, const std::wstring& commonPrograms)
{
    const std::wstring menuFolder = commonPrograms + L"\\Ravo\\";
    // The uninstaller needs no arguments: it knows the installation it belongs to.
    return {{menuFolder + L"Ravo.lnk", exeDir + L"Ravo.exe", L"", L""},
            {menuFolder + LoadResourceString(IDS_LICENSE_SHORTCUT_NAME), exeDir + L"license.rtf", L"", L""},
            {menuFolder + LoadResourceString(IDS_UNINSTALL_SHORTCUT_NAME), exeDir + L"unins000.exe", L"",
             exeDir + L"7z.dll"}};
}

ShortcutSet::ShortcutSet(const std::vector<ShortcutInfo>& shortcuts, bool removeFolder) : removeFolder_(removeFolder)
{
    // A shortcut to a file the program lacks (an installation without licence or uninstaller)
    // would lead nowhere: it is not part of the set.
    for (const ShortcutInfo& shortcut : shortcuts)
        if (FileExists(shortcut.targetPath)) shortcuts_.push_back(shortcut);
}

bool ShortcutSet::AllExist() const
{
    for (const ShortcutInfo& shortcut : shortcuts_)
        if (!FileExists(shortcut.linkPath)) return false;
    return true;
}

std::wstring ShortcutSet::FolderOfSet() const
{
    return removeFolder_ && !shortcuts_.empty() ? GetDirectoryPart(shortcuts_.front().linkPath) : std::wstring();
}

void ShortcutSet::Create(std::wstring& failedPath, unsigned long& error) const
{
    const std::wstring folder = FolderOfSet();
    if (!folder.empty() && !FileExists(folder) && !CreateDirectoryTree(folder)) {
        NoteFailure(failedPath, error, folder);
        return;
    }
    for (const ShortcutInfo& s : shortcuts_) {
        ::SetLastError(ERROR_SUCCESS);
        if (!CreateShortcutFile(s.linkPath, s.targetPath, s.arguments, s.iconLocation))
            NoteFailure(failedPath, error, s.linkPath);
    }
}

void ShortcutSet::Remove(std::wstring& failedPath, unsigned long& error) const
{
    const std::wstring folder = FolderOfSet();
    if (folder.empty()) {
        for (const ShortcutInfo& s : shortcuts_)
            if (!::DeleteFileW(s.linkPath.c_str())) NoteFailure(failedPath, error, s.linkPath);
        return;
    }
    // A folder that is a link goes as a link: what it points to is never entered.
    if (!DeleteDirectoryTree(folder)) {
        NoteFailure(failedPath, error, folder);
        return;
    }
    ::SHChangeNotify(SHCNE_RMDIR, SHCNF_PATHW, folder.c_str(), nullptr);
}
