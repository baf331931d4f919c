/*
 * Asks for a new password twice and, optionally, for the encryption method. EncryptDlg owns
 * EncryptDlgImpl and also serves as its IEncryptDlgHandler. The impl copies the controls into its
 * public fields and then calls back into EncryptDlg, which validates those fields, stores the
 * accepted password and saves the method setting. The label text and method are set before DoModal
 * and pushed into the controls at WM_INITDIALOG. Both objects overwrite the password strings they
 * hold when they are destroyed.
 */
#include "EncryptDlg.h"

#include "DataExchange.h"
#include "DialogServices.h"
#include "DialogTexts.h"
#include "framework/DialogImpl.h"
#include "Handles.h"
#include "operations/DialogOpenGuard.h"
#include "PasswordEditMask.h"
#include "resource.h"
#include "WipeText.h"

namespace {
// 700 is the standard bold weight; because 16 is positive, it is a cell height in logical units.
constexpr LONG kHeadingWeight = 700;
constexpr LONG kHeadingHeight = 16;
constexpr int kButtonsOffCentre = 5;     // OK's right edge left of the middle
constexpr int kButtonSpacing = 10;
constexpr int kBottomMargin = 10;
} // namespace

class EncryptDlgImpl : public fw::CDialogImpl<EncryptDlgImpl> {
public:
    enum { IDD = IDD_SET_PASSWORD };

    EncryptDlgImpl(bool showMethod, IEncryptDlgHandler& handler) : showMethod_(showMethod), handler_(handler) {}
    ~EncryptDlgImpl() override
    {
        dialogs::WipeText(passwordText);
        dialogs::WipeText(confirmationText);
    }

    std::wstring passwordText;
    std::wstring confirmationText;
    std::wstring labelText;
    int method = 0;
    // Nonzero means the password characters are hidden, which is how the dialog opens.
    int maskChars = 1;

    // mask_ is static, so every EncryptDlgImpl shares one PasswordEditMask.
    void ShowPasswordChars(bool mask) { mask_.Apply({passwordEdit_, confirmationEdit_}, mask); }

    FW_BEGIN_MSG_MAP(EncryptDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        FW_COMMAND_HANDLER(IDC_SET_PASSWORD_HIDE, BN_CLICKED, OnMaskClicked)
    FW_END_MSG_MAP()

private:
    void Exchange(dialogs::EExchange direction)
    {
        dialogs::ExchangeText(m_hWnd, IDC_SET_PASSWORD_EDIT, passwordText, direction);
        dialogs::ExchangeText(m_hWnd, IDC_SET_PASSWORD_CONFIRM, confirmationText, direction);
        dialogs::ExchangeText(m_hWnd, IDC_SET_PASSWORD_LABEL, labelText, direction);
        dialogs::ExchangeCheck(m_hWnd, IDC_SET_PASSWORD_HIDE, maskChars, direction);
        dialogs::ExchangeRadio(m_hWnd, IDC_SET_PASSWORD_METHOD_STANDARD, method, direction);
    }

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        CenterWindow(GetParent());
        // These handles must be set before ShowPasswordChars runs below, because it works on them.
        passwordEdit_ = GetDlgItem(IDC_SET_PASSWORD_EDIT);
        confirmationEdit_ = GetDlgItem(IDC_SET_PASSWORD_CONFIRM);
        Exchange(dialogs::EExchange::ToControls);
        MakeHeading();
        ShowPasswordChars(maskChars != 0);
        if (!showMethod_) HideMethodChoice();
        return TRUE;
    }

    void MakeHeading()
    {
        fw::CWindow heading = GetDlgItem(IDC_SET_PASSWORD_HEADING);
        heading.SetWindowText(dialogs::LoadText(IDS_PASSWORD_HEADING));
        LOGFONTW description{};
        HFONT current = heading.GetFont();
        // When the current font cannot be read, the heading keeps its text in the ordinary font.
        if (!current || !::GetObjectW(current, sizeof(description), &description)) return;
        description.lfWeight = kHeadingWeight;
        description.lfHeight = kHeadingHeight;
        // The font is kept in headingFont_ because a control does not take ownership of a font set
        // on it, so the font must live as long as the heading shows it.
        headingFont_.Reset(::CreateFontIndirectW(&description));
        if (headingFont_) heading.SetFont(headingFont_.Get());
    }

