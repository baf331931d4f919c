/*
 * Asks for a password. DecryptDlgImpl runs the dialog and copies values between its public fields
 * and the controls, while DecryptDlg, as its handler, takes the password on OK, applies the
 * masking and, at start, removes the skip button or shows the wrong-password caption with a
 * shortened archive name. Every closing path reads the controls first, and the strings holding the
 * password are wiped when their objects are destroyed.
 */
#include "DecryptDlg.h"

#include "DataExchange.h"
#include "DialogServices.h"
#include "DialogTexts.h"
#include "framework/DialogImpl.h"
#include "operations/DialogOpenGuard.h"
#include "PasswordEditMask.h"
#include "PathUtils.h"
#include "resource.h"
#include "WipeText.h"

#include <shlwapi.h>

#include <algorithm>
#include <vector>

class DecryptDlgImpl : public fw::CDialogImpl<DecryptDlgImpl> {
public:
    enum { IDD = IDD_ENTER_PASSWORD };

    // handler_ is the DecryptDlg under construction; it is called only from message handlers,
    // after construction has ended.
    explicit DecryptDlgImpl(IDecryptDlgHandler& handler) : handler_(handler) {}
    ~DecryptDlgImpl() override { dialogs::WipeText(passwordText); }

    std::wstring passwordText;
    bool maskChars = true;
    std::wstring spareText;

    void ShowPasswordChars(bool mask) { mask_.Apply({passwordEdit_}, mask); }

