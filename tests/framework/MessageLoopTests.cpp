// The message loop of a thread, its filters and idle handlers, and the module's loops.
#include <gtest/gtest.h>

#include "framework/IdleJob.h"
#include "framework/MessageLoop.h"
#include "framework/Module.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

// A message in the application's private range, so nothing the system posts is taken for a probe;
// the filters, idle scripts and window procedures here react only to it.
constexpr UINT kProbe = WM_APP + 40;

// Shared by every filter, idle handler and window procedure in this file; each test clears it
// first, because the expectations compare the whole log in order.
std::vector<std::string> g_events;

// Logs each probe it is asked about; with consume set it answers TRUE, which the tests expect to
// keep the message from older filters and from dispatch.
class Filter : public fw::IMessageFilter {
public:
    Filter(std::string name, bool consume) : name_(std::move(name)), consume_(consume) {}
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Other messages pass with FALSE and leave no entry, so system traffic never shows up in
        // the log.
        if (msg->message != kProbe) return FALSE;
        g_events.push_back("filter " + name_);
        return consume_ ? TRUE : FALSE;
    }
    void SetConsume(bool consume) { consume_ = consume; }
private:
    std::string name_;
    bool consume_;
};

class Idle : public fw::IIdleHandler {
public:
    explicit Idle(std::string name) : name_(std::move(name)) {}
    BOOL OnIdle() override
    {
        g_events.push_back("idle " + name_);
        return FALSE;
    }
private:
    std::string name_;
};

// Receives what the loop dispatches, and drives the test's script from inside the loop.
LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The wParam goes into the entry so a test can tell which posted probe reached dispatch;
    // everything else takes default handling.
    if (msg == kProbe) {
        g_events.push_back("dispatched " + std::to_string(wParam));
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_events.clear();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &ProbeProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"RavoFrameworkTestProbe";
        ::RegisterClassExW(&wc);
        // A parent of HWND_MESSAGE makes a message-only window that is never shown or painted.
        // Registration above is not checked, since from the second test on the class already
        // exists and creation still works with it.
        probe_ = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                   nullptr);
        ASSERT_TRUE(probe_);
    }
    void TearDown() override { ::DestroyWindow(probe_); }
    HWND probe_ = nullptr;
};

TEST_F(MessageLoopTest, FiltersAskedLastAddedFirstAndIdleHandlersInOrder)
{
    fw::CMessageLoop loop;
    Filter first("first", false), second("second", true);
    Idle idleA("a"), idleB("b");
    EXPECT_TRUE(loop.AddMessageFilter(&first));
    EXPECT_TRUE(loop.AddMessageFilter(&second));
    // The same filter cannot be added twice; the second add answers false.
    EXPECT_FALSE(loop.AddMessageFilter(&second));
    EXPECT_TRUE(loop.AddIdleHandler(&idleA));
    EXPECT_TRUE(loop.AddIdleHandler(&idleB));

    // The queue is empty at the start: idle work runs once before the first message.
    ::PostMessageW(probe_, kProbe, 1, 0);   // consumed by "second"; "first" never asked
    ::PostQuitMessage(3);
    // Both messages were queued before Run started, so the log holds no idle call; Run returns the
    // code given to PostQuitMessage, and the consumed probe is never dispatched.
    EXPECT_EQ(3, loop.Run());
    EXPECT_EQ((std::vector<std::string>{"filter second"}), g_events);

    g_events.clear();
    EXPECT_TRUE(loop.RemoveMessageFilter(&second));
    // Removing a filter that is already gone answers false.
    EXPECT_FALSE(loop.RemoveMessageFilter(&second));
    EXPECT_TRUE(loop.RemoveIdleHandler(&idleA));
    // Run starts with an empty queue: idle runs, then the posted messages arrive.
    struct Poster : fw::IIdleHandler {
        HWND probe;
        int runs = 0;
        BOOL OnIdle() override
        {
            // Posts only on its first call, so later idle passes add nothing and the loop ends on
            // the quit message.
            if (runs++ == 0) {
                ::PostMessageW(probe, kProbe, 2, 0);
                ::PostQuitMessage(4);
            }
            return FALSE;
        }
    } poster;
    poster.probe = probe_;
    loop.AddIdleHandler(&poster);
    EXPECT_EQ(4, loop.Run());
    // Only idleB is left to log, and it runs before the poster that was added after it; "first"
    // does not consume, so probe 2 is dispatched after it.
    EXPECT_EQ((std::vector<std::string>{"idle b", "filter first", "dispatched 2"}), g_events);
}

TEST_F(MessageLoopTest, PaintsAndMouseMovesDoNotArmIdleWorkAgain)
{
    fw::CMessageLoop loop;
    struct Script : fw::IIdleHandler {
        HWND probe;
        int runs = 0;
        BOOL OnIdle() override
        {
            g_events.push_back("idle");
            // The first call queues a mouse move and a probe; the window procedure logs only the
            // probe, and the second idle call ends the loop, so exactly two idle entries are
            // expected.
            if (++runs == 1) {
                // Only a mouse move follows: no further idle call for it.
                ::PostMessageW(probe, WM_MOUSEMOVE, 0, 0);
                ::PostMessageW(probe, kProbe, 5, 0);   // a real message arms idle work again
            } else {
                ::PostQuitMessage(0);
            }
            return FALSE;
        }
    } script;
    script.probe = probe_;
    loop.AddIdleHandler(&script);
    EXPECT_EQ(0, loop.Run());
    EXPECT_EQ((std::vector<std::string>{"idle", "dispatched 5", "idle"}), g_events);
}

