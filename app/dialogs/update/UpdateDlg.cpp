/*
 * Splits the update-available dialog into a window object and a front that holds the addresses and
 * results. The window object is run through a GUI-thread active object. Show stores both
 * addresses, runs the modal dialog through that object, then reads back the end code and the check
 * box. The window reports link clicks to the front through IUpdateDlgHandler, which opens the
 * what's-new page with the dialog as owner. The install address opens only after the dialog has
 * ended with code 1.
 */
#include "UpdateDlg.h"

#include "dialogs/DialogServices.h"
#include "dialogs/DialogTexts.h"
#include "operations/DialogOpenGuard.h"
#include "UpdateDlgImpl.h"

namespace {

// Where the link goes, in the dialog's client pixels: below the message, above the check box.
constexpr RECT kLinkArea{25, 125, 262, 141};

} // namespace

// --- Window -------------------------------------------------------------------------------------

__int64 UpdateDlgImpl::DoModal(bool showDontShowAgain)
{
    showDontShowAgain_ = showDontShowAgain;
    DialogOpenGuard guard;
    return static_cast<__int64>(fw::CDialogImpl<UpdateDlgImpl>::DoModal(dialogs::GetMainWindowHandle()));
}

LRESULT UpdateDlgImpl::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    ::CheckDlgButton(m_hWnd, IDC_UPDATE_DONT_SHOW_AGAIN, BST_UNCHECKED);
    // A hidden box stays unchecked from the line above, so both buttons then record false.
    if (!showDontShowAgain_) GetDlgItem(IDC_UPDATE_DONT_SHOW_AGAIN).ShowWindow(SW_HIDE);
    GetDlgItem(IDC_UPDATE_MESSAGE).SetWindowText(dialogs::LoadText(IDS_ASK_DOWNLOAD_NEWER));
    link_.Create(m_hWnd, kLinkArea, dialogs::LoadText(IDS_WHATS_NEW));
    return TRUE;
}

bool UpdateDlgImpl::BoxChecked() const
{
    return ::IsDlgButtonChecked(m_hWnd, IDC_UPDATE_DONT_SHOW_AGAIN) == BST_CHECKED;
}

LRESULT UpdateDlgImpl::OnUpdateButton(WORD, WORD, HWND, BOOL&)
{
    // Read before EndDialog, while the check box still exists; Show picks the value up afterwards
    // through IsDontShowAgainChecked.
    dontShowAgain_ = BoxChecked();
    EndDialog(1);
    return 0;
}

LRESULT UpdateDlgImpl::OnCloseButton(WORD, WORD id, HWND, BOOL&)
{
    dontShowAgain_ = BoxChecked();
    // Ends with the pressed id, IDC_UPDATE_LATER or IDCANCEL, which Show tells apart to set the
    // postponed flag.
    EndDialog(id);
    return 0;
}

LRESULT UpdateDlgImpl::OnLinkNotify(int, NMHDR* header, BOOL& handled)
{
    // When LinkClickText rejects the notification, it is left to default handling.
    if (!LinkClickText(header)) {
        handled = FALSE;
        return 0;
    }
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(IDC_UPDATE_DOWNLOAD).m_hWnd), TRUE);
    if (handler_) handler_->OnLinkClicked(m_hWnd);
    return 1;
}

// --- Front --------------------------------------------------------------------------------------

UpdateDlg::UpdateDlg(const AddressOpener& open) : dialog_(static_cast<IUpdateDlgHandler*>(this)), open_(open) {}

UpdateDlg::~UpdateDlg() = default;

void UpdateDlg::Show(const std::wstring& installUrl, const std::wstring& whatsNewUrl, bool showDontShowAgain)
{
    installUrl_ = installUrl;
    whatsNewUrl_ = whatsNewUrl;
    const __int64 code = dialog_.Call(&UpdateDlgImpl::DoModal, showDontShowAgain);
    // The download page opens once the dialog has gone, on this thread.
    if (code == 1) Open(nullptr, installUrl_);
    // Closing with IDCANCEL, which also comes from Escape or the close box, does not count as
    // postponing.
    postponed_ = code == IDC_UPDATE_LATER;
    // Read after DoModal returns; the window object keeps the value after its window has gone.
    dontShowAgain_ = dialog_.Call(&UpdateDlgImpl::IsDontShowAgainChecked);
}

void UpdateDlg::OnLinkClicked(HWND dialog)
{
    Open(dialog, whatsNewUrl_);
}

void UpdateDlg::Open(HWND owner, const std::wstring& address) const
{
    OpenWebAddress(owner, address, open_);
}
