// The progress dialog as a real window under Xvfb: its controls, its Cancel, the window it
// belongs to, the dialog-open flag, and a whole operation driven from a worker whose cancel is
// pressed and confirmed with the real buttons.
#include "DialogDriver.h"
#include "dialogs/progress/ProgressDlg.h"
#include "foundation/ResourceStrings.h"
#include "operations/DialogOpenGuard.h"
#include "progress/CallbackFactory.h"
#include "ProgressTestSupport.h"
#include "resource.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace progresstest;
using dialogtest::Watcher;

namespace {

struct CancelCounter : IProgressLogic {
    void RequestCancel() override { ++requests; }
    int requests = 0;
};

struct WindowSearch {
    DWORD process;
    int childId;
    HWND found;
};

BOOL CALLBACK FindWindowWithChild(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<WindowSearch*>(context);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != search->process || !::IsWindowVisible(window)) return TRUE;
    if (!::GetDlgItem(window, search->childId)) return TRUE;
    search->found = window;
    return FALSE;
}

// A visible top-level window of this process that holds a control with the id; null when none
// came within the time.
HWND WaitForWindowWithChild(int childId, DWORD timeoutMs = 60000)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        WindowSearch search{::GetCurrentProcessId(), childId, nullptr};
        ::EnumWindows(&FindWindowWithChild, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (::GetTickCount() - start >= timeoutMs) return nullptr;
        ::Sleep(20);
    }
}

void Click(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}


} // namespace

TEST(ProgressDialog, ShowsWhatItIsToldAndPassesCancelOn)
{
    ResetOperationSettings();
    CancelCounter logic;
    ProgressDlg dialog(&logic);
    EXPECT_EQ(nullptr, dialog.GetHandle());
    dialog.SetPosition(10);   // no window yet: nothing happens
    dialog.Show();
    HWND window = dialog.GetHandle();
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_TRUE(IsDialogOpen());
    wchar_t caption[64] = {};
    ::GetWindowTextW(window, caption, 64);
    EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), caption);
    // The program's icon from the resource library is the dialog's big icon.
    auto big = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, ICON_BIG, 0));
    ASSERT_NE(nullptr, big);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(big, &info));
    BITMAP colour{};
    ::GetObjectW(info.hbmColor, sizeof(colour), &colour);
    EXPECT_EQ(::GetSystemMetrics(SM_CXICON), colour.bmWidth);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);

    dialog.SetOperationText(L"Extracting");
    dialog.SetPosition(42);
    EXPECT_EQ(42, ::SendMessageW(::GetDlgItem(window, IDC_PROGRESS_BAR), PBM_GETPOS, 0, 0));
    std::wstring longPath = L"C:\\" + std::wstring(300, L'x') + L"\\file.txt";
    dialog.SetCurrentPath(longPath);
    wchar_t shown[512] = {};
    ::GetDlgItemTextW(window, IDC_PROGRESS_CURRENT_PATH, shown, 512);
    EXPECT_LT(std::wstring(shown).size(), longPath.size()) << "shortened to its line";
    EXPECT_NE(std::wstring::npos, std::wstring(shown).find(L"..."));
    ::GetDlgItemTextW(window, IDC_PROGRESS_OPERATION, shown, 512);
    EXPECT_EQ(std::wstring(L"Extracting"), shown);

    Click(window, IDCANCEL);
    Click(window, IDCANCEL);
    ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);   // Escape
    EXPECT_TRUE(PumpUntil([&] { return logic.requests == 3; }));
    EXPECT_TRUE(::IsWindow(window)) << "Cancel only asks; the dialog stays";

    dialog.Close();
    dialog.Close();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(nullptr, dialog.GetHandle());
    EXPECT_FALSE(IsDialogOpen());
}

