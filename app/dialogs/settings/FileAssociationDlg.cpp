/*
 * Runs the start-up dialog that asks which file types the program should open and whether to ask
 * again. The list is tied to the file-associations setting, and the check box to the never-show
 * setting. The public class owns the page and shows it modally over the active window. On init the
 * list gets its rows and is then loaded. OK writes both exchangers and then applies the
 * associations to the system, while Cancel writes only the never-show box. The all-types box flips
 * every row, and each item change sets that box to match the list again.
 */
#include "FileAssociationDlg.h"

#include "CheckListExchanger.h"
#include "ConfigurationPage.h"
#include "Exchangers.h"
#include "FileTypeList.h"
#include "integration/FileAssociations.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"
#include "settings/SettingManager.h"

#include <commctrl.h>

class FileAssociationDlgImpl : public ConfigurationPage<FileAssociationDlgImpl, IDD_FILE_ASSOCIATIONS> {
public:
    FileAssociationDlgImpl()
        : fileTypes_(&GetSettingManager()->GetShellIntegration().fileAssociations, *this, IDC_ASSOC_FILE_TYPES),
          neverShow_(&GetSettingManager()->GetShellIntegration().neverShowFileAssocDlg, *this)
    {
    }

    // The page is not saved through SaveAll: OK and Cancel write its exchangers themselves, and it
    // has no defaults to restore.
    std::wstring GetTitle() override { return std::wstring(); }
    void SaveAll() override {}
    bool IsAtDefaults() override { return true; }
    void RestoreDefaults() override {}

    FW_BEGIN_MSG_MAP(FileAssociationDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        FW_COMMAND_ID_HANDLER(IDC_ASSOC_ALL_FILE_TYPES, OnAllFileTypes)
        FW_NOTIFY_HANDLER(IDC_ASSOC_FILE_TYPES, LVN_ITEMCHANGED, OnItemChanged)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        CenterWindow(GetParent());
        // The rows must exist before LoadAll, so that the list exchanger has rows to check.
        FillFileTypeList(fileTypes_);
        LoadAll();
        return TRUE;
    }
    LRESULT OnOk(WORD, WORD, HWND, BOOL&)
    {
        fileTypes_.Exchange(true);
        neverShow_.Exchange(true);
        // The system is changed only after the checked types are stored, so ApplyFileAssociations
        // works from the new choice.
        ReportRefusedAssociations(ApplyFileAssociations(), m_hWnd);
        EndDialog(IDOK);
        return 0;
    }
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        // The checked types are dropped here and only the box is kept.
        neverShow_.Exchange(true);
        EndDialog(IDCANCEL);
        return 0;
    }
    LRESULT OnAllFileTypes(WORD, WORD, HWND, BOOL&)
    {
        // When every row is checked, a click clears them all; otherwise it checks them all.
        fileTypes_.SetAllChecked(!fileTypes_.AreAllChecked());
        return 0;
    }
    LRESULT OnItemChanged(int, NMHDR*, BOOL&)
    {
        ::SendMessageW(GetItem(IDC_ASSOC_ALL_FILE_TYPES), BM_SETCHECK,
                       fileTypes_.AreAllChecked() ? BST_CHECKED : BST_UNCHECKED, 0);
        return 0;
    }

    CheckListExchanger fileTypes_;
    CheckExchanger<AutoSaveProperty<bool>, IDC_ASSOC_NEVER_SHOW> neverShow_;
    DialogOpenGuard guard_;
};

FileAssociationDlg::FileAssociationDlg() : impl_(new FileAssociationDlgImpl) {}

FileAssociationDlg::~FileAssociationDlg() = default;

int FileAssociationDlg::DoModal()
{
    // The framework's result is returned as an int.
    return static_cast<int>(impl_->DoModal(::GetActiveWindow()));
}