    // Without the method choice OK and Cancel stand side by side about the middle and the
    // dialog ends below them.
    void HideMethodChoice()
    {
        for (int id : {IDC_SET_PASSWORD_METHOD_LABEL, IDC_SET_PASSWORD_METHOD_STANDARD,
                       IDC_SET_PASSWORD_METHOD_AES256})
            GetDlgItem(id).ShowWindow(SW_HIDE);

        fw::CWindow ok = GetDlgItem(IDOK), cancel = GetDlgItem(IDCANCEL);
        RECT dialog{}, okScreen{};
        GetWindowRect(&dialog);
        ok.GetWindowRect(&okScreen);
        RECT okRect = okScreen;
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&okRect), 2);
        int width = okRect.right - okRect.left, height = okRect.bottom - okRect.top;
        // Example: a 400-wide dialog and 75-wide buttons give right = 195, so OK spans 120 to 195
        // and Cancel spans 205 to 280.
        int right = (dialog.right - dialog.left) / 2 - kButtonsOffCentre;
        ok.MoveWindow(right - width, okRect.top, width, height);
        cancel.MoveWindow(right + kButtonSpacing, okRect.top, width, height);
        // The new window height reaches 10 below OK's bottom edge, measured in screen coordinates
        // from the window's top.
        SetWindowPos(nullptr, 0, 0, dialog.right - dialog.left, okScreen.bottom + kBottomMargin - dialog.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate();
    }

    LRESULT OnOk(WORD, WORD, HWND, BOOL&)
    {
        Exchange(dialogs::EExchange::FromControls);
        // When the handler rejects the entries, the dialog stays open so they can be corrected.
        if (handler_.OnOk()) EndDialog(IDOK);
        return 0;
    }

    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        Exchange(dialogs::EExchange::FromControls);
        EndDialog(IDCANCEL);
        return 0;
    }

    LRESULT OnMaskClicked(WORD, WORD, HWND, BOOL&)
    {
        Exchange(dialogs::EExchange::FromControls);
        // Goes through the handler, which applies the mask to both edit boxes.
        handler_.ShowPasswordChars(maskChars != 0);
        return 0;
    }

    static dialogs::PasswordEditMask mask_;
    bool showMethod_;
    IEncryptDlgHandler& handler_;
    DialogOpenGuard guard_;
    HWND passwordEdit_ = nullptr;
    HWND confirmationEdit_ = nullptr;
    handles::Font headingFont_;
};

dialogs::PasswordEditMask EncryptDlgImpl::mask_;

// *this is stored as the handler and is called only from message handlers, once the dialog runs.
EncryptDlg::EncryptDlg(bool showMethod) : impl_(new EncryptDlgImpl(showMethod, *this))
{
    impl_->labelText = dialogs::LoadText(showMethod ? IDS_PASSWORD_LABEL_WITH_METHOD
                                                    : IDS_PASSWORD_LABEL_PLAIN);
    impl_->method = dialogs::GetEncryptionMethodSetting();
}

EncryptDlg::~EncryptDlg()
{
    dialogs::WipeText(password_);
}

bool EncryptDlg::DoModal()
{
    return impl_->DoModal(DialogOwner()) == IDOK;
}

bool EncryptDlg::OnOk()
{
    const std::wstring& password = impl_->passwordText;
    const std::wstring& confirmation = impl_->confirmationText;
    if (!password.empty() && !confirmation.empty() && password == confirmation) {
        // The method becomes the setting only when a password is accepted.
        dialogs::SetEncryptionMethodSetting(impl_->method);
        password_ = password;
        return true;
    }
    // Reached when the entries fail: if they are equal, both must be empty. So "" and "" give
    // IDS_PASSWORD_EMPTY, while "abc" and "" give IDS_PASSWORDS_DIFFER.
    int text = password == confirmation ? IDS_PASSWORD_EMPTY : IDS_PASSWORDS_DIFFER;
    dialogs::ShowDialogWarning(impl_->m_hWnd, text);
    return false;
}

void EncryptDlg::ShowPasswordChars(bool mask)
{
    impl_->ShowPasswordChars(mask);
}
