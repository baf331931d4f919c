// The main frame with a user interface built the way the application builds it: creation and
// its settings, layout and minimum size, the placement stored on close, accelerators routed to
// the menu bar, the cursor while locked, the rebar's context menu, the settings change, the
// focus check of temporary files, reflected notifications, the queues of dropped files and of
// the shell extension's hand-over, and the program's report of a failed handler.
#include <gtest/gtest.h>

#include "application/CommandManager.h"
#include "commands/CommandParams.h"
#include "commands/ECommand.h"
#include "foundation/MainWindowProvider.h"
#include "framework/HandlerErrors.h"
#include "framework/Reflection.h"
#include "integration/HandOverList.h"
#include "mainwindow/CommandMenu.h"
#include "mainwindow/CommandToolBarCtrl.h"
#include "mainwindow/GUIBuilder.h"
#include "mainwindow/IDropReactor.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/view/IAddingFilesHandler.h"
#include "mainwindow/WindowErrorReporter.h"
#include "MainWindowTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include <commctrl.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace mainwindowtest;

namespace {

// The program's command table for the frames of these tests.
CommandManager& Commands()
{
    // Created on first use and shared by every frame in every test. Its registrations persist from
    // test to test, so a test that binds a callback to locals must reset it.
    static CommandManager table;
    return table;
}

// Tests change these settings; TearDown puts the tool-bar view and the status bar back to their
// defaults.
Settings::View& View()
{
    return GetSettingManager()->GetView();
}

// The settings of this program live in a folder of its own.
class SettingsFolder : public ::testing::Environment {
public:
    // Runs once before the first test. Every run stores settings, including the placement saved on
    // close, in a new temporary folder.
    void SetUp() override { GetSettingManager()->Load(folder_.Path() + L"\\Settings.xml"); }
private:
    testsupport::TempDir folder_;
};
// Registration happens during static initialisation, before the tests run; gtest owns the
// environment and deletes it.
const auto* g_settings = ::testing::AddGlobalTestEnvironment(new SettingsFolder);

// Runs the thread's messages through the message loop's filters, as the program's loop does.
bool PumpThroughLoop(const std::function<bool()>& done, DWORD timeoutMs = 10000)
{
    // The timeout is measured from here; elapsed time is computed in unsigned arithmetic, which
    // also copes with GetTickCount wrapping around.
    DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Messages the loop's filters take, such as keys turned into accelerators, are not
            // dispatched a second time.
            if (!Loop().PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
            // The condition is checked after every message, so the pump stops as soon as it holds
            // and leaves later messages queued.
            if (done()) return true;
        }
        if (done()) return true;
        DWORD elapsed = ::GetTickCount() - start;
        // With a timeout of 0 the function drains the queue once and returns false; the
        // accelerator test uses this to just run what is pending.
        if (elapsed >= timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}

// What the application does in BuildUI, with plain windows for the view's parts.
class TestBuilder : public GUIBuilder {
public:
    // Counts calls, so tests can check that creation builds the interface once and closing takes
    // it down once.
    int builds = 0;
    int destroys = 0;
    // Read by Delete's enable callback each time the command arrives, including from the keyboard.
    bool deleteEnabled = true;
    // Records the menu-bar commands in the order they ran.
    std::vector<UINT> commands;
    std::unique_ptr<CommandMenu> menuBar;
    std::unique_ptr<CommandToolBarCtrl> toolBar;
    HWND frame = nullptr;
    HWND client = nullptr;
    HWND address = nullptr;

    void BuildUI(CMainFrame& main) override
    {
        ++builds;
        frame = main.m_hWnd;
        menuBar.reset(new CommandMenu(main.m_hWnd, main.GetMenu(), IDR_MENU_IMAGES));
        // Removes the frame's own menu, so the menu is shown only in the rebar band and GetMenu
        // returns null.
        main.SetMenu(nullptr);
        menuBar->AddItem(ID_ACTION_DELETE, [this] { commands.push_back(ID_ACTION_DELETE); }, {},
                         [this] { return deleteEnabled; });
        menuBar->AddItem(ID_ARCHIVE_NEW, [this] { commands.push_back(ID_ARCHIVE_NEW); }, {}, {});
        toolBar.reset(new CommandToolBarCtrl(main.m_hWnd, IDR_TOOLBAR_SMALL, IDB_TOOLBAR_SMALL_DISABLED, true));
        toolBar->AddItem(ID_ARCHIVE_NEW, [] {}, {}, {});
        toolBar->AddItem(ID_ARCHIVE_OPEN, [] {}, {}, {});
        // The bands are added as menu bar, tool bar, then address, and the tests find them by the
        // ids 0xEB00, 0xEB01 and 0xEB02 in that order.
        if (main.CreateSimpleReBarCtrl()) {
            main.AddSimpleReBarBand(menuBar->m_hWnd);
            main.AddSimpleReBarBand(toolBar->GetHwnd(), nullptr, TRUE);
        }
        main.CreateSimpleStatusBar(IDS_FRAME_IDLE);
        client = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main, nullptr, nullptr,
                                   nullptr);
        // With the static window as the client, UpdateLayout places it between the rebar and the
        // status bar.
        main.m_hWndClient = client;
        main.UpdateLayout();
        // A real edit control, so a test can check that a focused text field keeps keys such as
        // Delete.
        address = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 300, 22, main, nullptr,
                                    nullptr, nullptr);
        main.AddSimpleReBarBand(address, L"Address", TRUE);
        fw::CReBarCtrl(main.m_hWndToolBar).LockBands(true);
    }
    void DestroyUI() override
    {
        // Only hides the frame, leaving its windows for the frame to destroy.
        ++destroys;
        ::ShowWindow(frame, SW_HIDE);
    }
};

