// The update-available dialog (template IDD_UPDATE) pressed from a second thread while this
// thread runs it, with the addresses it opens going to a recorder: its check box only for
// automatic checks, its buttons' answers, the download address opened once after the dialog
// closed, the link opening the what's-new address with the dialog as owner of what the shell may
// say, and only web addresses ever opened.
#include "DialogDriver.h"
#include "dialogs/LinkControl.h"
#include "dialogs/update/UpdateDlg.h"
#include "foundation/ResourceStrings.h"
#include "resource.h"
#include "TestSupport.h"
#include "update/WebAddress.h"

#include "framework/Module.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <objbase.h>

#include <string>
#include <thread>
#include <vector>

using dialogtest::Watcher;

namespace {

// An http install address and an https what's-new address, so both schemes pass through the
// dialog.
const wchar_t kInstall[] = L"http://127.0.0.1/ravo/setup";
const wchar_t kWhatsNew[] = L"https://127.0.0.1/ravo/new";

// Whether the calling thread has COM, leaving it as it was.
bool ThreadHasCom()
{
    const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(result)) ::CoUninitialize();
    return result == S_FALSE || result == RPC_E_CHANGED_MODE;
}

// Returns the first top-level window of the calling thread that has a download button, or null.
// Called from the opener, which runs on the dialog's thread, it tells whether the dialog still
// exists.
HWND OpenUpdateDialog()
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            // Returning TRUE goes on to the next window; FALSE stops the enumeration at the first
            // match.
            if (!::GetDlgItem(window, IDC_UPDATE_DOWNLOAD)) return TRUE;
            *reinterpret_cast<HWND*>(param) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Puts the cursor on the point and waits until the display has it there: the link asks where
// the cursor is when the button is released.
bool MoveCursorTo(POINT point)
{
    ::SetCursorPos(point.x, point.y);
    // Polls every 10 ms and gives up after 5 seconds.
    const DWORD start = ::GetTickCount();
    POINT now{};
    while (::GetCursorPos(&now) && (now.x != point.x || now.y != point.y)) {
        if (::GetTickCount() - start > 5000) return false;
        ::Sleep(10);
    }
    return true;
}

// Where the dialog's addresses go instead of the browser.
struct OpenedAddress {
    std::wstring address;
    HWND owner;        // of what the shell says of a failure
    // Taken at the moment of opening: true when an update dialog still existed on the opening
    // thread.
    bool dialogOpen;   // the update dialog still existed
    bool com;          // the opening thread had COM
    // The window that had the focus when the address was opened.
    HWND focus;        // the focus at the time
};

class UpdateDialogTest : public ::testing::Test {
protected:
    // The opener records the call in place of a browser; opened_ is only touched when an address
    // is opened, after construction.
    UpdateDlg dialog_{[this](HWND owner, const std::wstring& address) {
        opened_.push_back({address, owner, OpenUpdateDialog() != nullptr, ThreadHasCom(), ::GetFocus()});
    }};
    std::vector<OpenedAddress> opened_;
};

// Only http and https with a host count, the scheme in any case. Leading blanks, blanks or line
// breaks inside, backslashes after the scheme, file and share paths and other schemes all fail.
TEST(WebAddress, OnlyHttpAndHttpsAddressesAreWebAddresses)
{
    struct Case {
        const wchar_t* text;
        bool web;
    };
    const Case cases[] = {
        {L"http://www.ravo.example/download", true},
        {L"HTTPS://www.ravo.example/new?v=2", true},
        {L"Http://127.0.0.1:8080/", true},
        {L"file:///C:/windows/notepad.exe", false},
        {L"C:\\windows\\notepad.exe", false},
        {L"\\\\server\\share\\setup.exe", false},
        {L"notepad.exe", false},
        {L"javascript:alert(1)", false},
        {L"http:\\\\server\\share\\setup.exe", false},
        {L"httpx://host/", false},
        {L"http://", false},
        {L"", false},
        {L" http://www.ravo.example/", false},
        {L"http://www.ravo.example/a b", false},
        {L"http://www.ravo.example/\r\nx", false},
    };
    // Utf8 turns the wide text into something gtest can print beside a failure.
    for (const Case& c : cases) EXPECT_EQ(c.web, IsWebAddress(c.text)) << testsupport::Utf8(c.text);
}

