/*
 * Shows an archive test's outcome in a rich-edit control: OnInitDialog writes a header, one line
 * per result and, after errors, a footer, colouring each part as it is appended. RichText wraps
 * the control's messages: a part's start is taken with End before Append, and FormatFrom then sets
 * size and colour from that start to the new end, so only the part just added changes. The resizer
 * lets the text grow with the window and keeps OK at the bottom. Run loads the rich-edit library
 * before the modal loop starts.
 */
#include "CheckArchiveDlgHolder.h"

#include "DialogResizer.h"
#include "DialogServices.h"
#include "DialogTexts.h"
#include "framework/DialogImpl.h"
#include "Handles.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"

#include <richedit.h>

namespace {

constexpr LONG kHeaderHeight = 220;   // twips
constexpr LONG kLineHeight = 170;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The rich-edit control's window class lives in its own library.
void LoadRichEdit()
{
    // The static handle loads the library on the first call only and keeps it loaded until the
    // program ends.
    static handles::ModuleHandle library(::LoadLibraryW(L"riched20.dll"));
}

// Maps an item's result code to its text; codes outside 0 to 4 give 0, which means no text.
int ResultTextId(int code)
{
    switch (code) {
    case 0: return IDS_TEST_ITEM_OK;
    case 1: return IDS_TEST_ITEM_CRC_ERROR;
    case 2: return IDS_TEST_ITEM_NO_PASSWORD;
    case 3: return IDS_TEST_ITEM_DATA_ERROR;
    case 4: return IDS_TEST_ITEM_UNSUPPORTED;
    default: return 0;
    }
}

class RichText {
public:
    explicit RichText(HWND control) : control_(control) {}

    LONG End() const
    {
        GETTEXTLENGTHEX query{GTL_DEFAULT, 1200};
        return static_cast<LONG>(::SendMessageW(control_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query), 0));
    }

    // Puts an empty selection at the end of the text and replaces it, which inserts the text
    // there.
    void Append(const std::wstring& text)
    {
        auto length = static_cast<LONG>(::GetWindowTextLengthW(control_));
        CHARRANGE end{length, length};
        ::SendMessageW(control_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
        ::SendMessageW(control_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    }

    // yHeight is in twips, so 220 gives 11-point and 170 gives 8.5-point text.
    void FormatFrom(LONG start, LONG height, COLORREF color)
    {
        CHARRANGE range{start, End()};
        ::SendMessageW(control_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMATW format{};
        format.cbSize = sizeof(format);
        format.dwMask = CFM_SIZE | CFM_COLOR;
        format.dwEffects = 0;
        format.yHeight = height;
        format.crTextColor = color;
        ::SendMessageW(control_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    }

private:
    HWND control_;
};

} // namespace

class CheckArchiveDlgImpl : public fw::CDialogImpl<CheckArchiveDlgImpl> {
public:
    enum { IDD = IDD_TEST_RESULTS };

    CheckArchiveDlgImpl(const TestResults& results, const std::wstring& archivePath, bool noError,
                        unsigned errorCount)
        : results_(results), archivePath_(archivePath), noError_(noError), errorCount_(errorCount)
    {
    }

    FW_BEGIN_MSG_MAP(CheckArchiveDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_MESSAGE_HANDLER(WM_SIZE, OnSize)
        FW_MESSAGE_HANDLER(WM_GETMINMAXINFO, OnGetMinMaxInfo)
        FW_COMMAND_ID_HANDLER(IDOK, OnEnd)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnEnd)
    FW_END_MSG_MAP()

private:
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        resizer_.Init(m_hWnd, {{IDC_TEST_RESULTS_TEXT, dialogs::DialogResizer::SizeX | dialogs::DialogResizer::SizeY},
                               {IDOK, dialogs::DialogResizer::MoveY}});
        HWND active = ::GetActiveWindow();
        // Centres on the window active at that moment when it is another window, else on the
        // parent.
        CenterWindow(active && active != m_hWnd ? active : GetParent().m_hWnd);
        RichText text(GetDlgItem(IDC_TEST_RESULTS_TEXT));

        std::wstring header;
        if (noError_)
            header = dialogs::FormatText(IDS_TEST_NO_ERRORS_IN, {archivePath_});
        else
            header = dialogs::LoadText(errorCount_ <= 1 ? IDS_TEST_ONE_ERROR_HEADER : IDS_TEST_ERRORS_HEADER);
        text.Append(header + L"\n");
        // The header was appended first, so the range from 0 to the end covers just it: black when
        // there was no error, red otherwise.
        text.FormatFrom(0, kHeaderHeight, noError_ ? kBlack : kRed);

        const std::wstring testing = dialogs::LoadText(IDS_TEST_RESULTS_CAPTION);
        for (const auto& result : results_) {
            int textId = ResultTextId(result.second);
            // For an item "a.txt" with code 1 the line is the caption, a space, "a.txt", three
            // spaces and the CRC text; with code 7 it ends after the three spaces.
            std::wstring line = testing + L" " + result.first + L"   " + (textId ? dialogs::LoadText(textId) : std::wstring());
            // Every item stands on a line of its own, also when its code has no text.
            if (line.back() != L'\n') line += L'\n';
            LONG start = text.End();
            text.Append(line);
            // Only items with a nonzero code are reformatted, in red at kLineHeight; items with
            // code 0 keep the control's default format.
            if (result.second != 0) text.FormatFrom(start, kLineHeight, kRed);
        }

        if (!noError_) {
            std::wstring footer = dialogs::FormatText(
                errorCount_ <= 1 ? IDS_TEST_ONE_ERROR_FOOTER : IDS_TEST_ERRORS_FOOTER,
                {std::to_wstring(errorCount_), archivePath_});
            LONG start = text.End();
            text.Append(footer);
            text.FormatFrom(start, kLineHeight, kRed);
        }
        return TRUE;
    }

    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&)
    {
        resizer_.Layout();
        return 0;
    }

    LRESULT OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        resizer_.LimitTrackSize(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    }

    LRESULT OnEnd(WORD, WORD id, HWND, BOOL&)
    {
        EndDialog(id);
        return 0;
    }

    dialogs::DialogResizer resizer_;
    TestResults results_;
    std::wstring archivePath_;
    bool noError_;
    unsigned errorCount_;
    DialogOpenGuard guard_;
};

CheckArchiveDlgHolder::CheckArchiveDlgHolder(const TestResults& results, const std::wstring& archivePath,
                                             bool noError, unsigned errorCount)
    : impl_(new CheckArchiveDlgImpl(results, archivePath, noError, errorCount))
{
}

CheckArchiveDlgHolder::~CheckArchiveDlgHolder() = default;

void CheckArchiveDlgHolder::Run()
{
    LoadRichEdit();
    // Must come before DoModal: the template's text control needs the rich-edit window class when
    // the dialog is created.
    impl_->DoModal(dialogs::GetMainWindowHandle());
}