// Counts the frame's focus checks of temporary files as they arrive.
class CheckCounter : public fw::CSubclassImpl<CheckCounter> {
public:
    int checks = 0;
    FW_BEGIN_MSG_MAP(CheckCounter)
        FW_MESSAGE_HANDLER(WM_APP_CHECKTEMPS, OnCheck)
    FW_END_MSG_MAP()
    LRESULT OnCheck(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        ++checks;
        // Not handled, so the frame's own handler still runs after the count.
        handled = FALSE;
        return 0;
    }
};

class AddingFiles : public IAddingFilesHandler {
public:
    std::wstring path = L"C:\\archives\\data.zip";
    bool canAdd = true;
    // The path and canAdd decide the frame's answer to the shell extension's query.
    std::wstring GetArchivePath() override { return path; }
    bool CanAddFiles() override { return canAdd; }
};

// The main window's provider as the frame sees it: the view's handler once there is a view.
class Provider : public IMainWindowProvider {
public:
    AddingFiles handler;
    bool hasView = false;
    void LockMainWindow(bool) override {}
    void UnlockMainWindow() override {}
    HWND GetMainWindow() override { return nullptr; }
    // Before a view exists the frame has no handler, and answers the query with 0.
    IAddingFilesHandler* GetAddingFilesHandler() override { return hasView ? &handler : nullptr; }
};

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame keeps the builder, the command table and the provider; builder_ and
        // mainWindow_ are declared before frame_, so they outlive it.
        frame_.reset(new CMainFrame(builder_, Commands(), mainWindow_));
        RECT rect{60, 60, 760, 560};
        // Creation calls BuildUI once.
        ASSERT_TRUE(frame_->CreateEx(nullptr, &rect));
        frame_->ShowWindow(SW_SHOWNORMAL);
        ::SetForegroundWindow(*frame_);
        // Drains the messages that creation and showing left behind, so each test starts with an
        // empty queue.
        wintest::PumpPending();
    }
    void TearDown() override
    {
        // Several tests destroy the frame themselves.
        if (frame_->IsWindow()) frame_->DestroyWindow();
        frame_.reset();
        // Removes any WM_QUIT left in the queue, because a quit message would end a later test's
        // pumping.
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        View().toolbarView.Set(Settings::View::ButtonSet2);
        View().isStatusBarShown.Set(true);
    }
    RECT BandRect(UINT id)
    {
        fw::CReBarCtrl rebar(frame_->m_hWndToolBar);
        RECT rect{};
        rebar.GetRect(rebar.IdToIndex(id), &rect);
        return rect;
    }
    // A band counts as visible unless it has the RBBS_HIDDEN style.
    bool BandVisible(UINT id)
    {
        fw::CReBarCtrl rebar(frame_->m_hWndToolBar);
        REBARBANDINFOW band{};
        band.fMask = RBBIM_STYLE;
        rebar.GetBandInfo(rebar.IdToIndex(id), &band);
        return !(band.fStyle & RBBS_HIDDEN);
    }

    TestBuilder builder_;
    Provider mainWindow_;
    std::unique_ptr<CMainFrame> frame_;
};

TEST_F(MainFrameTest, CreationBuildsTheUserInterfaceAndLaysItOut)
{
    EXPECT_EQ(1, builder_.builds);
    // Only the bits in the mask are compared, and all of them must be set.
    EXPECT_EQ(static_cast<DWORD>(0x06CF0000), frame_->GetStyle() & 0x06CF0000);
    EXPECT_EQ(static_cast<DWORD>(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE),
              frame_->GetExStyle() & (WS_EX_APPWINDOW | WS_EX_WINDOWEDGE));
    EXPECT_EQ(nullptr, frame_->GetMenu());   // the menu bar shows the menu
    // With the default settings the tool-bar band is shown.
    EXPECT_TRUE(BandVisible(0xEB01));
    EXPECT_TRUE(::IsWindowVisible(frame_->m_hWndStatusBar));
    RECT client = wintest::RectInParent(builder_.client);
    // The client fills exactly the space between the rebar's bottom and the status bar's top.
    EXPECT_EQ(wintest::RectInParent(frame_->m_hWndToolBar).bottom, client.top);
    EXPECT_EQ(wintest::RectInParent(frame_->m_hWndStatusBar).top, client.bottom);
}