// A fresh thread starts without COM, so the test sees that OpenWebAddress brings COM for the
// opener and takes it away again, and that a non-web address never reaches the opener.
TEST(WebAddress, OpensOnAThreadWithComAndLeavesTheThreadAsItWas)
{
    std::vector<std::wstring> opened;
    bool comWhileOpening = false;
    bool comBefore = true, comAfter = true;
    std::thread fresh([&] {
        comBefore = ThreadHasCom();
        OpenWebAddress(nullptr, L"http://127.0.0.1/x", [&](HWND, const std::wstring& address) {
            opened.push_back(address);
            comWhileOpening = ThreadHasCom();
        });
        OpenWebAddress(nullptr, L"C:\\windows\\notepad.exe",
                       [&](HWND, const std::wstring& address) { opened.push_back(address); });
        comAfter = ThreadHasCom();
    });
    fresh.join();
    EXPECT_FALSE(comBefore);
    EXPECT_TRUE(comWhileOpening);
    EXPECT_FALSE(comAfter);
    EXPECT_EQ(std::vector<std::wstring>{L"http://127.0.0.1/x"}, opened);
}

TEST_F(UpdateDialogTest, ShowsTheCheckBoxOnlyForAnAutomaticCheck)
{
    for (bool automatic : {true, false}) {
        // Each value starts opposite to what is expected, so a watcher that never found the dialog
        // fails the checks below instead of passing them.
        bool boxShown = !automatic, boxChecked = true;
        std::wstring message, linkMarkup;
        bool linkInside = false;
        // The watcher runs on its own thread, reads the dialog while Show blocks this thread, then
        // cancels it.
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialogWithControl(IDC_UPDATE_DOWNLOAD);
            if (!dialog) return;
            HWND box = ::GetDlgItem(dialog, IDC_UPDATE_DONT_SHOW_AGAIN);
            boxShown = ::IsWindowVisible(box) != FALSE;
            boxChecked = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
            message = dialogtest::WindowText(::GetDlgItem(dialog, IDC_UPDATE_MESSAGE));
            HWND link = ::FindWindowExW(dialog, nullptr, kLinkControlClassName, nullptr);
            if (link) {
                linkMarkup = dialogtest::WindowText(link);
                RECT client{}, area = dialogtest::ClientRectOf(dialog, link);
                ::GetClientRect(dialog, &client);
                // The link must be visible, with its right and bottom edges within the dialog's
                // client area.
                linkInside = ::IsWindowVisible(link) && area.right <= client.right && area.bottom <= client.bottom;
            }
            w.Click(dialog, IDCANCEL);
        });
        dialog_.Show(kInstall, kWhatsNew, automatic);
        // Finish returns the watcher's failure text, empty when it ran through.
        ASSERT_EQ("", watcher.Finish());
        EXPECT_EQ(automatic, boxShown);
        EXPECT_FALSE(boxChecked);
        EXPECT_EQ(LoadResourceString(IDS_ASK_DOWNLOAD_NEWER), message);
        EXPECT_EQ(LoadResourceString(IDS_WHATS_NEW), linkMarkup);
        EXPECT_TRUE(linkInside) << "the link lies inside the dialog";
        // Cancel gives neither answer, with or without the check box.
        EXPECT_FALSE(dialog_.IsDontShowAgain());
        EXPECT_FALSE(dialog_.IsPostponed());
    }
    // Neither run opened an address, as no download button and no link was pressed.
    EXPECT_TRUE(opened_.empty());
}

TEST_F(UpdateDialogTest, AnswersAsItsButtonsAndOpensTheDownloadOnceItHasClosed)
{
    struct Case {
        const char* what;
        bool automatic;
        bool check;
        // With 0 the watcher posts SC_CLOSE, as the title bar's close button does.
        int button;   // 0: closed by its title bar
        const wchar_t* installUrl;
        bool dontShowAgain;
        bool postponed;
        bool opened;
    };
    // Later with the box ticked gives both answers; cancel and close keep the box but do not
    // postpone. Only Download opens anything, and only a web address.
    const Case cases[] = {
        {"later, with the box", true, true, IDC_UPDATE_LATER, kInstall, true, true, false},
        {"cancel, with the box", true, true, IDCANCEL, kInstall, true, false, false},
        {"closed, with the box", true, true, 0, kInstall, true, false, false},
        {"download", true, false, IDC_UPDATE_DOWNLOAD, kInstall, false, false, true},
        {"download of a manual check", false, false, IDC_UPDATE_DOWNLOAD, kInstall, false, false, true},
        {"download of a file address", true, false, IDC_UPDATE_DOWNLOAD, L"file:///C:/windows/notepad.exe", false,
         false, false},
        {"download of a share", true, false, IDC_UPDATE_DOWNLOAD, L"\\\\server\\share\\setup.exe", false, false,
         false},
    };
    for (const Case& c : cases) {
        opened_.clear();
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialogWithControl(IDC_UPDATE_DOWNLOAD);
            if (!dialog) return;
            // BM_CLICK ticks the don't-show box before the button is pressed.
            if (c.check) ::SendMessageW(::GetDlgItem(dialog, IDC_UPDATE_DONT_SHOW_AGAIN), BM_CLICK, 0, 0);
            if (c.button) w.Click(dialog, c.button);
            else ::PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        });
        dialog_.Show(c.installUrl, kWhatsNew, c.automatic);
        ASSERT_EQ("", watcher.Finish()) << c.what;
        EXPECT_EQ(c.dontShowAgain, dialog_.IsDontShowAgain()) << c.what;
        EXPECT_EQ(c.postponed, dialog_.IsPostponed()) << c.what;
        ASSERT_EQ(c.opened ? 1u : 0u, opened_.size()) << c.what;
        if (!c.opened) continue;
        EXPECT_EQ(kInstall, opened_[0].address) << c.what;
        // The download address is opened after the dialog has closed, so no update dialog is found
        // and the owner is null.
        EXPECT_FALSE(opened_[0].dialogOpen) << c.what << ": opened after the dialog closed";
        EXPECT_EQ(nullptr, opened_[0].owner) << c.what << ": the dialog has gone";
        EXPECT_TRUE(opened_[0].com) << c.what;
    }
}

