// Dialogs from templates in the resource instance, modal and modeless.
#include <gtest/gtest.h>

#include "framework/DialogImpl.h"
#include "framework/ModalOwner.h"
#include "FrameworkTestResources.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT_PTR kPressTimer = 1;
constexpr UINT kAskDialog = WM_APP + 20;

class TestDialog : public fw::CDialogImpl<TestDialog> {
public:
    enum { IDD = IDD_TEST_DIALOG };

    // What the timer presses once the dialog is up.
    WORD pressId = IDOK;
    LPARAM initParam = 0;
    std::wstring textAtOk;
    int changes = 0;
    int finals = 0;
    LRESULT answerDuringRun = 0;
    // Runs once the dialog is up, before the press.
    std::function<void()> whileOpen;

    FW_BEGIN_MSG_MAP(TestDialog)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_MESSAGE_HANDLER(WM_TIMER, OnTimer)
        FW_MESSAGE_HANDLER(kAskDialog, OnAsk)
        FW_COMMAND_ID_HANDLER(IDOK, OnOk)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        FW_COMMAND_ID_HANDLER(IDC_TEST_BUTTON, OnButton)
        FW_COMMAND_HANDLER(IDC_TEST_EDIT, EN_CHANGE, OnEditChange)
    FW_END_MSG_MAP()

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        initParam = lParam;
        SetDlgItemText(IDC_TEST_EDIT, L"typed");
        SetTimer(kPressTimer, 20);
        return TRUE;
    }
    LRESULT OnTimer(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        if (wParam != kPressTimer) return 0;
        KillTimer(kPressTimer);
        answerDuringRun = SendMessage(kAskDialog);
        if (whileOpen) whileOpen();
        PostMessage(WM_COMMAND, MAKEWPARAM(pressId, BN_CLICKED), 0);
        return 0;
    }
    LRESULT OnAsk(UINT, WPARAM, LPARAM, BOOL&) { return 0x1234; }
    LRESULT OnOk(WORD, WORD id, HWND, BOOL&)
    {
        textAtOk = GetDlgItemText(IDC_TEST_EDIT);
        EndDialog(id);
        return 0;
    }
    LRESULT OnCancel(WORD, WORD id, HWND, BOOL&)
    {
        if (IsModal()) EndDialog(id);
        else DestroyWindow();
        return 0;
    }
    LRESULT OnButton(WORD, WORD, HWND, BOOL&) { EndDialog(42); return 0; }
    LRESULT OnEditChange(WORD, WORD, HWND, BOOL&) { ++changes; return 0; }
    void OnFinalMessage(HWND) override { ++finals; }

    using fw::CDialogImpl<TestDialog>::IsModal;
};

class MissingDialog : public fw::CDialogImpl<MissingDialog> {
public:
    enum { IDD = IDD_MISSING_DIALOG };
    FW_BEGIN_MSG_MAP(MissingDialog)
    FW_END_MSG_MAP()
};

TEST(Dialog, ModalRunReturnsTheEndCodeAndPassesTheInitParameter)
{
    struct Case {
        WORD press;
        INT_PTR expected;
    };
    for (Case c : {Case{IDOK, IDOK}, Case{IDCANCEL, IDCANCEL}, Case{IDC_TEST_BUTTON, 42}}) {
        TestDialog dialog;
        dialog.pressId = c.press;
        EXPECT_EQ(c.expected, dialog.DoModal(nullptr, 0x5A5A)) << "pressed " << c.press;
        EXPECT_EQ(0x5A5A, dialog.initParam);
        EXPECT_EQ(0x1234, dialog.answerDuringRun);   // a handled message answers through the dialog result
        EXPECT_GE(dialog.changes, 1);                  // notifications from the template's edit arrived
        EXPECT_EQ(1, dialog.finals);
        EXPECT_EQ(nullptr, dialog.m_hWnd);
        if (c.press == IDOK) {
            EXPECT_EQ(std::wstring(L"typed"), dialog.textAtOk);
        }
    }
}

TEST(Dialog, OneObjectRunsTwiceInARow)
{
    TestDialog dialog;
    EXPECT_EQ(IDOK, dialog.DoModal(nullptr));
    dialog.pressId = IDC_TEST_BUTTON;
    EXPECT_EQ(42, dialog.DoModal(nullptr));
    EXPECT_EQ(2, dialog.finals);
}