TEST_F(MainFrameTest, TheFrameIsTheMainWindowWhileItExists)
{
    // Dialogs and boxes with no window of their own to belong to open over it.
    EXPECT_EQ(frame_->m_hWnd, MainWindowHandle());
    // Once the window is gone, the main-window handle is null again.
    frame_->DestroyWindow();
    EXPECT_EQ(nullptr, MainWindowHandle());
}

TEST_F(MainFrameTest, TheSettingsHideTheToolBarBandAndTheStatusBarAtCreation)
{
    // The fixture's frame is destroyed first, so the frame built below is the only one.
    frame_->DestroyWindow();
    // Set before creation, because the frame reads them while it is being created.
    View().toolbarView.Set(Settings::View::Hidden);
    View().isStatusBarShown.Set(false);
    TestBuilder builder;
    CMainFrame frame(builder, Commands(), mainWindow_);
    RECT rect{60, 60, 760, 560};
    ASSERT_TRUE(frame.CreateEx(nullptr, &rect));
    frame.ShowWindow(SW_SHOWNORMAL);
    fw::CReBarCtrl rebar(frame.m_hWndToolBar);
    REBARBANDINFOW band{};
    band.fMask = RBBIM_STYLE;
    rebar.GetBandInfo(rebar.IdToIndex(0xEB01), &band);
    EXPECT_TRUE(band.fStyle & RBBS_HIDDEN);
    // The address bar comes directly below the menu bar.
    RECT menu{}, address{};
    rebar.GetRect(rebar.IdToIndex(0xEB00), &menu);
    rebar.GetRect(rebar.IdToIndex(0xEB02), &address);
    // With the tool-bar band hidden, only a few pixels of rebar border separate the menu band from
    // the address band.
    EXPECT_LE(address.top - menu.bottom, 4);
    EXPECT_FALSE(::IsWindowVisible(frame.m_hWndStatusBar));

    // The application's commands switch them on again.
    View().isStatusBarShown.Set(true);
    // Reads the status-bar setting again and shows or hides the bar to match.
    frame.UpdateStatusBarVisibility();
    EXPECT_TRUE(::IsWindowVisible(frame.m_hWndStatusBar));
    frame.ShowToolbarBand(true);
    band.fMask = RBBIM_STYLE;
    rebar.GetBandInfo(rebar.IdToIndex(0xEB01), &band);
    EXPECT_FALSE(band.fStyle & RBBS_HIDDEN);
    // The arguments become cxMinChild 40, cxIdeal 300 and cyMinChild 33, as the checks below read
    // them.
    frame.SetToolbarBandSize(40, 300, 33);
    band.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
    rebar.GetBandInfo(rebar.IdToIndex(0xEB01), &band);
    EXPECT_EQ(40u, band.cxMinChild);
    EXPECT_EQ(33u, band.cyMinChild);
    EXPECT_EQ(300u, band.cxIdeal);
    // Destroyed before its builder, a local of this test, goes away.
    frame.DestroyWindow();
}

TEST_F(MainFrameTest, TheFrameCannotBecomeSmallerThanItsMinimum)
{
    MINMAXINFO info{};
    // The frame sets the minimum track size to 235 by 225 pixels.
    frame_->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(235, info.ptMinTrackSize.x);
    EXPECT_EQ(225, info.ptMinTrackSize.y);
    // A request for 100 by 80 pixels is raised to that minimum.
    frame_->SetWindowPos(nullptr, 0, 0, 100, 80, SWP_NOMOVE | SWP_NOZORDER);
    RECT rect{};
    frame_->GetWindowRect(&rect);
    EXPECT_EQ(235, rect.right - rect.left);
    EXPECT_EQ(225, rect.bottom - rect.top);
}

TEST_F(MainFrameTest, ClosingTakesTheInterfaceDownStoresThePlacementAndEndsTheLoop)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = RECT{70, 80, 670, 580};
    ASSERT_TRUE(::SetWindowPlacement(*frame_, &placement));
    // Maximised after the normal rectangle was set, so the store must take the normal rectangle
    // and the maximised show state.
    frame_->ShowWindow(SW_MAXIMIZE);

    // Posted, so the close runs inside the pump and its WM_QUIT stays queued for the check below.
    frame_->PostMessage(WM_CLOSE);
    MSG msg{};
    ASSERT_TRUE(wintest::PumpUntil([&] { return !frame_->IsWindow(); }));
    EXPECT_EQ(1, builder_.destroys);
    EXPECT_EQ(70, View().leftPos.Get());
    EXPECT_EQ(80, View().topPos.Get());
    EXPECT_EQ(670, View().rightPos.Get());
    EXPECT_EQ(580, View().bottomPos.Get());
    EXPECT_EQ(SW_SHOWMAXIMIZED, View().uShowCmd.Get());
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The quit message carries exit code 1.
    EXPECT_EQ(1u, msg.wParam);
    // Resets the stored state so later frames do not open maximised.
    View().uShowCmd.Set(SW_SHOWNORMAL);
}

