/*
 * Settings page for folders. It binds the temporary-folder box to its setting and lets the user
 * pick a folder in the shell's folder browser. A chosen folder goes straight into both the box and
 * the setting.
 */
#include "FoldersPage.h"

#include "Handles.h"
#include "ResourceStrings.h"
#include "SettingManager.h"

#include <shlobj.h>

namespace {

// Lets handles::Owned free the shell's ID list with CoTaskMemFree.
struct IdListTraits {
    using Type = PIDLIST_ABSOLUTE;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type list) noexcept { ::CoTaskMemFree(list); }
};
using IdList = handles::Owned<IdListTraits>;

} // namespace

FoldersPage::FoldersPage(HWND parent)
    : ConfigurationPage(parent), temporaryFolder_(&GetSettingManager()->GetFolders().temporaryFolder, *this)
{
}

std::wstring FoldersPage::GetTitle()
{
    return LoadResourceString(IDS_SETTINGS_FOLDERS_PAGE);
}

LRESULT FoldersPage::OnBrowse(WORD, WORD, HWND, BOOL&)
{
    const std::wstring title = LoadResourceString(IDS_CHOOSE_TEMP_FOLDER);
    BROWSEINFOW browse{};
    browse.hwndOwner = ::GetActiveWindow();
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    IdList chosen(::SHBrowseForFolderW(&browse));
    wchar_t path[MAX_PATH + 1] = {};
    // A cancelled dialog or a choice with no file-system path returns and leaves the box and the
    // setting unchanged.
    if (!chosen || !::SHGetPathFromIDListW(chosen.Get(), path)) return 0;
    ::SetWindowTextW(GetItem(IDC_FOLDERS_TEMPORARY), path);
    // The setting is written here at once, not when the page is saved.
    GetSettingManager()->GetFolders().temporaryFolder.Set(path);
    return 0;
}
