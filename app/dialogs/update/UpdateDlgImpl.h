// The window of the update-available dialog; one object serves every showing. GUI thread.
#pragma once

#include "dialogs/LinkControl.h"
#include "framework/DialogImpl.h"
#include "resource.h"

#include <commctrl.h>

class IUpdateDlgHandler;

class UpdateDlgImpl : public fw::CDialogImpl<UpdateDlgImpl> {
public:
    enum { IDD = IDD_UPDATE };

    explicit UpdateDlgImpl(IUpdateDlgHandler* handler) : handler_(handler) {}

    // Runs the dialog over the main window: 1 for the download button, IDC_UPDATE_LATER or
    // IDCANCEL for the others, -1 when the dialog cannot be made.
    __int64 DoModal(bool showDontShowAgain);
    // The check box as the last dialog ended.
    bool IsDontShowAgainChecked() const { return dontShowAgain_; }

    FW_BEGIN_MSG_MAP(UpdateDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDC_UPDATE_DOWNLOAD, OnUpdateButton)
        FW_COMMAND_ID_HANDLER(IDC_UPDATE_LATER, OnCloseButton)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCloseButton)
        FW_NOTIFY_CODE_HANDLER(NM_CLICK, OnLinkNotify)
        FW_NOTIFY_CODE_HANDLER(NM_RETURN, OnLinkNotify)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnUpdateButton(WORD, WORD, HWND, BOOL&);
    LRESULT OnCloseButton(WORD, WORD id, HWND, BOOL&);
    LRESULT OnLinkNotify(int, NMHDR* header, BOOL& handled);
    bool BoxChecked() const;

    bool showDontShowAgain_ = false;
    IUpdateDlgHandler* handler_;
    bool dontShowAgain_ = false;
    LinkControl link_;
};
