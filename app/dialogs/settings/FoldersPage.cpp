/*
 * Ties the temporary-folder edit box to its auto-saved setting. The check before saving reads the
 * text straight from the control, so it tests what is typed rather than what is stored. Browse
 * writes the chosen path both into the box and into the setting.
 */
#include "FoldersPage.h"

#include "dialogs/DataExchange.h"
#include "foundation/ResourceStrings.h"
#include "framework/FolderDialog.h"
#include "settings/SettingManager.h"
#include "TemporaryFolderCheck.h"

FoldersPage::FoldersPage(HWND parent)
    : ConfigurationPage(parent), temporaryFolder_(&GetSettingManager()->GetFolders().temporaryFolder, *this)
{
}

std::wstring FoldersPage::GetTitle()
{
    return LoadResourceString(IDS_SETTINGS_FOLDERS_PAGE);
}

boost::optional<MessageFormat> FoldersPage::CheckBeforeSave()
{
    std::wstring folder;
    dialogs::ExchangeText(m_hWnd, IDC_FOLDERS_TEMPORARY, folder, dialogs::EExchange::FromControls);
    // An empty text or a folder that is missing or cannot be written yields a message, which holds
    // the save back.
    return WhyNoTemporaryFilesIn(folder);
}

LRESULT FoldersPage::OnBrowse(WORD, WORD, HWND, BOOL&)
{
    fw::CFolderDialog browse(BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE, ::GetActiveWindow());
    browse.SetTitle(LoadResourceString(IDS_CHOOSE_TEMP_FOLDER));
    // Cancelling the browser leaves both the box and the setting as they were.
    if (browse.DoModal() != IDOK) return 0;
    const std::wstring& path = browse.GetFolderPath();
    ::SetWindowTextW(GetItem(IDC_FOLDERS_TEMPORARY), path.c_str());
    GetSettingManager()->GetFolders().temporaryFolder.Set(path);
    return 0;
}
