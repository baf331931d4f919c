/*
 * Runs the new-folder dialog through two objects: a window class that keeps the typed name and the
 * location, and a wrapper that is also the window's handler. The window reads its controls into
 * its fields and then calls the wrapper, which reads those fields back through impl_. Each change
 * of the name field turns OK on or off by whether the name is empty. OK ends the dialog only when
 * the wrapper accepts the name, so after DoModal returns true, GetName gives a name that passed
 * the check.
 */
#include "NewFolderDlg.h"

#include "DataExchange.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxes.h"
#include "framework/DialogImpl.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"

class NewFolderDlgImpl : public fw::CDialogImpl<NewFolderDlgImpl> {
public:
    enum { IDD = IDD_NEW_FOLDER };

    // handler_ is only stored here, and it is called only from message handlers. NewFolderDlg
    // passes itself while its own constructor runs, and nothing calls it before the window exists.
    NewFolderDlgImpl(INewFolderDlgHandler& handler, const std::wstring& location)
        : location(location), handler_(handler)
    {
    }

    std::wstring name;
    std::wstring location;

    void EnableOk(bool enable) { GetDlgItem(IDOK).EnableWindow(enable); }

    FW_BEGIN_MSG_MAP(NewFolderDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDC_NEW_FOLDER_NAME, OnNameNotification)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    FW_END_MSG_MAP()

private:
    // The location first: setting the name notifies, and the notification reads both back.
    void Exchange(dialogs::EExchange direction)
    {
        dialogs::ExchangeText(m_hWnd, IDC_NEW_FOLDER_LOCATION, location, direction);
        dialogs::ExchangeText(m_hWnd, IDC_NEW_FOLDER_NAME, name, direction);
    }

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        CenterWindow(GetParent());
        // Setting the (empty) name raises its change notification, which disables OK.
        Exchange(dialogs::EExchange::ToControls);
        // Sets OK from the stored name once more, so the button matches the field whatever
        // notifications the exchange raised.
        handler_.OnNameChanged();
        return TRUE;
    }

    // Runs for every command the name edit sends, not only changes. Each one re-reads both fields
    // and re-evaluates OK, which does nothing when the text is unchanged.
    LRESULT OnNameNotification(WORD, WORD, HWND, BOOL&)
    {
        Exchange(dialogs::EExchange::FromControls);
        handler_.OnNameChanged();
        return 0;
    }

    LRESULT OnOk(WORD, WORD, HWND, BOOL&)
    {
        // The field is read before the check so that OnOK judges the text on screen. For example,
        // "aux.log" fails and the dialog stays open.
        Exchange(dialogs::EExchange::FromControls);
        if (handler_.OnOK()) EndDialog(IDOK);
        return 0;
    }

    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        EndDialog(IDCANCEL);
        return 0;
    }

    INewFolderDlgHandler& handler_;
    DialogOpenGuard guard_;
};

NewFolderDlg::NewFolderDlg(const std::wstring& location) : impl_(new NewFolderDlgImpl(*this, location)) {}

NewFolderDlg::~NewFolderDlg() = default;

bool NewFolderDlg::DoModal()
{
    return impl_->DoModal(DialogOwner()) == IDOK;
}

std::wstring NewFolderDlg::GetName() const
{
    return impl_->name;
}

bool NewFolderDlg::OnOK()
{
    if (!IsInvalidFolderName(impl_->name)) return true;
    // The answer does not matter: the dialog stays open with the name as typed.
    ShowError(MessageFormat(IDS_INVALID_FOLDER_NAME) % impl_->name, MessageFormat(IDS_PROGRAM_NAME), MB_OKCANCEL,
              impl_->m_hWnd, true);
    return false;
}

void NewFolderDlg::OnNameChanged()
{
    impl_->EnableOk(!impl_->name.empty());
}
