/*
 * Asks whether to delete the selected items or the whole archive content. DeleteDlg builds
 * DeleteDlgImpl with the starting choice, DoModal runs it over DialogOwner(), and GetChoice reads
 * back what OnConfirm stored. The guard is a member of the impl, so the dialog-open flag goes up
 * as soon as a DeleteDlg is constructed and stays up until it is destroyed.
 */
#include "DeleteDlg.h"

#include "DataExchange.h"
#include "foundation/MainWindowProvider.h"
#include "framework/DialogImpl.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"

class DeleteDlgImpl : public fw::CDialogImpl<DeleteDlgImpl> {
public:
    enum { IDD = IDD_DELETE };

    explicit DeleteDlgImpl(int choice) : choice(choice) {}

    int choice;

    FW_BEGIN_MSG_MAP(DeleteDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDOK, OnConfirm)
        FW_COMMAND_ID_HANDLER(IDC_DELETE_CONFIRM, OnConfirm)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        CenterWindow(GetParent());
        dialogs::ExchangeRadio(m_hWnd, IDC_DELETE_WHOLE_CONTENT, choice, dialogs::EExchange::ToControls);
        // The constructor passes WholeContent only when there are no selected items, so in that
        // case the selected-items button cannot be picked.
        if (choice == DeleteDlg::WholeContent) GetDlgItem(IDC_DELETE_SELECTED_ITEMS).EnableWindow(false);
        return TRUE;
    }

    LRESULT OnConfirm(WORD, WORD, HWND, BOOL&)
    {
        dialogs::ExchangeRadio(m_hWnd, IDC_DELETE_WHOLE_CONTENT, choice, dialogs::EExchange::FromControls);
        EndDialog(IDOK);
        return 0;
    }

    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        EndDialog(IDCANCEL);
        return 0;
    }

    DialogOpenGuard guard_;
};

DeleteDlg::DeleteDlg(bool hasSelectedItems)
    : impl_(new DeleteDlgImpl(hasSelectedItems ? SelectedItems : WholeContent))
{
}

DeleteDlg::~DeleteDlg() = default;

int DeleteDlg::DoModal()
{
    return static_cast<int>(impl_->DoModal(DialogOwner()));
}

int DeleteDlg::GetChoice() const
{
    return impl_->choice;
}