TEST_F(MessageLoopTest, FilterMayRemoveItselfWhileAsked)
{
    fw::CMessageLoop loop;
    struct Leaving : fw::IMessageFilter {
        fw::CMessageLoop* loop;
        BOOL PreTranslateMessage(MSG* msg) override
        {
            if (msg->message == kProbe) {
                g_events.push_back("leaving");
                // The expected log shows the older filter is still asked for this same message
                // after the removal, and only the older filter is asked for probe 2.
                loop->RemoveMessageFilter(this);
            }
            return FALSE;
        }
    } leaving;
    leaving.loop = &loop;
    Filter older("older", false);
    loop.AddMessageFilter(&older);
    // Added last, so it is asked first.
    loop.AddMessageFilter(&leaving);
    ::PostMessageW(probe_, kProbe, 1, 0);
    ::PostMessageW(probe_, kProbe, 2, 0);
    ::PostQuitMessage(0);
    loop.Run();
    EXPECT_EQ((std::vector<std::string>{"leaving", "filter older", "dispatched 1", "filter older", "dispatched 2"}),
              g_events);
}

TEST(Module, KeepsOneLoopPerThreadAndTheResourceInstance)
{
    fw::Module& module = fw::GetModule();
    EXPECT_EQ(&module, &fw::GetModule());
    fw::CMessageLoop mine, again, theirs;
    ASSERT_TRUE(module.AddMessageLoop(&mine));
    // One loop per thread: a second loop for the same thread is refused.
    EXPECT_FALSE(module.AddMessageLoop(&again));
    DWORD mainThread = ::GetCurrentThreadId();
    DWORD otherThread = 0;
    fw::CMessageLoop* seenFromOther = nullptr;
    // The thread looks up the main thread's loop by its id and registers a loop of its own; the
    // join before the reads below makes its writes visible here.
    std::thread other([&] {
        otherThread = ::GetCurrentThreadId();
        seenFromOther = module.GetMessageLoop(mainThread);
        module.AddMessageLoop(&theirs);
    });
    other.join();
    EXPECT_EQ(&mine, seenFromOther);
    // The other thread's loop is still found by its id after that thread has ended.
    EXPECT_EQ(&theirs, module.GetMessageLoop(otherThread));
    EXPECT_EQ(&mine, module.GetMessageLoop());
    // RemoveMessageLoop without an id acts on the calling thread's loop; a second call finds none
    // and answers false.
    EXPECT_TRUE(module.RemoveMessageLoop());
    EXPECT_EQ(nullptr, module.GetMessageLoop());
    EXPECT_FALSE(module.RemoveMessageLoop());
}

} // namespace

// Work for after the first paint: it runs once, after the queued messages and the paint of a
// window shown before the loop, and never again at later idle times; one dropped before the
// loop runs never runs.
TEST(IdleJob, RunsOnceAfterTheQueuedMessagesAndThePendingPaint)
{
    struct Painted {
        static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
        {
            // BeginPaint and EndPaint validate the update region; without them the window would
            // stay invalid and the job would see a paint still pending.
            if (msg == WM_PAINT) {
                PAINTSTRUCT paint;
                ::BeginPaint(hwnd, &paint);
                ::EndPaint(hwnd, &paint);
                g_events.push_back("paint");
                return 0;
            }
            if (msg == kProbe) {
                g_events.push_back("dispatched " + std::to_string(wParam));
                return 0;
            }
            return ::DefWindowProcW(hwnd, msg, wParam, lParam);
        }
    };
    g_events.clear();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Painted::Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"RavoFrameworkTestPainted";
    ::RegisterClassExW(&wc);
    // A visible top-level window so a real paint is due: shown without activation and invalidated,
    // with probe 1 queued behind it, all before the loop exists.
    HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"idle job", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                    nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(window);
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    ::InvalidateRect(window, nullptr, TRUE);
    ::PostMessageW(window, kProbe, 1, 0);

    fw::CMessageLoop loop;
    int runs = 0;
    bool paintPendingAtRun = true;
    fw::CIdleJob job(loop, [&] {
        ++runs;
        g_events.push_back("job");
        // GetUpdateRect answers nonzero while part of the window still awaits painting; the test
        // expects zero here, meaning the paint came first.
        paintPendingAtRun = ::GetUpdateRect(window, nullptr, FALSE) != FALSE;
        ::PostMessageW(window, kProbe, 2, 0);   // a real message: idle time comes again
    });
    {
        // Destroyed at the end of this block, before Run; its action is expected never to appear.
        fw::CIdleJob dropped(loop, [&] { g_events.push_back("dropped job"); });
    }
    EXPECT_TRUE(job.Pending());
    struct Quit : fw::IIdleHandler {
        int idles = 0;
        BOOL OnIdle() override
        {
            // Ends the loop at its second idle call; the job's probe 2 is expected to be
            // dispatched before that.
            if (++idles == 2) ::PostQuitMessage(0);
            return FALSE;
        }
    } quit;
    loop.AddIdleHandler(&quit);
    EXPECT_EQ(0, loop.Run());
    ::DestroyWindow(window);

    // The job ran once, though idle time came again after its probe, and it is no longer pending.
    EXPECT_EQ(1, runs);
    EXPECT_FALSE(job.Pending());
    EXPECT_FALSE(paintPendingAtRun) << "the window was painted before the job ran";
    // Index of an event's first entry; an event never logged gets the log's size, so it compares
    // as later than any logged one.
    const auto at = [](const char* event) { return std::find(g_events.begin(), g_events.end(), event) - g_events.begin(); };
    EXPECT_LT(at("dispatched 1"), at("job"));
    EXPECT_LT(at("paint"), at("job"));
    EXPECT_LT(at("job"), at("dispatched 2"));
    EXPECT_EQ(g_events.end(), std::find(g_events.begin(), g_events.end(), "dropped job"));
}
