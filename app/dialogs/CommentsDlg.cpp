/*
 * An empty comment dialog: OnInitDialog centres it and writes the empty comment_ into the text
 * control, and each of its closing buttons ends it.
 */
#include "CommentsDlg.h"

#include "DataExchange.h"
#include "foundation/MainWindowProvider.h"
#include "framework/DialogImpl.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"

#include <string>

class CommentsDlgImpl : public fw::CDialogImpl<CommentsDlgImpl> {
public:
    enum { IDD = IDD_COMMENT };

    FW_BEGIN_MSG_MAP(CommentsDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDOK, OnEnd)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnEnd)
        FW_COMMAND_ID_HANDLER(IDC_COMMENT_CLOSE, OnEnd)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        CenterWindow(GetParent());
        dialogs::ExchangeText(m_hWnd, IDC_COMMENT_TEXT, comment_, dialogs::EExchange::ToControls);
        return TRUE;
    }

    LRESULT OnEnd(WORD, WORD id, HWND, BOOL&)
    {
        // The close button ends it like Cancel, so DoModal gives only IDOK or IDCANCEL.
        EndDialog(id == IDOK ? IDOK : IDCANCEL);
        return 0;
    }

    std::wstring comment_;
    // The guard lives exactly as long as the dialog object.
    DialogOpenGuard guard_;
};

CommentsDlg::CommentsDlg() : impl_(new CommentsDlgImpl) {}

CommentsDlg::~CommentsDlg() = default;

int CommentsDlg::DoModal()
{
    return static_cast<int>(impl_->DoModal(DialogOwner()));
}
