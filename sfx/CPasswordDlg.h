// Asks for the archive's password.
#pragma once

#include "framework/DialogImpl.h"
#include "SfxResourceIds.h"

#include <string>

namespace sfx {

// Modal dialog from the IDD_PASSWORD template; Password() holds what was typed only after the
// dialog ended with IDOK.
class CPasswordDlg : public fw::CDialogImpl<CPasswordDlg> {
public:
    enum { IDD = IDD_PASSWORD };

    // afterWrongOne selects the "again" prompt instead of the first-time prompt.
    explicit CPasswordDlg(bool afterWrongOne) : afterWrongOne_(afterWrongOne) {}
    const std::wstring& Password() const { return password_; }

    FW_BEGIN_MSG_MAP(CPasswordDlg)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);

    // Read once, in OnInitDialog, to choose between the two prompt texts.
    bool afterWrongOne_;
    std::wstring password_;
};

} // namespace sfx
