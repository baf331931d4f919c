// The test result dialog from the real resource library: the summary, one line per item in
// name order with the text of its code, the closing count, the colours, and the resizing.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "dialogs/CheckArchiveDlgHolder.h"
#include "dialogs/DialogServices.h"
#include "dialogs/DialogTexts.h"
#include "foundation/MainWindowProvider.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"

#include <richedit.h>

#include <sstream>
#include <vector>

using dialogtest::Watcher;

namespace {

// A dialog counts as the result dialog only when it has a child with the results text id, so the
// watcher can tell it apart from any other dialog of the thread.
bool IsResultDialog(HWND dialog) { return ::GetDlgItem(dialog, IDC_TEST_RESULTS_TEXT) != nullptr; }

// Splits at both CR and LF and drops the empty pieces, so "a\r\n\r\nb" gives {"a", "b"}. Blank
// lines and the control's style of line break therefore never reach a comparison.
std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::wstring line;
    for (wchar_t c : text) {
        if (c == L'\r' || c == L'\n') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Removes only trailing CR and LF, not spaces, so that a resource string ending in a line break
// compares equal to a line that Lines split out.
std::wstring Trimmed(std::wstring text)
{
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

// What the script saw of the dialog before pressing OK. The colours and heights have one entry per
// non-empty line, in the same order as the lines, so index i of each vector refers to the same
// line.
struct Shown {
    std::vector<std::wstring> lines;
    std::vector<COLORREF> colors;   // of each line's first character
    std::vector<LONG> heights;
    // Set from the script thread while the result dialog is up; the tests then check that the flag
    // is false again once the dialog has ended.
    bool flagWhileOpen = false;
};

// Runs the holder on this thread while the script, on the watcher's thread, waits for the result
// dialog, reads it and presses OK. Finish joins the script before the inner scope ends, so shown
// is complete when the holder is destroyed.
Shown ShowResults(const TestResults& results, const std::wstring& path, bool noError, unsigned errors)
{
    Shown shown;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsResultDialog);
        if (!dialog) return;
        shown.flagWhileOpen = IsDialogOpen();
        HWND edit = ::GetDlgItem(dialog, IDC_TEST_RESULTS_TEXT);
        std::wstring text = dialogtest::WindowText(edit);
        shown.lines = Lines(text);
        // The colour of each line's first character.
        LONG position = 0;
        // Positions are counted in this copy, with every LF removed. For "ab\r\ncd" the second
        // line then starts at position 3, not 4.
        std::wstring normalized;
        for (wchar_t c : text) if (c != L'\n') normalized += c;   // the control counts "\r" only
        // Runs one step past the end so that the last line, which has no CR after it, is closed
        // too. Either a CR or the end closes the line that started at position.
        for (size_t i = 0; i <= normalized.size(); ++i) {
            if (i == normalized.size() || normalized[i] == L'\r') {
                // A line with no characters is skipped, so colours stay in step with Lines, which
                // drops empty lines too. For "ab\r\rcd", i=2 closes "ab" from position 0, and at
                // i=3 position is also 3, so nothing is recorded.
                if (static_cast<LONG>(i) > position) {
                    // Selects only the first character, so EM_GETCHARFORMAT reports that
                    // character's format and not a mixed format over the whole line.
                    CHARRANGE range{position, position + 1};
                    ::SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
                    CHARFORMATW format{};
                    format.cbSize = sizeof(format);
                    ::SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
                    shown.colors.push_back(format.crTextColor);
                    shown.heights.push_back(format.yHeight);
                }
                position = static_cast<LONG>(i) + 1;
            }
        }
        // Click posts the press and returns; the dialog ends on the test thread, where Run is
        // waiting.
        w.Click(dialog, IDOK);
    });
    {
        CheckArchiveDlgHolder holder(results, path, noError, errors);
        holder.Run();
        // An empty string means the dialog appeared and every step of the script worked.
        EXPECT_EQ(watcher.Finish(), "");
    }
    return shown;
}