TEST(ProgressDialog, HasATaskBarButtonOnlyWhileTheMainWindowIsHidden)
{
    FakeMainWindow main;
    CancelCounter logic;
    {
        ProgressDlg hiddenMain(&logic);
        hiddenMain.Show();
        EXPECT_TRUE(::GetWindowLongPtrW(hiddenMain.GetHandle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    }
    EXPECT_FALSE(IsDialogOpen()) << "destroyed without Close: the flag falls too";
    ::ShowWindow(main.GetMainWindow(), SW_SHOW);
    ProgressDlg shownMain(&logic);
    shownMain.Show();
    EXPECT_FALSE(::GetWindowLongPtrW(shownMain.GetHandle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
}

// Windows go with their owner. A progress window lasts as long as its operation, and the window
// that was active when it opened may end before that: a dialog over the main window, or the
// progress window of an operation that ends first.
TEST(ProgressDialog, OutlivesTheWindowThatWasActiveWhenItOpened)
{
    FakeMainWindow main;
    ::ShowWindow(main.GetMainWindow(), SW_SHOW);
    CancelCounter logic;
    ProgressDlg earlier(&logic);
    const struct {
        const char* name;
        std::function<HWND()> open;   // shows the window, which becomes the active one
        std::function<void(HWND)> end;
    } cases[] = {
        {"a dialog over the main window",
         [&] {
             HWND dialog = ::CreateWindowExW(0, L"#32770", L"Over the main window", WS_POPUP | WS_CAPTION, 40, 40,
                                             200, 100, main.GetMainWindow(), nullptr, nullptr, nullptr);
             ::ShowWindow(dialog, SW_SHOW);
             return dialog;
         },
         [](HWND dialog) { ::DestroyWindow(dialog); }},
        {"the progress window of an operation that ends first",
         [&] {
             earlier.Show();
             return earlier.GetHandle();
         },
         [&](HWND) { earlier.Close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND active = c.open();
        ASSERT_TRUE(::IsWindow(active));
        ASSERT_EQ(active, ::GetActiveWindow());
        ProgressDlg dialog(&logic);
        dialog.Show();
        HWND window = dialog.GetHandle();
        ASSERT_TRUE(::IsWindow(window));
        c.end(active);
        ASSERT_FALSE(::IsWindow(active));
        EXPECT_TRUE(::IsWindow(window)) << "the progress window went with the window that was active";
        EXPECT_TRUE(::IsWindowVisible(window));
        dialog.Close();
        EXPECT_FALSE(::IsWindow(window));
    }
}

TEST(ProgressDialog, AnOperationIsStoppedWithTheRealButtons)
{
    ResetOperationSettings();
    FakeMainWindow main;
    ::ShowWindow(main.GetMainWindow(), SW_SHOW);
    CompletionLog completion;
    ArchiveOperationInitializer init;
    init.mainWindow = &main;
    init.completion = completion.Function();
    boost::shared_ptr<IClientCallback> callback = GetCallbackFactory()->Create(OpExtract, init);

    // The engine goes on only once Cancel has been pressed; its next report brings the
    // confirmation, and the answer to that report is the stop.
    Gate pressed;
    std::atomic<bool> workerDone{false};
    std::atomic<bool> stopped{false};
    std::thread engine([&] {
        callback->Start();
        callback->SetTotal(1000);
        pressed.Pass();
        for (uint64_t done = 0; done < 1000 && !stopped; ++done)
            if (callback->SetCompleted(done) == ResultAbort) stopped = true;
        callback->Finish(true);   // an extraction reports a stop as success
        callback.reset();
        workerDone = true;
    });
    Watcher user([&](Watcher& w) {
        GateOpener opener(pressed);
        HWND progress = w.WaitForDialogWithControl(IDC_PROGRESS_BAR);
        if (!progress) return;
        if (::IsWindowEnabled(main.GetMainWindow())) w.Fail("not locked while the operation runs");
        w.Press(progress, IDCANCEL);
        pressed.Open();
        if (HWND question = w.WaitForDialogWithControl(IDYES)) w.Click(question, IDYES);   // the confirmation
    });
    EXPECT_TRUE(PumpUntil([&] { return workerDone.load(); }, 60000));
    engine.join();
    EXPECT_EQ("", user.Finish());
    EXPECT_TRUE(stopped) << "the engine heard the stop";
    EXPECT_TRUE(PumpUntil([&] { return !completion.calls.empty(); }));
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
    EXPECT_TRUE(::IsWindowEnabled(main.GetMainWindow()));
    EXPECT_EQ(0, main.LockCount());
    EXPECT_EQ(nullptr, WaitForWindowWithChild(IDC_PROGRESS_BAR, 0)) << "the dialog is gone";
}
