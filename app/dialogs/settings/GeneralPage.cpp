/*
 * Runs the General page: two check boxes stand for shortcut sets in the common desktop and
 * programs folders, and two others for settings. The page also resets four don't-show-again
 * answers and restores the whole dialog to its defaults. SetPages hands it weak references to
 * every page. These let the restore button walk each page's IsAtDefaults and RestoreDefaults, and
 * then reload the page. Enabling the restore button waits for a message the page posts to itself
 * after loading, so every page has loaded first.
 */
#include "GeneralPage.h"

#include "foundation/MessageBoxes.h"
#include "foundation/ResourceStrings.h"
#include "framework/WaitCursor.h"
#include "integration/ConfigPlatform.h"
#include "PathUtils.h"
#include "settings/SettingManager.h"

#include <shlobj.h>

namespace {

std::wstring ProgramFolderWithSeparator()
{
    // The separator is added so the shortcut sets get a folder path ending in a backslash.
    return GetConfigPlatform().GetProgramFolder() + L"\\";
}

} // namespace

bool AreDontShowFlagsDefault()
{
    ISettingManager* settings = GetSettingManager();
    // The defaults are: the file dialog and update offer shown, the security warning on, and the
    // sort question asked.
    return !settings->GetShellIntegration().neverShowFileAssocDlg.Get() && !settings->GetUpdate().dontShowUpdate.Get() &&
           settings->GetAppState().showSecurityWarning.Get() && !settings->GetDontShowAgain().dontShowSortAsking.Get();
}

void ResetDontShowFlags()
{
    ISettingManager* settings = GetSettingManager();
    // This flag is assigned without saving, while the other three go through Set.
    AssignWithoutSaving(settings->GetShellIntegration().neverShowFileAssocDlg, false);
    settings->GetUpdate().dontShowUpdate.Set(false);
    settings->GetAppState().showSecurityWarning.Set(true);
    settings->GetDontShowAgain().dontShowSortAsking.Set(false);
}

GeneralPage::GeneralPage(HWND parent)
    : GeneralPage(parent, GetSpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY), GetSpecialFolderPath(CSIDL_COMMON_PROGRAMS))
{
}

GeneralPage::GeneralPage(HWND parent, const std::wstring& commonDesktop, const std::wstring& commonPrograms)
    : ConfigurationPage(parent),
      desktop_(*this, IDC_GENERAL_DESKTOP_SHORTCUT, DesktopShortcuts(ProgramFolderWithSeparator(), commonDesktop), false),
      programMenu_(*this, IDC_GENERAL_MENU_SHORTCUTS, ProgramMenuShortcuts(ProgramFolderWithSeparator(), commonPrograms),
                   true),
      updateCheck_(&GetSettingManager()->GetGeneral().autocheckForUpdates, *this),
      audioAlert_(&GetSettingManager()->GetGeneral().longOperationsAudioAlert, *this)
{
}

void GeneralPage::SetPages(const std::vector<boost::shared_ptr<IPageLogic>>& pages)
{
    // The pages are kept as weak references, so a page that is destroyed is skipped rather than
    // kept alive.
    pages_.assign(pages.begin(), pages.end());
}

std::wstring GeneralPage::GetTitle()
{
    return LoadResourceString(IDS_SETTINGS_GENERAL_PAGE);
}

void GeneralPage::EnableItem(int id, bool enable)
{
    ::EnableWindow(GetItem(id), enable ? TRUE : FALSE);
}

void GeneralPage::OnInit()
{
    LoadAll();
    // Reset is enabled only while some answer differs from its default.
    EnableItem(IDC_GENERAL_RESET_ANSWERS, !AreDontShowFlagsDefault());
    // Others see the shortcuts but cannot change them.
    const bool admin = GetConfigPlatform().IsAdministrator();
    EnableItem(IDC_GENERAL_DESKTOP_SHORTCUT, admin);
    EnableItem(IDC_GENERAL_MENU_SHORTCUTS, admin);
    ::PostMessageW(m_hWnd, kGeneralPageSettledMessage, 0, 0);
}

LRESULT GeneralPage::OnSettled(UINT, WPARAM, LPARAM, BOOL&)
{
    // This check waits for the posted message because it asks every page, including pages loaded
    // after this one.
    EnableItem(IDC_GENERAL_RESTORE_DEFAULTS, !IsEverythingDefault());
    return 1;
}

bool GeneralPage::IsEverythingDefault()
{
    for (const boost::weak_ptr<IPageLogic>& weak : pages_) {
        boost::shared_ptr<IPageLogic> page = weak.lock();
        // Expired pages count as being at their defaults.
        if (page && !page->IsAtDefaults()) return false;
    }
    return GetSettingManager()->IsDefault();
}

bool GeneralPage::IsAtDefaults()
{
    // Only the shortcut sets live outside the settings file, and both must exist for the page to
    // be at its defaults.
    return desktop_.AllShortcutsExist() && programMenu_.AllShortcutsExist();
}

void GeneralPage::RestoreDefaults()
{
    if (!IsAtDefaults()) {
        if (GetConfigPlatform().IsAdministrator()) {
            // Each box is checked and then saved at once, so any missing shortcuts of that set are
            // created.
            for (auto* set : {&desktop_, &programMenu_}) {
                ::SendMessageW(GetItem(set == &desktop_ ? IDC_GENERAL_DESKTOP_SHORTCUT : IDC_GENERAL_MENU_SHORTCUTS),
                               BM_SETCHECK, BST_CHECKED, 0);
                set->Exchange(true);
            }
        } else {
            ShowInformation(MessageFormat(IDS_SHORTCUTS_NEED_ADMIN), MessageFormat(IDS_PROGRAM_NAME), MB_OK, m_hWnd);
        }
    }
    // The page is reloaded in every case, so the boxes show the real state of the shortcuts.
    OnInit();
}

LRESULT GeneralPage::OnResetAnswers(WORD, WORD, HWND, BOOL&)
{
    ResetDontShowFlags();
    EnableItem(IDC_GENERAL_RESET_ANSWERS, !AreDontShowFlagsDefault());
    return 0;
}

LRESULT GeneralPage::OnRestoreDefaults(WORD, WORD, HWND, BOOL&)
{
    WaitCursor cursor;
    if (ShowQuestion(MessageFormat(IDS_ASK_RESTORE_DEFAULTS), MessageFormat(IDS_RESTORE_DEFAULTS_CAPTION), MB_YESNO,
                     m_hWnd) != IDYES)
        return 0;
    // The settings file is reset first, so each page's RestoreDefaults and OnInit see the default
    // values.
    GetSettingManager()->ResetToDefaults();
    for (const boost::weak_ptr<IPageLogic>& weak : pages_) {
        if (boost::shared_ptr<IPageLogic> page = weak.lock()) {
            page->RestoreDefaults();
            page->OnInit();
        }
    }
    // Both buttons are judged again after the restore, since a page may have failed to reach its
    // defaults.
    EnableItem(IDC_GENERAL_RESTORE_DEFAULTS, !IsEverythingDefault());
    EnableItem(IDC_GENERAL_RESET_ANSWERS, !AreDontShowFlagsDefault());
    return 0;
}
