// Shows where the files will go and lets the user change the folder.
#pragma once

#include "framework/DialogImpl.h"
#include "SfxResourceIds.h"

#include <string>

namespace sfx {

// Modal dialog built from the IDD_DESTINATION template; it is constructed with the archive name
// for the prompt and the proposed folder.
class CDestinationDlg : public fw::CDialogImpl<CDestinationDlg> {
public:
    enum { IDD = IDD_DESTINATION };

    CDestinationDlg(std::wstring archiveName, std::wstring folder)
        : archiveName_(std::move(archiveName)), folder_(std::move(folder))
    {
    }
    // The proposed folder until OnOk accepts a non-blank entry, then that entry without its
    // trailing spaces.
    const std::wstring& Folder() const { return folder_; }

    // Routes the init message and the Browse, OK and Cancel buttons to the handlers below.
    FW_BEGIN_MSG_MAP(CDestinationDlg)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDC_DEST_BROWSE, OnBrowse)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&);
    LRESULT OnBrowse(WORD, WORD, HWND, BOOL&);
    LRESULT OnOk(WORD, WORD, HWND, BOOL&);
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&);

    // Used only to format the prompt text.
    std::wstring archiveName_;
    std::wstring folder_;
};

} // namespace sfx