// Caption, one space, the name, three spaces, then the code's text without its trailing line
// breaks. A textId of 0 leaves the text part empty.
std::wstring ItemLine(const std::wstring& name, int textId)
{
    return dialogs::LoadText(IDS_TEST_RESULTS_CAPTION) + L" " + name + L"   " +
           (textId ? Trimmed(dialogs::LoadText(textId)) : std::wstring());
}

TEST(CheckArchiveDlg, ListsEveryItemByNameWithTheTextOfItsCode)
{
    // The items are given out of name order and the expected lines are sorted by name, so the test
    // also checks that the dialog sorts them. Code 9 has no text of its own.
    TestResults results{{L"b\\second.txt", 1}, {L"a.txt", 0}, {L"c.bin", 3}, {L"d.bin", 4},
                        {L"e.bin", 2},          {L"f.bin", 9}};
    // noError false with 4 errors selects the header for several errors and a footer that carries
    // the count 4 and the path.
    Shown shown = ShowResults(results, L"C:\\x\\test.7z", false, 4);
    std::vector<std::wstring> expected{
        Trimmed(dialogs::LoadText(IDS_TEST_ERRORS_HEADER)),
        ItemLine(L"a.txt", IDS_TEST_ITEM_OK),
        ItemLine(L"b\\second.txt", IDS_TEST_ITEM_CRC_ERROR),
        ItemLine(L"c.bin", IDS_TEST_ITEM_DATA_ERROR),
        ItemLine(L"d.bin", IDS_TEST_ITEM_UNSUPPORTED),
        ItemLine(L"e.bin", IDS_TEST_ITEM_NO_PASSWORD),
        // A code without a text still gets a line of its own.
        Trimmed(ItemLine(L"f.bin", 0)),
        dialogs::FormatText(IDS_TEST_ERRORS_FOOTER, {L"4", L"C:\\x\\test.7z"}),
    };
    // Trailing blanks of the line without a code text do not count.
    for (auto& line : shown.lines) while (!line.empty() && line.back() == L' ') line.pop_back();
    for (auto& line : expected) while (!line.empty() && line.back() == L' ') line.pop_back();
    EXPECT_EQ(shown.lines, expected);
    EXPECT_TRUE(shown.flagWhileOpen);
    EXPECT_FALSE(IsDialogOpen());

    // There is one colour per non-empty line, from the header through the footer.
    ASSERT_EQ(shown.colors.size(), expected.size());
    EXPECT_EQ(shown.colors[0], RGB(255, 0, 0));
    // yHeight is measured in twips, so 220 is 11 points for the header and 170 is 8.5 points for
    // the lines below it.
    EXPECT_EQ(shown.heights[0], 220);
    EXPECT_NE(shown.colors[1], RGB(255, 0, 0));   // code 0 keeps the text before it
    // From index 2 on, every item with a non-zero code, and also the footer, must be red at the
    // smaller size.
    for (size_t i = 2; i < expected.size(); ++i) {
        EXPECT_EQ(shown.colors[i], RGB(255, 0, 0)) << i;
        EXPECT_EQ(shown.heights[i], 170) << i;
    }
}