TEST_F(MainFrameTest, AcceleratorsReachTheMenuBarUnlessATextFieldHasTheFocus)
{
    ::SetFocus(builder_.client);
    // The static client is no text field, so the loop's filter turns Delete into the menu bar's
    // accelerator.
    wintest::PostKey(builder_.client, VK_DELETE);
    ASSERT_TRUE(PumpThroughLoop([&] { return !builder_.commands.empty(); }));
    EXPECT_EQ(std::vector<UINT>{ID_ACTION_DELETE}, builder_.commands);

    // A command whose enable callback refuses does nothing, from the keyboard too.
    builder_.deleteEnabled = false;
    wintest::PostKey(builder_.client, VK_DELETE);
    // A zero timeout runs whatever is pending once.
    PumpThroughLoop([] { return false; }, 0);
    EXPECT_EQ(1u, builder_.commands.size());
    builder_.deleteEnabled = true;

    // The address bar's edit keeps its keys.
    ::SetFocus(builder_.address);
    // A static check of the thread's focus window.
    ASSERT_TRUE(CMainFrame::IsTextInputFocused());
    wintest::PostKey(builder_.address, VK_DELETE);
    PumpThroughLoop([] { return false; }, 0);
    EXPECT_EQ(1u, builder_.commands.size());

    // A notification with code 1 from a control is no accelerator.
    frame_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ARCHIVE_NEW, 1), reinterpret_cast<LPARAM>(builder_.client));
    EXPECT_EQ(1u, builder_.commands.size());
    // Without a control handle, notification code 1 is the accelerator form, and the command
    // reaches the menu bar.
    frame_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ARCHIVE_NEW, 1), 0);
    EXPECT_EQ(ID_ARCHIVE_NEW, builder_.commands.back());
}

TEST_F(MainFrameTest, TheWaitCursorStaysWhileTheFrameIsLocked)
{
    HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    // Disables the frame and shows the wait cursor at once.
    frame_->EnableFrame(false, true);
    EXPECT_FALSE(frame_->IsWindowEnabled());
    EXPECT_EQ(wait, ::GetCursor());
    ::SetCursor(arrow);
    // While locked the frame handles WM_SETCURSOR itself and puts the wait cursor back.
    EXPECT_TRUE(frame_->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(frame_->m_hWnd), HTCLIENT));
    EXPECT_EQ(wait, ::GetCursor());

    // Unlocking without the wait flag brings back the arrow cursor.
    frame_->EnableFrame(true, false);
    EXPECT_TRUE(frame_->IsWindowEnabled());
    EXPECT_EQ(arrow, ::GetCursor());
}

TEST_F(MainFrameTest, TheRebarsContextMenuIsTheViewMenuWithItsCheckMarks)
{
    // ButtonSet1 is expected to show as the check on ID_TOOLBAR_LARGE.
    View().toolbarView.Set(Settings::View::ButtonSet1);
    std::vector<UINT> checked;
    int menus = 0;
    // The menu's loop meets this hook; it reads the popup's check marks and closes it.
    static std::function<void()> s_onMenu;
    s_onMenu = [&] {
        ++menus;
        HWND popup = ::FindWindowW(L"#32768", nullptr);
        HMENU menu = popup ? reinterpret_cast<HMENU>(::SendMessageW(popup, MN_GETHMENU, 0, 0)) : nullptr;
        for (UINT id : {ID_TOOLBAR_HIDDEN, ID_TOOLBAR_LARGE, ID_TOOLBAR_SMALL, ID_TOOLBAR_CLASSIC, ID_VIEW_STATUS_BAR})
            if (menu && (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED)) checked.push_back(id);
        ::EndMenu();
    };
    // A WH_MSGFILTER hook on this thread sees the messages of modal menu loops with the code
    // MSGF_MENU. The lambda captures nothing, so it converts to a hook procedure and reaches its
    // step through the static s_onMenu.
    HHOOK hook = ::SetWindowsHookExW(
        WH_MSGFILTER,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (code == MSGF_MENU && s_onMenu) {
                // Moved out and cleared before running, so the step runs once even if EndMenu
                // brings more menu messages through the hook.
                auto run = std::move(s_onMenu);
                s_onMenu = nullptr;
                run();
            }
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, ::GetCurrentThreadId());
    auto at = [](HWND window) {
        RECT rect{};
        ::GetWindowRect(window, &rect);
        return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    };
    // Neither call opens a menu: a point over the status bar and the keyboard position (-1, -1)
    // are both ignored by the frame.
    frame_->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(frame_->m_hWnd), at(frame_->m_hWndStatusBar));
    frame_->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(frame_->m_hWnd), MAKELPARAM(-1, -1));
    EXPECT_EQ(0, menus);
    // The menu's loop meets the hook with the first message it finds.
    frame_->PostMessage(WM_NULL);
    // A point over the rebar opens the view menu. This call returns only after the hook's step has
    // ended the menu.
    frame_->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(frame_->m_hWnd), at(frame_->m_hWndToolBar));
    ::UnhookWindowsHookEx(hook);
    // Cleared, so no later menu in this process runs a step that refers to this test's locals.
    s_onMenu = nullptr;
    EXPECT_EQ(1, menus);
    // Large is checked for ButtonSet1, and the status bar is checked because it is shown.
    EXPECT_EQ((std::vector<UINT>{ID_TOOLBAR_LARGE, ID_VIEW_STATUS_BAR}), checked);
}

