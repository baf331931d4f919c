/*
 * Password dialog whose prompt depends on whether an earlier password was wrong; OK stores the
 * edit box text, even when it is empty, while Cancel leaves password_ untouched.
 */
#include "CPasswordDlg.h"

#include "Texts.h"

namespace sfx {

LRESULT CPasswordDlg::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    SetWindowText(LoadText(IDS_TITLE));
    SetDlgItemText(IDC_PASSWORD_PROMPT, LoadText(afterWrongOne_ ? IDS_PASSWORD_AGAIN : IDS_PASSWORD_PROMPT).c_str());
    CenterWindow();
    SetForegroundWindow();
    GetDlgItem(IDC_PASSWORD_EDIT).SetFocus();
    // FALSE because the focus was already put on the password box by hand.
    return FALSE;
}

LRESULT CPasswordDlg::OnOk(WORD, WORD, HWND, BOOL&)
{
    password_ = GetDlgItemText(IDC_PASSWORD_EDIT);
    EndDialog(IDOK);
    return 0;
}

LRESULT CPasswordDlg::OnCancel(WORD, WORD, HWND, BOOL&)
{
    EndDialog(IDCANCEL);
    return 0;
}

} // namespace sfx