// A dialog whose button ends it and then asks a question in a modal dialog of its own, as a
// choice is followed by a password; the question answers itself once it is up.
class EndsThenAsks : public fw::CDialogImpl<EndsThenAsks> {
public:
    enum { IDD = IDD_TEST_DIALOG };

    std::function<void(HWND)> whenShown;
    INT_PTR questionAnswer = 0;

    FW_BEGIN_MSG_MAP(EndsThenAsks)
        FW_MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowWindow)
        FW_COMMAND_ID_HANDLER(IDC_TEST_BUTTON, OnButton)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
    FW_END_MSG_MAP()

    LRESULT OnShowWindow(UINT, WPARAM shown, LPARAM, BOOL& handled)
    {
        handled = FALSE;
        if (shown && whenShown) whenShown(GetDlgItem(IDC_TEST_BUTTON));
        whenShown = nullptr;
        return 0;
    }
    LRESULT OnButton(WORD, WORD, HWND, BOOL&)
    {
        EndDialog(42);
        TestDialog question;
        questionAnswer = question.DoModal(nullptr);
        return 0;
    }
    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        EndDialog(IDCANCEL);
        return 0;
    }
};

// The dialog's loop ends once the question has ended, without any input after it: also when
// the button was pressed by a message sent from another thread, as programs that press buttons
// for the user do (the press is then handled inside the loop's wait for a message).
TEST(Dialog, ARunEndedBeforeAQuestionEndsWhenTheQuestionHasEndedHoweverItsButtonWasPressed)
{
    const struct {
        const char* name;
        bool sentFromAnotherThread;
    } cases[] = {{"a click", false}, {"BM_CLICK sent from another thread", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndsThenAsks dialog;
        HANDLE returned = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::atomic<bool> woken{false};
        std::thread presser;
        dialog.whenShown = [&](HWND button) {
            HWND window = ::GetParent(button);
            if (!c.sentFromAnotherThread) {
                ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED),
                               reinterpret_cast<LPARAM>(button));
                return;
            }
            presser = std::thread([&woken, returned, button, window] {
                ::SendMessageW(button, BM_CLICK, 0, 0);   // returns once the question has ended
                // The limit only turns a loop that waits for input into a failure.
                if (::WaitForSingleObject(returned, 20000) == WAIT_OBJECT_0) return;
                woken = true;
                ::PostMessageW(window, WM_NULL, 0, 0);
            });
        };
        EXPECT_EQ(42, dialog.DoModal(nullptr));
        ::SetEvent(returned);
        if (presser.joinable()) presser.join();
        ::CloseHandle(returned);
        EXPECT_EQ(IDOK, dialog.questionAnswer);
        EXPECT_FALSE(woken) << "the dialog's loop waited for input after the question had ended";
    }
}

TEST(Dialog, ModalRunOverAnOwnerWindow)
{
    fw::CWindow owner;
    ASSERT_TRUE(owner.Create(L"STATIC", nullptr, nullptr, L"owner", WS_POPUP | WS_VISIBLE));
    TestDialog dialog;
    EXPECT_EQ(IDOK, dialog.DoModal(owner));
    EXPECT_TRUE(owner.IsWindowEnabled());   // the dialog manager enabled its owner again
    owner.DestroyWindow();
}

// The active window the system reports can lag behind a window just destroyed.
TEST(Dialog, AnOwnerThatIsGoneLeavesTheDialogWithoutOwner)
{
    fw::CWindow owner;
    ASSERT_TRUE(owner.Create(L"STATIC", nullptr, nullptr, L"owner", WS_POPUP));
    const HWND gone = owner;
    owner.DestroyWindow();
    ASSERT_FALSE(::IsWindow(gone));
    TestDialog dialog;
    EXPECT_EQ(IDOK, dialog.DoModal(gone));
}