TEST_F(MainFrameTest, ARegionalSettingsChangeRefreshesTheView)
{
    int refreshes = 0;
    Commands().SetCommand(ECommand::RefreshView, [&] { ++refreshes; });
    struct Case {
        WPARAM wParam;
        const wchar_t* section;
        int expected;
    } cases[] = {{0, L"intl", 1}, {0, L"Intl", 0}, {0, L"intlSomething", 1}, {1, L"intl", 0}, {0, nullptr, 0},
                 {0, L"Environment", 0}};
    for (const Case& c : cases) {
        refreshes = 0;
        // The message is answered with 0 in every case.
        EXPECT_EQ(0, frame_->SendMessage(WM_SETTINGCHANGE, c.wParam, reinterpret_cast<LPARAM>(c.section)));
        EXPECT_EQ(c.expected, refreshes) << (c.section ? std::string(c.section, c.section + wcslen(c.section)) : "null");
    }
    // The shared table would otherwise keep a callback that refers to this test's local counter.
    Commands().SetCommand(ECommand::RefreshView, [] {});
}

TEST_F(MainFrameTest, EachFocusGainPostsOneCheckOfTemporaryFiles)
{
    CheckCounter counter;
    ASSERT_TRUE(counter.SubclassWindow(*frame_));
    frame_->SendMessage(WM_SETFOCUS);
    frame_->SendMessage(WM_SETFOCUS);
    EXPECT_EQ(0, counter.checks);   // posted: they run after the message that caused them
    // Two focus gains give exactly two posted checks.
    ASSERT_TRUE(wintest::PumpUntil([&] { return counter.checks == 2; }));
    EXPECT_EQ(builder_.client, ::GetFocus());   // the frame gives the focus to its client
    counter.UnsubclassWindow();
}

class ReflectedList : public fw::CWindowImpl<ReflectedList> {
public:
    FW_DECLARE_WND_CLASS(L"RavoMainFrameReflectedList")
    std::vector<UINT> codes;
    FW_BEGIN_MSG_MAP(ReflectedList)
        FW_MESSAGE_HANDLER(fw::OCM_NOTIFY, OnReflected)
    FW_END_MSG_MAP()
    LRESULT OnReflected(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        codes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        // A recognisable result, so the test can see that the list's reply comes back through the
        // frame.
        return 42;
    }
};

TEST_F(MainFrameTest, TheListsAndTheTreesNotificationsGoBackToThem)
{
    ReflectedList list;
    // Child id 7, which the notifications below carry in idFrom.
    ASSERT_TRUE(list.Create(*frame_, nullptr, nullptr, 0, 0, 7));
    // Only these codes are reflected back to the control that sent them.
    const UINT reflected[] = {LVN_GETDISPINFOW, LVN_ODSTATECHANGED, LVN_ITEMCHANGED, NM_DBLCLK,
                             NM_RCLICK, TVN_SELCHANGEDW, TVN_GETDISPINFOW, TVN_BEGINDRAGW,
                             LVN_COLUMNCLICK, LVN_BEGINDRAG, LVN_ITEMACTIVATE, NM_CUSTOMDRAW};
    for (UINT code : reflected) {
        NMHDR header{list.m_hWnd, 7, code};
        EXPECT_EQ(42, frame_->SendMessage(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&header))) << code;
    }
    NMHDR other{list.m_hWnd, 7, static_cast<UINT>(NM_CLICK)};
    // NM_CLICK is not in the set; the frame answers 0 itself and the list never sees it.
    EXPECT_EQ(0, frame_->SendMessage(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&other)));
    // The list received every reflected code, in the order sent, and nothing else.
    EXPECT_EQ(std::vector<UINT>(std::begin(reflected), std::end(reflected)), list.codes);
}

