/*
 * Runs the page for file types and the shell extension. Loading remembers which rows are checked.
 * Saving stores the list and switches the extension, but applies associations to the system only
 * when the checked rows differ from those remembered. This keeps a refused type from being
 * reported on every save. Restoring sets the defaults (extension as registered by default, all
 * types checked), saves once, and then reloads the page.
 */
#include "ShellIntegrationPage.h"

#include "FileTypeList.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResourceStrings.h"
#include "integration/ConfigPlatform.h"
#include "integration/FileAssociations.h"
#include "settings/SettingManager.h"

ShellIntegrationPage::ShellIntegrationPage(HWND parent)
    : ConfigurationPage(parent),
      fileTypes_(&GetSettingManager()->GetShellIntegration().fileAssociations, *this, IDC_SHELL_FILE_TYPES),
      shellExtension_(*this, IDC_SHELL_EXTENSION, true)
{
    // The rows are set in the constructor so they exist before the first LoadAll.
    FillFileTypeList(fileTypes_);
}

std::wstring ShellIntegrationPage::GetTitle()
{
    return LoadResourceString(IDS_SETTINGS_SHELL_PAGE);
}

void ShellIntegrationPage::ShowAllChecked()
{
    ::SendMessageW(GetItem(IDC_SHELL_ALL_FILE_TYPES), BM_SETCHECK,
                   fileTypes_.AreAllChecked() ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ShellIntegrationPage::OnInit()
{
    LoadAll();
    ShowAllChecked();
    IConfigPlatform& platform = GetConfigPlatform();
    // The all-types box follows the same rule as the list in FillFileTypeList: before Vista, it
    // needs an administrator.
    if (!platform.IsAdministrator() && !platform.IsVistaOrLater())
        ::EnableWindow(GetItem(IDC_SHELL_ALL_FILE_TYPES), FALSE);
}

void ShellIntegrationPage::LoadAll()
{
    ConfigurationPage::LoadAll();
    shownTypes_ = fileTypes_.CheckedRows();
}

void ShellIntegrationPage::SaveAll()
{
    // The rows are read before Exchange, from the control as the user left it.
    const std::vector<int> checked = fileTypes_.CheckedRows();
    fileTypes_.Exchange(true);
    shellExtension_.Exchange(true);
    // If nothing changed since the last load or save, the system is left alone.
    if (checked == shownTypes_) return;
    shownTypes_ = checked;
    ReportRefusedAssociations(ApplyFileAssociations(), ::GetAncestor(m_hWnd, GA_ROOT));
}

bool ShellIntegrationPage::IsAtDefaults()
{
    // The defaults are the extension in its default state and every type checked.
    return shellExtension_.IsAtDefault() && fileTypes_.AreAllChecked();
}

void ShellIntegrationPage::RestoreDefaults()
{
    // One save makes each change once, and each says so once.
    if (!IsAtDefaults()) {
        shellExtension_.ShowDefault();
        fileTypes_.SetAllChecked(true);
        SaveAll();
    }
    OnInit();
}

LRESULT ShellIntegrationPage::OnAllFileTypes(WORD, WORD, HWND, BOOL&)
{
    fileTypes_.SetAllChecked(!fileTypes_.AreAllChecked());
    ShowAllChecked();
    return 0;
}

LRESULT ShellIntegrationPage::OnShellExtension(WORD, WORD, HWND box, BOOL&)
{
    // Administrators keep the click; it takes effect only when the page is saved.
    if (GetConfigPlatform().IsAdministrator()) return 0;
    // Only an administrator switches the extension: the click is undone.
    const bool checked = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    ::SendMessageW(box, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
    ShowInformation(MessageFormat(IDS_SHELL_EXTENSION_NEEDS_ADMIN), MessageFormat(IDS_ADMIN_NEEDED_CAPTION), MB_OK,
                    m_hWnd, true);
    return 0;
}
