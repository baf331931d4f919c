// The viewer window from the resource library, driven from a second thread: its title and
// first page, paging by keys and wheel, the scroll bar of a short file, its smallest size, and
// the type of file it records in the settings file.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "dialogs/viewer/InternalViewerDlg.h"
#include "foundation/ResourceStrings.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "ViewerTestSupport.h"

using dialogtest::Watcher;
using viewertest::NumberedLines;

namespace {

struct ViewerParts {
    HWND pane = nullptr;
    HWND scrollBar = nullptr;
};

// Callback for EnumChildWindows. It returns TRUE so enumeration goes on through every descendant,
// which means a later window of the same class replaces an earlier one in the struct.
BOOL CALLBACK CollectPart(HWND window, LPARAM context)
{
    auto* parts = reinterpret_cast<ViewerParts*>(context);
    const std::wstring name = dialogtest::ClassName(window);
    if (name == L"RavoViewerPane") parts->pane = window;
    if (name == L"ScrollBar") parts->scrollBar = window;
    return TRUE;
}

// Fills a fresh ViewerParts from the dialog's children. A field stays null when no child of that
// class is found.
ViewerParts PartsOf(HWND dialog)
{
    ViewerParts parts;
    ::EnumChildWindows(dialog, &CollectPart, reinterpret_cast<LPARAM>(&parts));
    return parts;
}

// Predicate passed to WaitForDialog: a dialog counts as the viewer once it owns a pane child.
bool IsViewer(HWND dialog) { return PartsOf(dialog).pane != nullptr; }

// Waits on the watcher's thread until the pane's text begins with the prefix.
bool WaitForPage(Watcher& w, HWND pane, const std::wstring& prefix)
{
    const DWORD start = ::GetTickCount();
    // compare(0, n, prefix) is zero only when the text starts with the prefix, so a text shorter
    // than the prefix keeps the loop waiting.
    while (dialogtest::WindowText(pane).compare(0, prefix.size(), prefix) != 0) {
        // The unsigned DWORD subtraction gives the elapsed time even if GetTickCount wraps between
        // samples.
        if (::GetTickCount() - start > 20000) {
            w.Fail("the page never began with " + testsupport::Utf8(prefix) + ", it shows " +
                   testsupport::Utf8(dialogtest::WindowText(pane).substr(0, 40)));
            return false;
        }
        ::Sleep(10);
    }
    return true;
}

// Waits on the watcher's thread until the scroll bar counts the rows: the index has reached
// them, and the keys move by them.
bool WaitForRowCount(Watcher& w, HWND scrollBar, int rows)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        SCROLLINFO info{sizeof(info), SIF_RANGE};
        // A range of 0..rows-1 means rows lines, so for a 1000-line file the test waits for nMax
        // == 999.
        if (::GetScrollInfo(scrollBar, SB_CTL, &info) && info.nMax == rows - 1) return true;
        if (::GetTickCount() - start > 20000) {
            w.Fail("the scroll bar never counted " + std::to_string(rows) + " rows");
            return false;
        }
        ::Sleep(10);
    }
}

class ViewerWindow : public ::testing::Test {
protected:
    void SetUp() override { viewertest::UseLexornAndTimers(); }
    viewertest::SettingsInFolder settings;
    testsupport::TempDir dir;
};

} // namespace

TEST_F(ViewerWindow, ShowsTheFirstPageUnderItsTitleAndPagesWithKeysAndWheel)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"server.LOG", NumberedLines(1000)));
    std::wstring title;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsViewer);
        if (!dialog) return;
        title = dialogtest::WindowText(dialog);
        const ViewerParts parts = PartsOf(dialog);
        if (!WaitForPage(w, parts.pane, L" line 0\r\n")) return;
        if (!WaitForRowCount(w, parts.scrollBar, 1000)) return;
        // Page Down, on release, shows the next page: its first row follows the last one shown.
        const std::wstring first = dialogtest::WindowText(parts.pane);
        size_t rows = 0;
        for (size_t at = first.find(L"\r\n"); at != std::wstring::npos; at = first.find(L"\r\n", at + 2)) ++rows;
        ::PostMessageW(parts.pane, WM_KEYUP, VK_NEXT, 0xC0000001);
        if (!WaitForPage(w, parts.pane, L" line " + std::to_wstring(rows) + L"\r\n")) return;
        ::PostMessageW(parts.pane, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
        if (!WaitForPage(w, parts.pane, L" line " + std::to_wstring(rows + 1) + L"\r\n")) return;
        ::PostMessageW(parts.pane, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
        ::PostMessageW(parts.pane, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
        // Two notches back up move two rows: rows+1-2 gives rows-1.
        if (!WaitForPage(w, parts.pane, L" line " + std::to_wstring(rows - 1) + L"\r\n")) return;
        ::PostMessageW(parts.pane, WM_KEYUP, VK_END, 0xC0000001);
        if (!WaitForPage(w, parts.pane, L" line " + std::to_wstring(1000 - rows) + L"\r\n")) return;
        ::PostMessageW(parts.pane, WM_KEYUP, VK_HOME, 0xC0000001);
        if (!WaitForPage(w, parts.pane, L" line 0\r\n")) return;
        if (!::IsWindowEnabled(parts.scrollBar)) w.Fail("the scroll bar of a long file is disabled");
        w.Command(dialog, IDCANCEL);   // Escape and the close box
    });
    // Starts at -1 so that a DoModal that never returns a value fails against IDCANCEL.
    INT_PTR code = -1;
    {
        // The viewer lives in its own scope, so it is destroyed before the watcher is finished and
        // the settings are read.
        InternalViewerDlg viewer(dir / L"server.LOG", L"server.LOG");
        code = viewer.DoModal(nullptr);
    }
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(IDCANCEL, code);
    EXPECT_EQ(LoadResourceString(IDS_VIEWER_TITLE_PREFIX) + L"server.LOG", title);
    // The extension is looked up in lower case: "server.LOG" is expected under "log", with 0 for a
    // text file.
    EXPECT_EQ(0, GetSettingManager()->GetViewer().extStatic.Get()[L"log"]);
}