class Reactor : public IDropReactor {
public:
    std::vector<std::vector<std::wstring>> lists;
    void OnFilesDropped(const std::vector<std::wstring>& paths) override { lists.push_back(paths); }
};

TEST_F(MainFrameTest, DroppedFilesWaitInTheFramesQueueAndForeignMessagesCarryNothing)
{
    Reactor reactor;
    // Queues the list directly; its delivery waits until the queue is pumped.
    frame_->QueueFilesDropped(reactor, {L"C:\\a.txt"});
    ASSERT_TRUE(PostFilesDropped(*frame_, reactor, {L"C:\\b.txt", L"C:\\c.txt"}));
    // PostFilesDropped refuses any window other than the frame and returns false.
    EXPECT_FALSE(PostFilesDropped(builder_.client, reactor, {L"C:\\x"}));
    EXPECT_TRUE(reactor.lists.empty());   // after the current message

    // What another program posts with made-up pointers is never followed; it can only make the
    // frame serve its own queue.
    frame_->PostMessage(WM_APP_FILESDROPPED, 0x1234, 0x5678);
    // Neither foreign message adds a list: the two delivered below are the frame's own.
    frame_->PostMessage(WM_APP_FILELISTQUEUED, 0x1234, 0x5678);
    ASSERT_TRUE(wintest::PumpUntil([&] { return reactor.lists.size() == 2; }));
    // Drains the rest of the queue to show that no third list arrives.
    wintest::PumpPending();
    ASSERT_EQ(2u, reactor.lists.size());
    EXPECT_EQ(std::vector<std::wstring>{L"C:\\a.txt"}, reactor.lists[0]);
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\b.txt", L"C:\\c.txt"}), reactor.lists[1]);
}

// The codes of the shell extension's two WM_COPYDATA messages.
const ULONG_PTR kCanAddFiles = 0x1105;
const ULONG_PTR kFileList = 0x1106;