TEST(CheckArchiveDlg, SummaryAndFooterFollowTheErrorCount)
{
    struct Case {
        bool noError;
        unsigned errors;
        std::wstring header;
        std::wstring footer;   // empty: none
    };
    const std::wstring path = L"C:\\archives\\one.zip";
    const Case cases[] = {
        {true, 0, dialogs::FormatText(IDS_TEST_NO_ERRORS_IN, {path}), L""},
        {false, 1, Trimmed(dialogs::LoadText(IDS_TEST_ONE_ERROR_HEADER)),
         dialogs::FormatText(IDS_TEST_ONE_ERROR_FOOTER, {L"1", path})},
        {false, 2, Trimmed(dialogs::LoadText(IDS_TEST_ERRORS_HEADER)),
         dialogs::FormatText(IDS_TEST_ERRORS_FOOTER, {L"2", path})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errors);
        // A code-2 report may stand under a clean summary.
        Shown shown = ShowResults({{L"x.txt", c.noError ? 2 : 1}}, path, c.noError, c.errors);
        ASSERT_FALSE(shown.lines.empty());
        EXPECT_EQ(shown.lines.front(), c.header);
        // A clean summary is black and any error summary is red.
        EXPECT_EQ(shown.colors.front(), c.noError ? RGB(0, 0, 0) : RGB(255, 0, 0));
        // Without a footer, only the header and the single item line remain, which makes 2 lines.
        if (c.footer.empty()) {
            EXPECT_EQ(shown.lines.size(), 2u);
        } else {
            ASSERT_EQ(shown.lines.size(), 3u);
            EXPECT_EQ(shown.lines.back(), c.footer);
        }
    }
}

TEST(CheckArchiveDlg, GrowsWithTheWindowAndCannotBeMadeSmallerThanItOpened)
{
    RECT start{}, editStart{}, okStart{}, grown{}, editGrown{}, okGrown{}, shrunk{};
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsResultDialog);
        if (!dialog) return;
        HWND edit = ::GetDlgItem(dialog, IDC_TEST_RESULTS_TEXT), ok = ::GetDlgItem(dialog, IDOK);
        ::GetWindowRect(dialog, &start);
        editStart = dialogtest::ClientRectOf(dialog, edit);
        okStart = dialogtest::ClientRectOf(dialog, ok);
        ::SetWindowPos(dialog, nullptr, 0, 0, start.right - start.left + 100, start.bottom - start.top + 60,
                       SWP_NOMOVE | SWP_NOZORDER);
        ::GetWindowRect(dialog, &grown);
        editGrown = dialogtest::ClientRectOf(dialog, edit);
        okGrown = dialogtest::ClientRectOf(dialog, ok);
        MINMAXINFO limits{};
        ::SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        shrunk = RECT{0, 0, limits.ptMinTrackSize.x, limits.ptMinTrackSize.y};
        w.Click(dialog, IDOK);
    });
    CheckArchiveDlgHolder holder({{L"a", 0}}, L"a.7z", true, 0);
    holder.Run();
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_EQ(grown.right - grown.left, start.right - start.left + 100);
    EXPECT_EQ(editGrown.right - editGrown.left, editStart.right - editStart.left + 100);
    EXPECT_EQ(editGrown.bottom - editGrown.top, editStart.bottom - editStart.top + 60);
    // The OK button moves down by the 60 pixels of added height but keeps its left edge, while the
    // edit control takes both the added width and the added height.
    EXPECT_EQ(okGrown.top, okStart.top + 60);
    EXPECT_EQ(okGrown.left, okStart.left);
    EXPECT_EQ(shrunk.right, start.right - start.left);
    EXPECT_EQ(shrunk.bottom, start.bottom - start.top);
}

} // namespace

namespace {

// The test's lock of the main window lies with the operation that shows the results.
TEST(CheckArchiveDlg, RunsOverTheMainWindow)
{
    // A visible popup window is marked as the main window so the dialog can take it as its owner.
    HWND main = ::CreateWindowExW(0, L"STATIC", L"main", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    MarkAsMainWindow(main);
    HWND owner = nullptr;
    {
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialog(IsResultDialog);
            if (!dialog) return;
            // The owner is read while the dialog still exists, because it can no longer be queried
            // once OK has ended the dialog.
            owner = ::GetWindow(dialog, GW_OWNER);
            w.Click(dialog, IDOK);
        });
        CheckArchiveDlgHolder holder({{L"a", 0}}, L"a.7z", true, 0);
        holder.Run();
        EXPECT_EQ(watcher.Finish(), "");
    }
    // The mark is cleared before the window is destroyed, so the mark never refers to a destroyed
    // window.
    ClearMainWindowMark(main);
    ::DestroyWindow(main);
    EXPECT_EQ(owner, main);
}

} // namespace
