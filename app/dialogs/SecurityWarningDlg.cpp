/*
 * Decides whether selected archive items of code-running types may be opened. AllowsSelectedFiles
 * lets harmless selections through at once. Otherwise it returns the stored answer or, when the
 * warning is still to be shown, runs the window. Run builds the message from the dangerous files
 * of the whole archive, shows the window, reads its check box after it closes, and stores Yes or
 * No together with that box in the settings. The window grows to fit its message, and its
 * more-information button is passed to the handler.
 */
#include "SecurityWarningDlg.h"

#include "DataExchange.h"
#include "DialogTexts.h"
#include "foundation/MainWindowProvider.h"
#include "framework/DialogImpl.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"
#include "settings/SettingManager.h"

#include <shellapi.h>

#include <algorithm>

namespace {

// File types that can run code when they are opened.
const wchar_t* const kDangerousExtensions[] = {
    L".ad",  L".ade", L".adp", L".asp", L".bas", L".bat", L".chm", L".cmd", L".com", L".cpl", L".crt",
    L".exe", L".hlp", L".hta", L".inf", L".ins", L".isp", L".js",  L".jse", L".lnk", L".mdb", L".mde",
    L".msc", L".msi", L".msp", L".mst", L".pcd", L".pif", L".reg", L".scr", L".sct", L".shb", L".shs",
    L".url", L".vb",  L".vbe", L".vbs", L".vsd", L".vss", L".vst", L".vsw", L".wsc", L".wsf", L".wsh",
};

// At most so many dangerous files are named in the warning.
const int kListedFiles = 10;

std::wstring LowerCase(std::wstring text)
{
    // Lowers the text in place with the system's case mapping, so ".EXE" and ".exe" compare equal.
    if (!text.empty()) ::CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

bool IsDangerousName(const std::wstring& name) { return IsDangerousExtension(DotExtension(name)); }

} // namespace

std::wstring DotExtension(const std::wstring& name)
{
    // The last dot decides: "setup.tar.exe" gives ".exe", "readme" gives an empty string, and
    // "name." gives ".", and no entry matches the last two.
    const size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : name.substr(dot);
}

bool IsDangerousExtension(const std::wstring& extension)
{
    if (extension.empty()) return false;
    const std::wstring lower = LowerCase(extension);
    return std::any_of(std::begin(kDangerousExtensions), std::end(kDangerousExtensions),
                       [&](const wchar_t* entry) { return LowerCase(entry) == lower; });
}

class SecurityWarningDlgImpl : public fw::CDialogImpl<SecurityWarningDlgImpl> {
public:
    enum { IDD = IDD_SECURITY_WARNING };

    explicit SecurityWarningDlgImpl(ISecurityWarningDlgHandler& handler) : handler_(handler) {}

    void SetMessageText(const std::wstring& text) { message_ = text; }
    bool IsDontShowAgainChecked() const { return checkState_ == 1; }