LRESULT SendCopyData(HWND frame, ULONG_PTR code, const std::wstring& text, bool withData = true)
{
    COPYDATASTRUCT data{};
    data.dwData = code;
    // The size includes the terminator. When withData is false the size stays but the pointer is
    // null, and the frame must refuse that.
    data.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    data.lpData = withData ? const_cast<wchar_t*>(text.c_str()) : nullptr;
    return ::SendMessageW(frame, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

TEST_F(MainFrameTest, TheShellExtensionsQueryIsAnsweredForTheOpenArchiveOnly)
{
    EXPECT_EQ(0, SendCopyData(*frame_, kCanAddFiles, L"C:\\archives\\data.zip"));   // no view
    Provider& provider = mainWindow_;
    provider.hasView = true;
    struct Case {
        const wchar_t* path;
        bool canAdd;
        LRESULT answer;
    } cases[] = {
        {L"C:\\archives\\data.zip", true, 1},  {L"C:/archives/data.zip", true, 1},
        {L"c:\\archives\\DATA.zip", true, 0},  {L"C:\\archives\\other.zip", true, 0},
        {L"C:\\archives\\data.zip", false, 0},
    };
    for (const Case& c : cases) {
        provider.handler.canAdd = c.canAdd;
        EXPECT_EQ(c.answer, SendCopyData(*frame_, kCanAddFiles, c.path)) << testsupport::Utf8(c.path);
    }
    EXPECT_EQ(0, SendCopyData(*frame_, kCanAddFiles, L"C:\\archives\\data.zip", false));
    provider.handler.path.clear();   // no archive open
    // An empty query when no archive is open is answered 0.
    EXPECT_EQ(0, SendCopyData(*frame_, kCanAddFiles, L""));
    // An unknown code is answered 0 however valid its text.
    EXPECT_EQ(0, SendCopyData(*frame_, 0x4242, L"C:\\archives\\data.zip"));
}

// Command 14 as the tests of the hand-over see it: the first registration of a command stays, so
// each test says what its runs do through this one.
std::function<void(const DropArchiveParam&)> g_dropFiles;

// Safe to call in every test: the first registration persists, and at each run it reads whatever
// g_dropFiles holds then.
void RouteDropFilesCommand()
{
    Commands().SetParamCommand(
        ECommand::DropFiles, boost::function<void(const DropArchiveParam&)>([](const DropArchiveParam& param) {
            if (g_dropFiles) g_dropFiles(param);
        }));
}

TEST_F(MainFrameTest, AHandedOverListRunsTheDroppedFilesCommandAfterTheSenderIsReleased)
{
    std::vector<DropArchiveParam> drops;
    g_dropFiles = [&drops](const DropArchiveParam& param) { drops.push_back(param); };
    RouteDropFilesCommand();

    std::wstring list = WriteHandOverList({L"C:\\in\\a.txt", L"C:\\in\\b.txt", L"C:\\archives\\data.zip"});
    // A usable list is accepted with 1. The command itself runs later, from the queue, after the
    // send has returned to the sender.
    EXPECT_EQ(1, SendCopyData(*frame_, kFileList, list));
    EXPECT_EQ(1, SendCopyData(*frame_, kFileList, WriteHandOverList({L"C:\\only\\target.zip"})));
    EXPECT_TRUE(drops.empty());
    // Text that is not a list, a truncated list and a null pointer are each answered 0 and queue
    // nothing.
    EXPECT_EQ(0, SendCopyData(*frame_, kFileList, L"not a list at all"));
    // A list that breaks off would make a file to add the target: it is refused.
    EXPECT_EQ(0, SendCopyData(*frame_, kFileList, list.substr(0, list.find(L"<item>C:\\archives"))));
    EXPECT_EQ(0, SendCopyData(*frame_, kFileList, list, false));

    ASSERT_TRUE(wintest::PumpUntil([&] { return drops.size() == 2; }));
    wintest::PumpPending();
    ASSERT_EQ(2u, drops.size());
    // The last path becomes the target archive and the rest become the files to add; a single path
    // is a target with no files.
    EXPECT_EQ(L"C:\\archives\\data.zip", drops[0].GetTargetArchive());
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\in\\a.txt", L"C:\\in\\b.txt"}), drops[0].GetPaths());
    // A hand-over opens the dialog, does not exit when done and has no finish callback.
    EXPECT_TRUE(drops[0].GetShowDialog());
    EXPECT_FALSE(drops[0].GetExitWhenDone());
    EXPECT_TRUE(drops[0].GetOnFinish().empty());
    EXPECT_EQ(L"C:\\only\\target.zip", drops[1].GetTargetArchive());
    EXPECT_TRUE(drops[1].GetPaths().empty());
    // Cleared, so a later run of the shared command does not touch this test's locals.
    g_dropFiles = nullptr;
}

TEST_F(MainFrameTest, HandedOverListsTakeTurnsAndWaitWhileTheWindowIsHeld)
{
    // The dialog of a hand-over holds the window (disabled) and runs its own message loop, in
    // which a second hand-over arrives; the window's enabling when the dialog ends comes before
    // the command has returned.
    std::vector<std::wstring> targets;
    std::function<void()> whileFirstRuns;
    g_dropFiles = [&](const DropArchiveParam& param) {
        targets.push_back(param.GetTargetArchive());
        // Only the first run enters the nested scene, so the second list runs the command
        // normally.
        if (targets.size() == 1) whileFirstRuns();
    };
    RouteDropFilesCommand();
    HWND frame = *frame_;
    whileFirstRuns = [&] {
        ::EnableWindow(frame, FALSE);
        // Accepted at once, even though the frame is disabled; only its running waits.
        EXPECT_EQ(1, SendCopyData(frame, WM_APP_FILELIST, WriteHandOverList({L"C:\\second.zip"})));
        wintest::PumpPending();
        EXPECT_EQ(1u, targets.size()) << "no second dialog inside the first one's loop";
        ::EnableWindow(frame, TRUE);
        wintest::PumpPending();
        EXPECT_EQ(1u, targets.size()) << "not before the first one's command has returned";
    };
    EXPECT_EQ(1, SendCopyData(frame, WM_APP_FILELIST, WriteHandOverList({L"C:\\first.zip"})));
    // The second list runs once the first command has returned.
    ASSERT_TRUE(wintest::PumpUntil([&] { return targets.size() == 2; }));
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\first.zip", L"C:\\second.zip"}), targets);

    // Another dialog or an operation holds the window: the list waits until it is free.
    ::EnableWindow(frame, FALSE);
    EXPECT_EQ(1, SendCopyData(frame, WM_APP_FILELIST, WriteHandOverList({L"C:\\third.zip"})));
    // While the frame is disabled the queued list stays waiting.
    wintest::PumpPending();
    EXPECT_EQ(2u, targets.size());
    ::EnableWindow(frame, TRUE);
    // Enabling the frame lets the waiting list run.
    ASSERT_TRUE(wintest::PumpUntil([&] { return targets.size() == 3; }));
    EXPECT_EQ(L"C:\\third.zip", targets.back());
    g_dropFiles = nullptr;
}

// An operation's start as the thread's queue brings it: it takes the window (disables it) when
// the message posted to this window is handled.
class HoldingWindow : public fw::CWindowImpl<HoldingWindow, fw::CWindow, fw::WinTraits<WS_POPUP>> {
public:
    FW_DECLARE_WND_CLASS(L"RavoMainFrameHoldingWindow")
    FW_BEGIN_MSG_MAP(HoldingWindow)
        FW_MESSAGE_HANDLER(WM_APP, OnApp)
    FW_END_MSG_MAP()
    HWND held = nullptr;
    LRESULT OnApp(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        held = reinterpret_cast<HWND>(wParam);
        ::EnableWindow(held, FALSE);
        return 0;
    }
};

TEST_F(MainFrameTest, AListThatCameDuringTheOneBeforeIsServedBeforeAnOperationThatOneStartedTakesTheWindow)
{
    // The first list's dialog runs its own loop, in which the second list arrives. Its answer
    // starts an operation whose hold of the window is still queued when the command returns, as
    // an add's is until its worker has started: the second list is served before that hold.
    HoldingWindow operation;
    ASSERT_TRUE(operation.Create(nullptr));
    HWND frame = *frame_;
    std::vector<std::wstring> targets;
    // Records whether the operation already held the window when the second list was served.
    bool heldAtTheSecond = false;
    g_dropFiles = [&](const DropArchiveParam& param) {
        targets.push_back(param.GetTargetArchive());
        if (targets.size() > 1) {
            heldAtTheSecond = operation.held != nullptr;
            return;
        }
        // Arrives inside the first list's run; the pump below runs in that nested context and does
        // not serve it.
        EXPECT_EQ(1, SendCopyData(frame, WM_APP_FILELIST, WriteHandOverList({L"C:\second.zip"})));
        wintest::PumpPending();
        // Posted after the second list was queued, and handled only once the command has returned.
        operation.PostMessage(WM_APP, reinterpret_cast<WPARAM>(frame));
    };
    RouteDropFilesCommand();
    EXPECT_EQ(1, SendCopyData(frame, WM_APP_FILELIST, WriteHandOverList({L"C:\first.zip"})));
    // Pumping continues until the operation takes the window; PumpPending then runs whatever is
    // still queued.
    ASSERT_TRUE(wintest::PumpUntil([&] { return operation.held != nullptr; }));
    wintest::PumpPending();
    EXPECT_EQ((std::vector<std::wstring>{L"C:\first.zip", L"C:\second.zip"}), targets)
        << "the second list waits for the end of the operation";
    // The second list came before the hold.
    EXPECT_FALSE(heldAtTheSecond);
    ::EnableWindow(frame, TRUE);
    wintest::PumpPending();
    g_dropFiles = nullptr;
    operation.DestroyWindow();
}

// A window whose handler fails.
class FailingWindow : public fw::CWindowImpl<FailingWindow, fw::CWindow, fw::WinTraits<WS_POPUP>> {
public:
    FW_DECLARE_WND_CLASS(L"RavoMainFrameFailingWindow")
    FW_BEGIN_MSG_MAP(FailingWindow)
        FW_MESSAGE_HANDLER(WM_APP, OnApp)
    FW_END_MSG_MAP()
    LRESULT OnApp(UINT, WPARAM, LPARAM, BOOL&) { throw std::runtime_error("the settings file is locked"); }
};

// The texts of every child of the box, each followed by "|".
std::wstring g_boxText;
HHOOK g_boxHook = nullptr;

// Answers the first message box that opens on this thread with OK, keeping its texts.
LRESULT CALLBACK AnswerBox(int code, WPARAM wParam, LPARAM lParam)
{
    // HCBT_ACTIVATE arrives when a window on this thread is about to be activated; "#32770" is the
    // dialog class that message boxes use.
    if (code == HCBT_ACTIVATE) {
        auto box = reinterpret_cast<HWND>(wParam);
        wchar_t name[32] = L"";
        ::GetClassNameW(box, name, 32);
        if (std::wstring(name) == L"#32770") {
            ::EnumChildWindows(
                box,
                [](HWND child, LPARAM) -> BOOL {
                    wchar_t text[512] = L"";
                    ::GetWindowTextW(child, text, 512);
                    g_boxText += text;
                    g_boxText += L"|";
                    return TRUE;
                },
                0);
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }
    return ::CallNextHookEx(g_boxHook, code, wParam, lParam);
}

TEST(WindowErrorReporter, AFailedHandlerIsReportedInTheProgramsErrorBox)
{
    InstallWindowErrorReporter();
    FailingWindow window;
    ASSERT_TRUE(window.Create(nullptr));
    g_boxText.clear();
    g_boxHook = ::SetWindowsHookExW(WH_CBT, &AnswerBox, nullptr, ::GetCurrentThreadId());
    // The exception does not escape SendMessage: the reporter shows it in a box, which the hook
    // closes, and the send returns 0.
    EXPECT_EQ(0, window.SendMessage(WM_APP));
    ::UnhookWindowsHookEx(g_boxHook);
    EXPECT_NE(std::wstring::npos, g_boxText.find(L"the settings file is locked")) << testsupport::Utf8(g_boxText);
    // Restores an empty reporter, so the one installed here does not outlive this test.
    fw::SetHandlerErrorReporter(fw::HandlerErrorReporter());
    window.DestroyWindow();
}

} // namespace
