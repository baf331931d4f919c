// Observers notified on the GUI thread, later, once per registration.
#include <gtest/gtest.h>

#include "foundation/Observers.h"
#include "GuiTestSupport.h"

#include <boost/make_shared.hpp>

#include <thread>
#include <vector>

namespace {

// Keeps a count and the thread id of every Update call, so a test can check both how often and on
// which thread a deferred notification ran.
class CountingObserver : public IObserver {
public:
    void Update() override
    {
        ++updates;
        threads.push_back(::GetCurrentThreadId());
    }
    int updates = 0;
    std::vector<DWORD> threads;
};

class ObserverTest : public ::testing::Test {
protected:
    // Creating the process window first ties it to the test's thread, so the queued updates run
    // there whenever the test pumps messages.
    void SetUp() override { ProcessWindow::Instance(); }
};

TEST_F(ObserverTest, EachObserverOnceUpdatedLaterPerNotification)
{
    auto first = boost::make_shared<CountingObserver>();
    auto second = boost::make_shared<CountingObserver>();
    ActiveObserverList list;
    list.NotifyAll();   // empty: nothing to do
    EXPECT_TRUE(list.Add(first));
    // Add refuses a second registration of the same object, even through a new shared_ptr, and
    // refuses a null pointer; only the two distinct observers are kept.
    EXPECT_FALSE(list.Add(first));
    EXPECT_FALSE(list.Add(boost::shared_ptr<IObserver>(first)));   // the same object again
    EXPECT_FALSE(list.Add(boost::shared_ptr<IObserver>()));
    EXPECT_TRUE(list.Add(second));

    list.NotifyAll();
    list.NotifyAll();
    EXPECT_EQ(0, first->updates);   // never inside the notifier's call
    ASSERT_TRUE(guitest::PumpUntil([&] { return first->updates == 2 && second->updates == 2; }));
    // Draining the queue once the counts reach two shows that no further update is pending: two
    // NotifyAll calls give exactly two updates per observer.
    ASSERT_TRUE(guitest::PumpQueuedJobs());
    EXPECT_EQ(2, first->updates);
    EXPECT_EQ(2, second->updates);
}

TEST_F(ObserverTest, UpdatesFromAWorkerRunOnTheGuiThread)
{
    auto observer = boost::make_shared<CountingObserver>();
    ActiveObserver forwarder(observer);
    // Update is called on a worker thread, but the observer sees it on the GUI thread after the
    // test pumps.
    std::thread worker([&] { forwarder.Update(); });
    worker.join();
    ASSERT_TRUE(guitest::PumpUntil([&] { return observer->updates == 1; }));
    EXPECT_EQ(std::vector<DWORD>{::GetCurrentThreadId()}, observer->threads);
}

TEST_F(ObserverTest, ListReleasesItsObserversAndPendingUpdatesFindNothing)
{
    auto observer = boost::make_shared<CountingObserver>();
    {
        ActiveObserverList list;
        list.Add(observer);
        EXPECT_EQ(3, observer.use_count());   // the key and the forwarder hold it too
        list.NotifyAll();
    }
    // Once the list is gone, the test holds the only reference, so the update queued by NotifyAll
    // finds no observer and the count stays at zero.
    EXPECT_EQ(1, observer.use_count());
    ASSERT_TRUE(guitest::PumpQueuedJobs());
    EXPECT_EQ(0, observer->updates);
}

} // namespace
