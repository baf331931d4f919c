// The timer manager: ids from 100, calls on the window's thread, killing from a handler.
#include <gtest/gtest.h>

#include "foundation/TimerManager.h"
#include "GuiTestSupport.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

class Recorder : public ITimerHandler {
public:
    void OnTimer(unsigned id) override
    {
        ids.push_back(id);
        threads.push_back(::GetCurrentThreadId());
        if (killAfter && ids.size() == killAfter) GetTimerManager()->KillTimer(id);
    }
    std::vector<unsigned> ids;
    std::vector<DWORD> threads;
    size_t killAfter = 0;
};

TEST(TimerManager, IdsCountFromOneHundredAndEachHandlerGetsItsOwn)
{
    ITimerManager* manager = GetTimerManager();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(manager, GetTimerManager());
    Recorder fast, slow;
    EXPECT_EQ(0u, manager->SetTimer(&fast, 10));   // no window yet
    ASSERT_TRUE(manager->Create());

    unsigned fastId = manager->SetTimer(&fast, 10);
    // Any thread may set timers; the window's thread keeps dispatching meanwhile.
    std::atomic<unsigned> slowId{0};
    std::atomic<bool> setDone{false};
    std::thread setter([&] {
        slowId = manager->SetTimer(&slow, 40);
        setDone = true;
    });
    ASSERT_TRUE(guitest::PumpUntil([&] { return setDone.load(); }));
    setter.join();
    EXPECT_EQ(100u, fastId);
    EXPECT_EQ(101u, slowId.load());

    ASSERT_TRUE(guitest::PumpUntil([&] { return slow.ids.size() >= 2 && fast.ids.size() >= 3; }));
    manager->KillTimer(fastId);
    std::atomic<bool> killDone{false};
    std::thread killer([&] {   // killing works from any thread as well
        manager->KillTimer(slowId.load());
        manager->KillTimer(999);   // not registered: nothing happens
        killDone = true;
    });
    ASSERT_TRUE(guitest::PumpUntil([&] { return killDone.load(); }));
    killer.join();
    for (unsigned id : fast.ids) EXPECT_EQ(fastId, id);
    for (unsigned id : slow.ids) EXPECT_EQ(slowId.load(), id);
    for (DWORD thread : fast.threads) EXPECT_EQ(::GetCurrentThreadId(), thread);

    size_t fastCalls = fast.ids.size();
    size_t slowCalls = slow.ids.size();
    // A timer of the slow one's period fires several times; the killed ones must not meanwhile.
    Recorder reference;
    EXPECT_EQ(102u, manager->SetTimer(&reference, 40));   // ids are not reused
    ASSERT_TRUE(guitest::PumpUntil([&] { return reference.ids.size() >= 4; }));
    manager->KillTimer(102);
    EXPECT_EQ(fastCalls, fast.ids.size());
    EXPECT_EQ(slowCalls, slow.ids.size()) << "a timer killed from another thread still fires";
    for (DWORD thread : slow.threads) EXPECT_EQ(::GetCurrentThreadId(), thread);
}

TEST(TimerManager, HandlerKillingItsOwnTimerGetsNoFurtherCalls)
{
    ITimerManager* manager = GetTimerManager();
    ASSERT_TRUE(manager->Create());
    Recorder once;
    once.killAfter = 1;
    ASSERT_NE(0u, manager->SetTimer(&once, 5));
    ASSERT_TRUE(guitest::PumpUntil([&] { return !once.ids.empty(); }));
    // A timer of the same period fires several times; one still running would fire meanwhile.
    Recorder reference;
    unsigned referenceId = manager->SetTimer(&reference, 5);
    ASSERT_TRUE(guitest::PumpUntil([&] { return reference.ids.size() >= 5; }));
    manager->KillTimer(referenceId);
    EXPECT_EQ(1u, once.ids.size());
}

// A handler that sets and kills a timer of its own on every call, on the window's thread.
class Churner : public ITimerHandler {
public:
    void OnTimer(unsigned) override
    {
        ++calls;
        GetTimerManager()->KillTimer(GetTimerManager()->SetTimer(&idle, 1000));
    }
    Recorder idle;
    std::atomic<int> calls{0};
};

TEST(TimerManager, OtherThreadsSetAndKillWhileHandlersRun)
{
    ITimerManager* manager = GetTimerManager();
    ASSERT_TRUE(manager->Create());
    Churner churner;
    const unsigned churnId = manager->SetTimer(&churner, 1);
    ASSERT_NE(0u, churnId);

    std::atomic<int> finished{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w) {
        workers.emplace_back([&] {
            Recorder unused;
            for (int i = 0; i < 30; ++i) {
                const unsigned id = manager->SetTimer(&unused, 1000);
                if (id < CTimerManager::kFirstId) ++refused;
                manager->KillTimer(id);
            }
            ++finished;
        });
    }
    // A timer fires only while nothing else is queued: the handler has run at least once too.
    const bool done = guitest::PumpUntil([&] { return finished.load() == 3 && churner.calls.load() > 0; });
    manager->KillTimer(churnId);
    if (!done) {
        // Leave no thread behind that waits for this one.
        for (auto& worker : workers) worker.detach();
        FAIL() << "setting timers from other threads hangs while handlers run";
    }
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(0, refused.load());
    EXPECT_GT(churner.calls.load(), 0);
}

} // namespace
