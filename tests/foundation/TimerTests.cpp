// The timer manager: ids from 100, calls on the window's thread, killing from a handler.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "TimerManager.h"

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
    unsigned slowId = 0;
    std::thread([&] { slowId = manager->SetTimer(&slow, 40); }).join();   // any thread may set timers
    EXPECT_EQ(100u, fastId);
    EXPECT_EQ(101u, slowId);

    ASSERT_TRUE(guitest::PumpUntil([&] { return slow.ids.size() >= 2 && fast.ids.size() >= 3; }));
    manager->KillTimer(fastId);
    manager->KillTimer(slowId);
    manager->KillTimer(999);   // not registered: nothing happens
    for (unsigned id : fast.ids) EXPECT_EQ(fastId, id);
    for (unsigned id : slow.ids) EXPECT_EQ(slowId, id);
    for (DWORD thread : fast.threads) EXPECT_EQ(::GetCurrentThreadId(), thread);

    size_t fastCalls = fast.ids.size();
    guitest::PumpFor(100);
    EXPECT_EQ(fastCalls, fast.ids.size());
    EXPECT_EQ(102u, manager->SetTimer(&fast, 10));   // ids are not reused
    manager->KillTimer(102);
}

TEST(TimerManager, HandlerKillingItsOwnTimerGetsNoFurtherCalls)
{
    ITimerManager* manager = GetTimerManager();
    ASSERT_TRUE(manager->Create());
    Recorder once;
    once.killAfter = 1;
    ASSERT_NE(0u, manager->SetTimer(&once, 5));
    guitest::PumpFor(300);
    EXPECT_EQ(1u, once.ids.size());
}

} // namespace
