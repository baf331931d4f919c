#include "AboutDlg.h"

#include "DialogTexts.h"
#include "foundation/ProductVersion.h"
#include "framework/DialogImpl.h"
#include "Handles.h"
#include "LinkControl.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"

#include <commctrl.h>
#include <shellapi.h>

namespace {

constexpr LONG kBold = 700;
// The version of the format library the program was made for.
constexpr int kEngineMajor = 4;
constexpr int kEngineMinor = 55;
// Where the link goes, in dialog units: below the version, beside the program's icon.
constexpr RECT kLinkArea{40, 22, 200, 32};

} // namespace

void OpenWithShell(const std::wstring& target)
{
    ::ShellExecuteW(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

class AboutDlgImpl : public fw::CDialogImpl<AboutDlgImpl> {
public:
    enum { IDD = IDD_ABOUT };

    explicit AboutDlgImpl(const AboutDlg::Opener& open) : open_(open) {}

    FW_BEGIN_MSG_MAP(AboutDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDOK, OnEnd)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnEnd)
        FW_NOTIFY_CODE_HANDLER(NM_CLICK, OnLinkClicked)
        FW_NOTIFY_CODE_HANDLER(NM_RETURN, OnLinkClicked)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        CenterWindow(GetParent());
        // The rectangle is in dialog units; MapDialogRect turns it into pixels for this dialog's
        // font, so the link keeps its place beside the icon at any font size.
        RECT area = kLinkArea;
        ::MapDialogRect(m_hWnd, &area);
        link_.Create(m_hWnd, area,
                     dialogs::FormatText(IDS_ABOUT_SUPPORT_LINK, {dialogs::LoadText(IDS_URL_SUPPORT)}));

        fw::CWindow version = GetDlgItem(IDC_ABOUT_VERSION);
        version.SetWindowText(dialogs::FormatText(IDS_ABOUT_VERSION, {kProductVersion}));
        // The bold font is a copy of the control's font with only the weight changed; when the
        // control has no font set or it cannot be read, the version keeps its normal weight.
        LOGFONTW description{};
        HFONT current = version.GetFont();
        if (current && ::GetObjectW(current, sizeof(description), &description)) {
            description.lfWeight = kBold;
            // boldFont_ owns the new font and keeps it alive while the control draws with it,
            // since a control does not free a font set on it with WM_SETFONT.
            boldFont_.Reset(::CreateFontIndirectW(&description));
            if (boldFont_) version.SetFont(boldFont_.Get());
        }
        GetDlgItem(IDC_ABOUT_COPYRIGHT).SetWindowText(dialogs::LoadText(IDS_ABOUT_COPYRIGHT));
        // The resource text gets "4" and "55" as its two arguments.
        GetDlgItem(IDC_ABOUT_ENGINE)
            .SetWindowText(dialogs::FormatText(IDS_ABOUT_ENGINE_VERSION,
                                               {std::to_wstring(kEngineMajor), std::to_wstring(kEngineMinor)}));
        return TRUE;
    }

    // OK and Cancel end the dialog with their own id, 1 or 2.
    LRESULT OnEnd(WORD, WORD id, HWND, BOOL&)
    {
        EndDialog(id);
        return 0;
    }

    // Only a link control's click carries a text; other notifications are left alone.
    LRESULT OnLinkClicked(int, NMHDR* header, BOOL& handled)
    {
        const wchar_t* text = LinkClickText(header);
        if (!text) {
            handled = FALSE;
            return 0;
        }
        // An empty opener leaves the click without effect.
        if (open_) open_(text);
        return 0;
    }

    DialogOpenGuard guard_;
    LinkControl link_;
    AboutDlg::Opener open_;
    handles::Font boldFont_;
};

AboutDlg::AboutDlg(const Opener& open) : impl_(new AboutDlgImpl(open)) {}

AboutDlg::~AboutDlg() = default;

INT_PTR AboutDlg::DoModal(HWND owner, LPARAM initParam)
{
    return impl_->DoModal(owner, initParam);
}