// Only a window of this process owns a dialog: the active window the system reports can be
// another program's, which may be gone the moment after.
TEST(Dialog, UsableOwnersAreWindowsOfThisProcessThatStillExist)
{
    fw::CWindow own, gone;
    ASSERT_TRUE(own.Create(L"STATIC", nullptr, nullptr, L"own", WS_POPUP));
    ASSERT_TRUE(gone.Create(L"STATIC", nullptr, nullptr, L"gone", WS_POPUP));
    const HWND goneHandle = gone;
    gone.DestroyWindow();
    const HWND foreign = ::GetDesktopWindow();
    DWORD foreignProcess = 0;
    ::GetWindowThreadProcessId(foreign, &foreignProcess);
    ASSERT_NE(::GetCurrentProcessId(), foreignProcess);

    const struct {
        HWND candidate;
        HWND usable;
    } cases[] = {{nullptr, nullptr}, {own, own}, {goneHandle, nullptr}, {foreign, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(c.usable, fw::UsableOwner(c.candidate)) << c.candidate;

    TestDialog dialog;
    EXPECT_EQ(IDOK, dialog.DoModal(foreign));
    EXPECT_TRUE(::IsWindowEnabled(foreign));
    own.DestroyWindow();
}

// A window is centred over its owner where it fits, else moved as little as needed to stay whole
// inside the work area; without a shown owner it is centred on the work area.
TEST(Window, CentringKeepsTheWindowInsideTheWorkArea)
{
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int width = 300, height = 200;
    fw::CWindow owner, window;
    ASSERT_TRUE(owner.Create(L"STATIC", nullptr, nullptr, L"owner", WS_POPUP));
    ASSERT_TRUE(window.Create(L"STATIC", owner, nullptr, L"centred", WS_POPUP));
    const struct {
        const char* where;
        RECT owner;
        bool shown;
        POINT expected;   // the window's top-left corner
    } cases[] = {
        {"inside", {work.left + 200, work.top + 100, work.left + 600, work.top + 500}, true,
         {work.left + 250, work.top + 200}},
        {"at the bottom right", {work.right - 100, work.bottom - 50, work.right + 100, work.bottom + 50}, true,
         {work.right - width, work.bottom - height}},
        {"at the top left", {work.left - 80, work.top - 80, work.left + 20, work.top + 20}, true,
         {work.left, work.top}},
        {"hidden", {work.left, work.top, work.left + 10, work.top + 10}, false,
         {work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2}},
    };
    for (const auto& c : cases) {
        owner.MoveWindow(c.owner);
        owner.ShowWindow(c.shown ? SW_SHOWNOACTIVATE : SW_HIDE);
        window.MoveWindow(0, 0, width, height);
        window.CenterWindow(owner);
        RECT placed{};
        window.GetWindowRect(&placed);
        EXPECT_EQ(c.expected.x, placed.left) << c.where;
        EXPECT_EQ(c.expected.y, placed.top) << c.where;
    }
    window.DestroyWindow();
    owner.DestroyWindow();
}

TEST(Dialog, MissingTemplateGivesMinusOne)
{
    MissingDialog dialog;
    EXPECT_EQ(-1, dialog.DoModal(nullptr));
    EXPECT_EQ(nullptr, dialog.Create(nullptr));
    // The object is free for another run afterwards.
    TestDialog working;
    EXPECT_EQ(IDOK, working.DoModal(nullptr));
}

TEST(Dialog, TemplatesComeFromTheResourceInstance)
{
    fw::Module& module = fw::GetModule();
    HINSTANCE own = module.GetResourceInstance();
    EXPECT_EQ(::GetModuleHandleW(nullptr), own);

    // A module without the template: the dialog cannot be made.
    HINSTANCE other = ::GetModuleHandleW(L"kernel32.dll");
    EXPECT_EQ(own, module.SetResourceInstance(other));
    TestDialog dialog;
    EXPECT_EQ(-1, dialog.DoModal(nullptr));
    EXPECT_EQ(other, module.SetResourceInstance(own));
    EXPECT_EQ(IDOK, dialog.DoModal(nullptr));
}

// What a program that counts the holds of its window installs: the window is disabled while
// anything holds it, a modal run over it as much as any other holder.
class CountingHold : public fw::IModalOwnerHold {
public:
    explicit CountingHold(HWND window) : window_(window) { previous_ = fw::SetModalOwnerHold(this); }
    ~CountingHold() override { fw::SetModalOwnerHold(previous_); }

    bool Take(HWND owner) override
    {
        if (owner != window_) return false;
        Hold();
        return true;
    }
    void Release(HWND) override
    {
        ++releases;
        Free();
    }
    void Hold()
    {
        ++count_;
        Apply();
    }
    void Free()
    {
        --count_;
        Apply();
    }

    int releases = 0;

private:
    void Apply() { ::EnableWindow(window_, count_ == 0 ? TRUE : FALSE); }

    HWND window_;
    int count_ = 0;
    fw::IModalOwnerHold* previous_;
};

// The system alone enables the owner when the run ends, whatever else holds it then; and what
// ends meanwhile may enable it under the dialog.
TEST(Dialog, AModalRunOverAHeldWindowCountsAsOneOfItsHolders)
{
    enum Step { Hold, Free };
    const struct {
        const char* name;
        std::vector<Step> before, during, after;
        bool enabledAfterRun;
    } cases[] = {
        {"an operation starts and ends under the dialog", {}, {Hold, Free}, {}, true},
        {"an operation running before the dialog ends after it", {Hold}, {}, {Free}, false},
        {"an operation starting under the dialog ends after it", {}, {Hold}, {Free}, false},
        {"an operation running before the dialog ends under it", {Hold}, {Free}, {}, true},
    };
    fw::CWindow owner;
    ASSERT_TRUE(owner.Create(L"STATIC", nullptr, nullptr, L"owner", WS_POPUP | WS_VISIBLE));
    for (const auto& c : cases) {
        CountingHold hold(owner);
        auto run = [&hold](const std::vector<Step>& steps) {
            for (Step step : steps) step == Hold ? hold.Hold() : hold.Free();
        };
        run(c.before);
        TestDialog dialog;
        bool enabledUnderDialog = true;
        dialog.whileOpen = [&] {
            run(c.during);
            enabledUnderDialog = owner.IsWindowEnabled();
        };
        EXPECT_EQ(IDOK, dialog.DoModal(owner)) << c.name;
        EXPECT_FALSE(enabledUnderDialog) << c.name;
        EXPECT_EQ(1, hold.releases) << c.name;
        EXPECT_EQ(c.enabledAfterRun, owner.IsWindowEnabled() != FALSE) << c.name;
        run(c.after);
        EXPECT_TRUE(owner.IsWindowEnabled()) << c.name;
    }

    // A window the hold does not keep is left to the system.
    fw::CWindow other;
    ASSERT_TRUE(other.Create(L"STATIC", nullptr, nullptr, L"other", WS_POPUP | WS_VISIBLE));
    {
        CountingHold hold(owner);
        TestDialog dialog;
        bool enabledUnderDialog = true;
        dialog.whileOpen = [&] { enabledUnderDialog = other.IsWindowEnabled(); };
        EXPECT_EQ(IDOK, dialog.DoModal(other));
        EXPECT_FALSE(enabledUnderDialog);
        EXPECT_TRUE(other.IsWindowEnabled());
        EXPECT_EQ(0, hold.releases);
    }
    other.DestroyWindow();
    owner.DestroyWindow();
}

TEST(Dialog, ModelessDialogRunsInTheThreadsLoopUntilDestroyed)
{
    class Modeless : public fw::CModelessDialogImpl<Modeless> {
    public:
        enum { IDD = IDD_TEST_DIALOG };
        FW_BEGIN_MSG_MAP(Modeless)
            FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
            FW_MESSAGE_HANDLER(WM_TIMER, OnTimer)
            FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        FW_END_MSG_MAP()
        LRESULT OnInitDialog(UINT, WPARAM, LPARAM lParam, BOOL&) { initParam = lParam; SetTimer(1, 20); return TRUE; }
        LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&)
        {
            KillTimer(1);
            // Escape goes through the loop's filter to the dialog manager, which turns it into IDCANCEL.
            HWND edit = GetDlgItem(IDC_TEST_EDIT);
            ::PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
            return 0;
        }
        LRESULT OnCancel(WORD, WORD, HWND, BOOL&) { DestroyWindow(); return 0; }
        void OnFinalMessage(HWND hwnd) override
        {
            fw::CModelessDialogImpl<Modeless>::OnFinalMessage(hwnd);
            ::PostQuitMessage(7);
        }
        LPARAM initParam = 0;
    };

    fw::CMessageLoop loop;
    ASSERT_TRUE(fw::GetModule().AddMessageLoop(&loop));
    Modeless dialog;
    HWND hwnd = dialog.Create(nullptr, 99);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(99, dialog.initParam);
    dialog.ShowWindow(SW_SHOW);
    EXPECT_EQ(7, loop.Run());
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(nullptr, dialog.m_hWnd);
    EXPECT_TRUE(fw::GetModule().RemoveMessageLoop());
}

} // namespace