    FW_BEGIN_MSG_MAP(SecurityWarningDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDYES, OnAnswer)
        FW_COMMAND_ID_HANDLER(IDNO, OnAnswer)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        FW_COMMAND_ID_HANDLER(IDC_SECURITY_MORE_INFO, OnMoreInfo)
    FW_END_MSG_MAP()

private:
    void Exchange(dialogs::EExchange direction)
    {
        dialogs::ExchangeText(m_hWnd, IDC_SECURITY_MESSAGE, message_, direction);
        dialogs::ExchangeCheck(m_hWnd, IDC_SECURITY_DONT_SHOW_AGAIN, checkState_, direction);
    }

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        CenterWindow(::GetParent(m_hWnd));
        // Keeps the state within the three check-box values 0 to 2 before it goes to the control.
        if (checkState_ < 0 || checkState_ > 2) checkState_ = 0;
        Exchange(dialogs::EExchange::ToControls);
        ::SendDlgItemMessageW(m_hWnd, IDC_SECURITY_ICON, STM_SETICON,
                              reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_EXCLAMATION)), 0);
        FitMessage();
        return TRUE;
    }

    // A message taller than its control makes the control, and the window, taller; the
    // controls below it move down. The window never shrinks.
    void FitMessage()
    {
        HWND text = ::GetDlgItem(m_hWnd, IDC_SECURITY_MESSAGE);
        RECT client{};
        ::GetClientRect(text, &client);
        HFONT font = reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0));
        if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        HDC dc = ::GetDC(text);
        HGDIOBJ previous = ::SelectObject(dc, font);
        RECT measured{0, 0, client.right, 0};
        ::DrawTextW(dc, message_.c_str(), static_cast<int>(message_.size()), &measured, DT_CALCRECT | DT_WORDBREAK);
        ::SelectObject(dc, previous);
        ::ReleaseDC(text, dc);
        // The growth is the wrapped text's height beyond the control's height. A control 40 high
        // whose message wraps to 72 grows by 32, the listed controls below it move 32 down, and
        // the window grows by 32.
        const int grow = (measured.bottom - measured.top) - client.bottom;
        if (grow <= 0) return;
        Resize(text, 0, grow);
        for (int id : {IDC_SECURITY_DONT_SHOW_AGAIN, IDYES, IDNO, IDCANCEL, IDC_SECURITY_MORE_INFO})
            MoveDown(::GetDlgItem(m_hWnd, id), grow);
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top + grow,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void Resize(HWND control, int wider, int taller)
    {
        RECT rect{};
        ::GetWindowRect(control, &rect);
        ::SetWindowPos(control, nullptr, 0, 0, rect.right - rect.left + wider, rect.bottom - rect.top + taller,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void MoveDown(HWND control, int distance)
    {
        if (!control) return;
        RECT rect{};
        ::GetWindowRect(control, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        ::SetWindowPos(control, nullptr, rect.left, rect.top + distance, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    LRESULT OnAnswer(WORD, WORD id, HWND, BOOL&)
    {
        // The check box is read before EndDialog so that Run can still ask for it after DoModal
        // returns. Cancel skips this and leaves the box state at its starting 0.
        Exchange(dialogs::EExchange::FromControls);
        EndDialog(id);
        return 0;
    }

    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        EndDialog(IDCANCEL);
        return 0;
    }

    LRESULT OnMoreInfo(WORD, WORD, HWND, BOOL&)
    {
        handler_.OnMoreInfo();
        return 0;
    }

    std::wstring message_;
    int checkState_ = 0;
    ISecurityWarningDlgHandler& handler_;
    DialogOpenGuard guard_;
};

SecurityWarningDlg::SecurityWarningDlg(IViewHost& host) : host_(host) {}

SecurityWarningDlg::~SecurityWarningDlg() = default;

bool SecurityWarningDlg::IsDangerousSelection()
{
    // Every selected item counts: a harmless first item must not let a program behind it run.
    const ViewItems selected = host_.GetSelectedItems();
    // Null entries are skipped rather than counted.
    return std::any_of(selected.begin(), selected.end(), [](const boost::shared_ptr<ArchiveItem>& item) {
        return item && IsDangerousName(item->GetName());
    });
}

std::wstring SecurityWarningDlg::BuildMessage(const ViewItems& files)
{
    std::wstring list;
    int listed = 0;
    for (const boost::shared_ptr<ArchiveItem>& file : files) {
        if (!file || !IsDangerousName(file->GetName())) continue;
        // Reached on the eleventh dangerous file. Exactly ten dangerous files are listed with no
        // note, while eleven or more list ten and add the note.
        if (listed == kListedFiles) {   // one more than can be named
            list += dialogs::LoadText(IDS_DANGEROUS_AND_MORE);
            break;
        }
        list += file->GetFullPath() + L"\n";
        ++listed;
    }
    return dialogs::FormatText(IDS_ASK_OPEN_DANGEROUS, {list});
}

bool SecurityWarningDlg::Run()
{
    impl_.reset(new SecurityWarningDlgImpl(*this));
    // The message lists the dangerous files of the whole archive, not just those in the selection.
    impl_->SetMessageText(BuildMessage(host_.GetAllFiles()));
    const INT_PTR code = impl_->DoModal(DialogOwner());
    // Read before impl_ is reset, because the answer lives in the window object, which is rebuilt
    // on each Run.
    const bool dontShowAgain = impl_->IsDontShowAgainChecked();
    impl_.reset();
    if (code != IDYES && code != IDNO) return false;   // Cancel, or no window: nothing is remembered
    Settings::AppState& state = GetSettingManager()->GetAppState();
    state.showSecurityWarning.Set(!dontShowAgain);
    // Yes with the box ticked stores no further warning plus permission, so AllowsSelectedFiles
    // then returns true without asking. No with the box ticked refuses without asking from then
    // on.
    state.allowDangerousFiles.Set(code == IDYES);
    return code == IDYES;
}

void SecurityWarningDlg::OnMoreInfo()
{
    const std::wstring address = dialogs::LoadText(IDS_DANGEROUS_FILES_URL);
    // The text of IDS_DANGEROUS_FILES_URL goes to ShellExecuteW with the default verb. An empty
    // text does nothing.
    if (!address.empty()) ::ShellExecuteW(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool AllowsSelectedFiles(IViewHost& host)
{
    SecurityWarningDlg warning(host);
    if (!warning.IsDangerousSelection()) return true;
    Settings::AppState& state = GetSettingManager()->GetAppState();
    // The settings are read only after a dangerous item is found, so a harmless selection is
    // allowed without them.
    if (state.showSecurityWarning.Get()) return warning.Run();
    return state.allowDangerousFiles.Get();
}