TEST_F(ViewerWindow, AFileHoldingANulStoresOneForItsExtensionInTheSettingsFile)
{
    // The literal holds 15 characters plus its terminator. Passing 16 keeps the embedded zero
    // bytes that a plain char* constructor would cut off.
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"picture.Dat", std::string("GIF89a\0\0\x01\r\nmore", 16)));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"notes", "plain words\r\n"));
    // Each file gets its own watcher and its own modal viewer, one after the other.
    for (const wchar_t* name : {L"picture.Dat", L"notes"}) {
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialog(IsViewer);
            if (!dialog) return;
            const ViewerParts parts = PartsOf(dialog);
            // Waits for each file's own first word before closing it.
            if (!WaitForPage(w, parts.pane, name == std::wstring(L"notes") ? L" plain" : L" GIF89a")) return;
            w.Command(dialog, IDCANCEL);
        });
        {
            InternalViewerDlg viewer(dir / name, name);
            viewer.DoModal(nullptr);
        }
        EXPECT_EQ("", watcher.Finish());
    }
    // What the settings file holds, read by a manager of its own.
    SettingManager reread;
    // A separate manager loads the file from disk, so the checks see what was written there and
    // not the running manager's memory.
    reread.Load(settings.Path());
    const std::map<std::wstring, int> kinds = reread.GetViewer().extStatic.Get();
    // "picture.Dat" is expected under the lower-case key "dat" with 1, because the file holds a
    // NUL.
    ASSERT_EQ(1u, kinds.count(L"dat"));
    EXPECT_EQ(1, kinds.at(L"dat"));
    ASSERT_EQ(1u, kinds.count(L""));   // a name without a dot
    EXPECT_EQ(0, kinds.at(L""));
}

TEST_F(ViewerWindow, AShortFileShowsWhollyWithoutAScrollBarToUse)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"short.txt", NumberedLines(3)));
    bool disabled = false;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsViewer);
        if (!dialog) return;
        const ViewerParts parts = PartsOf(dialog);
        if (!WaitForPage(w, parts.pane, L" line 0\r\n line 1\r\n line 2\r\n")) return;
        const DWORD start = ::GetTickCount();
        while (::IsWindowEnabled(parts.scrollBar) && ::GetTickCount() - start < 10000) ::Sleep(10);
        disabled = !::IsWindowEnabled(parts.scrollBar);
        w.Command(dialog, IDCANCEL);
    });
    {
        InternalViewerDlg viewer(dir / L"short.txt", L"short.txt");
        viewer.DoModal(nullptr);
    }
    EXPECT_EQ("", watcher.Finish());
    EXPECT_TRUE(disabled);
}

TEST_F(ViewerWindow, CannotBeMadeTooSmallForAFewRowsOfText)
{
    // The first line is 5000 'w' characters long, followed by 50 numbered lines, so the top of the
    // file is far wider than any window.
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"wide.txt", std::string(5000, 'w') + "\r\n" + NumberedLines(50)));
    RECT shrunk{};
    std::wstring page;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsViewer);
        if (!dialog) return;
        const ViewerParts parts = PartsOf(dialog);
        if (!WaitForPage(w, parts.pane, L" www")) return;
        ::SetWindowPos(dialog, nullptr, 0, 0, 3, 3, SWP_NOMOVE | SWP_NOZORDER);
        ::GetWindowRect(dialog, &shrunk);
        ::PostMessageW(parts.pane, WM_KEYUP, VK_DOWN, 0xC0000001);
        ::SendMessageW(dialog, WM_NULL, 0, 0);   // the key has been handled
        // After one Down row the page is still expected to begin with the run of w's from the
        // first line.
        page = dialogtest::WindowText(parts.pane);
        w.Command(dialog, IDCANCEL);
    });
    {
        InternalViewerDlg viewer(dir / L"wide.txt", L"wide.txt");
        viewer.DoModal(nullptr);
    }
    EXPECT_EQ("", watcher.Finish());
    // SetWindowPos asked for 3 by 3 pixels, but the window must stay wider than 64 and taller than
    // 32.
    EXPECT_GT(shrunk.right - shrunk.left, 16 * 4);
    EXPECT_GT(shrunk.bottom - shrunk.top, 4 * 8);
    EXPECT_EQ(L" w", page.substr(0, 2));
}

TEST_F(ViewerWindow, AFileThatCannotBeOpenedShowsNoWindow)
{
    // The constructor throws when the file cannot be opened, so DoModal is never reached and no
    // window appears. The message is the system's text for a missing file.
    try {
        InternalViewerDlg viewer(dir / L"gone.txt", L"gone.txt");
        FAIL() << "a viewer over a missing file";
    } catch (const std::exception& error) {
        EXPECT_STREQ("The system cannot find the file specified.", error.what());
    }
}