TEST_F(UpdateDialogTest, TheLinkOpensWhatIsNewAndMovesTheFocusToTheDownload)
{
    HWND download = nullptr;
    HWND shown = nullptr;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_UPDATE_DOWNLOAD);
        if (!dialog) return;
        shown = dialog;
        download = ::GetDlgItem(dialog, IDC_UPDATE_DOWNLOAD);
        HWND link = ::FindWindowExW(dialog, nullptr, kLinkControlClassName, nullptr);
        if (!link) return w.Fail("no link in the dialog");
        // A click on the link's text, with the cursor there.
        ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, IDCANCEL)), TRUE);
        // A point 3 pixels inside the link's client area, turned into screen coordinates for the
        // cursor.
        POINT point{3, 3};
        ::ClientToScreen(link, &point);
        if (!MoveCursorTo(point)) return w.Fail("the cursor did not move onto the link");
        ::PostMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        // Lets the dialog handle the click before the Enter is sent.
        w.Settle(dialog);
        // Enter on the link.
        ::SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(dialog, IDCANCEL)), TRUE);
        // Builds the NM_RETURN notification the link sends for Enter, with the text taken from its
        // markup, and sends it straight to the dialog.
        const std::wstring text = LinkTextOf(dialogtest::WindowText(link));
        LinkClickNotification enter{{link, 0, static_cast<UINT>(NM_RETURN)}, text.c_str()};
        ::SendMessageW(dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&enter));
        // Opening the what's-new address must leave the dialog open.
        if (!w.StillOpen(dialog)) return w.Fail("the link closed the dialog");
        w.Click(dialog, IDCANCEL);
    });
    dialog_.Show(kInstall, kWhatsNew, true);
    ASSERT_EQ("", watcher.Finish());
    // One opening for the click and one for the Enter.
    ASSERT_EQ(2u, opened_.size()) << "a click and Enter";
    for (const OpenedAddress& opened : opened_) {
        EXPECT_EQ(kWhatsNew, opened.address);
        EXPECT_TRUE(opened.dialogOpen);
        EXPECT_EQ(shown, opened.owner) << "what the shell says of a failure belongs to the dialog";
        EXPECT_EQ(download, opened.focus) << "the focus is on the download button";
    }
    // The link does not count as postponing.
    EXPECT_FALSE(dialog_.IsPostponed());
}

TEST_F(UpdateDialogTest, ADialogThatCannotBeMadeOpensNothingAndKeepsTheLastAnswer)
{
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_UPDATE_DOWNLOAD);
        if (!dialog) return;
        ::SendMessageW(::GetDlgItem(dialog, IDC_UPDATE_DONT_SHOW_AGAIN), BM_CLICK, 0, 0);
        w.Click(dialog, IDC_UPDATE_LATER);
    });
    dialog_.Show(kInstall, kWhatsNew, true);
    ASSERT_EQ("", watcher.Finish());
    // Later with the box ticked: both answers are true before the failing Show.
    ASSERT_TRUE(dialog_.IsPostponed());

    // The test program's own module holds no dialog template.
    const HINSTANCE resources = fw::GetModule().GetResourceInstance();
    fw::GetModule().SetResourceInstance(::GetModuleHandleW(nullptr));
    dialog_.Show(kInstall, kWhatsNew, true);
    fw::GetModule().SetResourceInstance(resources);
    // The failed Show resets the postponed answer but keeps the don't-show answer of the last
    // dialog shown.
    EXPECT_FALSE(dialog_.IsPostponed());
    EXPECT_TRUE(dialog_.IsDontShowAgain()) << "the answer of the last dialog shown";
    EXPECT_TRUE(opened_.empty());
}

} // namespace