    // Hides the skip button (disabled too, so that its mnemonic does nothing) and moves OK and
    // Cancel right by the distance between Cancel and it, so that the row still ends there.
    void RemoveSkip()
    {
        HWND skip = GetDlgItem(IDC_ENTER_PASSWORD_SKIP);
        HWND cancel = GetDlgItem(IDCANCEL);
        if (!skip || !cancel) return;
        RECT skipRect{}, cancelRect{};
        ::GetWindowRect(skip, &skipRect);
        ::GetWindowRect(cancel, &cancelRect);
        // Example: Skip at x 300 and Cancel at x 220 give a shift of 80, so OK and Cancel move 80
        // to the right.
        const LONG shift = skipRect.left - cancelRect.left;
        ::ShowWindow(skip, SW_HIDE);
        ::EnableWindow(skip, FALSE);
        for (int id : {IDOK, IDCANCEL}) {
            HWND button = GetDlgItem(id);
            RECT rect{};
            if (!button || !::GetWindowRect(button, &rect)) continue;
            POINT topLeft{rect.left + shift, rect.top};
            ::ScreenToClient(m_hWnd, &topLeft);
            ::SetWindowPos(button, nullptr, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    FW_BEGIN_MSG_MAP(DecryptDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        FW_COMMAND_ID_HANDLER(IDC_ENTER_PASSWORD_SKIP, OnSkip)
        FW_COMMAND_HANDLER(IDC_ENTER_PASSWORD_HIDE, BN_CLICKED, OnMaskClicked)
    FW_END_MSG_MAP()

private:
    void Exchange(dialogs::EExchange direction)
    {
        dialogs::ExchangeText(m_hWnd, IDC_ENTER_PASSWORD_EDIT, passwordText, direction);
        dialogs::ExchangeCheck(m_hWnd, IDC_ENTER_PASSWORD_HIDE, maskChars, direction);
        dialogs::ExchangeText(m_hWnd, IDC_ENTER_PASSWORD_SPARE, spareText, direction);
    }

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        CenterWindow(GetParent());
        passwordEdit_ = GetDlgItem(IDC_ENTER_PASSWORD_EDIT);
        // Controls are filled before masking and before the handler runs, so the handler finds
        // them ready.
        Exchange(dialogs::EExchange::ToControls);
        ShowPasswordChars(maskChars);
        handler_.OnInitDialog();
        return TRUE;
    }

    LRESULT OnOk(WORD, WORD, HWND, BOOL&)
    {
        Exchange(dialogs::EExchange::FromControls);
        // DecryptDlg::OnOK copies the password and always agrees, so OK always ends the dialog.
        if (handler_.OnOK()) EndDialog(IDOK);
        return 0;
    }

    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        // Cancel also reads the controls, so the fields hold what was typed.
        Exchange(dialogs::EExchange::FromControls);
        EndDialog(IDCANCEL);
        return 0;
    }

    LRESULT OnSkip(WORD, WORD, HWND, BOOL&)
    {
        // A command for the removed button is ignored, so the end code 5 comes only while skip is
        // offered.
        if (!::IsWindowEnabled(GetDlgItem(IDC_ENTER_PASSWORD_SKIP))) return 0;   // not offered
        Exchange(dialogs::EExchange::FromControls);
        EndDialog(DecryptDlg::ResultSkip);
        return 0;
    }

    LRESULT OnMaskClicked(WORD, WORD, HWND, BOOL&)
    {
        // Reads the new check state into maskChars before the handler applies it.
        Exchange(dialogs::EExchange::FromControls);
        handler_.ShowPasswordChars(maskChars);
        return 0;
    }

    // One mask object serves every instance of the dialog.
    static dialogs::PasswordEditMask mask_;
    IDecryptDlgHandler& handler_;
    DialogOpenGuard guard_;
    HWND passwordEdit_ = nullptr;
};

dialogs::PasswordEditMask DecryptDlgImpl::mask_;

namespace {

class MemoryDC {
public:
    // Compatible with the screen and used only to measure text; it is deleted with the object, and
    // copying is deleted so the DC is freed once.
    MemoryDC() : dc_(::CreateCompatibleDC(nullptr)) {}
    ~MemoryDC() { if (dc_) ::DeleteDC(dc_); }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

// The archive's path shortened with an ellipsis so that it and the suffix fit the label.
std::wstring NameLine(HWND label, const std::wstring& archivePath)
{
    const std::wstring path = WithoutLongPathPrefix(archivePath);
    std::wstring suffix = dialogs::LoadText(IDS_PASSWORD_NAME_SUFFIX);
    // PathCompactPathW needs a buffer of at least MAX_PATH characters, so short paths get that
    // size.
    std::vector<wchar_t> buffer(std::max<size_t>(path.size() + 1, MAX_PATH), L'\0');
    std::copy(path.begin(), path.end(), buffer.begin());

    MemoryDC dc;
    if (dc.Get()) {
        // The label's font is selected so that the measured widths match the label's text.
        HGDIOBJ previous = ::SelectObject(dc.Get(), reinterpret_cast<HGDIOBJ>(::SendMessageW(label, WM_GETFONT, 0, 0)));
        SIZE suffixSize{};
        ::GetTextExtentPoint32W(dc.Get(), suffix.c_str(), static_cast<int>(suffix.size()), &suffixSize);
        RECT rect{};
        ::GetWindowRect(label, &rect);
        ::PathCompactPathW(dc.Get(), buffer.data(), static_cast<UINT>(std::max<LONG>(
                                                        rect.right - rect.left - suffixSize.cx, 0)));
        // Restores the DC's own font before the DC is deleted.
        if (previous) ::SelectObject(dc.Get(), previous);
    }
    // If no DC could be made, the whole path is shown.
    return dialogs::FormatText(IDS_ENTER_PASSWORD_FOR, {std::wstring(buffer.data()) + suffix});
}

} // namespace

DecryptDlg::DecryptDlg(const std::wstring& archivePath, bool showName)
    : impl_(new DecryptDlgImpl(*this)), showName_(showName), archivePath_(archivePath)
{
}

DecryptDlg::~DecryptDlg()
{
    // The copy of the password taken on OK is wiped too.
    dialogs::WipeText(password_);
}

INT_PTR DecryptDlg::DoModal(HWND owner)
{
    return impl_->DoModal(owner);
}

bool DecryptDlg::OnOK()
{
    password_ = impl_->passwordText;
    return true;
}

void DecryptDlg::ShowPasswordChars(bool mask)
{
    impl_->ShowPasswordChars(mask);
}

void DecryptDlg::OnInitDialog()
{
    // RemoveSkip runs before the caption and prompt are set, every time skip is not offered.
    if (!offerSkip_) impl_->RemoveSkip();
    if (!showName_) return;
    impl_->SetWindowText(dialogs::LoadText(IDS_WRONG_PASSWORD_CAPTION));
    HWND label = impl_->GetDlgItem(IDC_ENTER_PASSWORD_PROMPT);
    ::SetWindowTextW(label, NameLine(label, archivePath_).c_str());
}
