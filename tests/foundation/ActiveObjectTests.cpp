// Active objects on worker threads and on the GUI thread: where the served object lives,
// results and exceptions carried back, ordering, re-entrancy, destruction and discarded jobs.
#include <gtest/gtest.h>

#include "foundation/ActiveObject.h"
#include "foundation/ProcessWindow.h"
#include "GuiTestSupport.h"

#include <boost/ref.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// What the served objects did, from every thread.
struct Journal {
    // Served objects on worker threads and the test thread append at the same time, so every
    // access to entries takes this lock.
    std::mutex lock;
    std::vector<std::string> entries;
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> guard(lock);
        entries.push_back(entry);
    }
    // Returns a copy taken under the lock, so the test can compare it while other threads keep
    // adding.
    std::vector<std::string> Get()
    {
        std::lock_guard<std::mutex> guard(lock);
        return entries;
    }
};

// The object that the active objects serve: it reports the thread that built it through an out
// pointer, logs its destruction to the journal, and can report the thread that destroyed it.
class Served {
public:
    // The constructor writes the constructing thread's id through createdOn. destroyedOn_ starts
    // null, so the destructor reports its thread only after ReportDestructionTo was called.
    Served(Journal* journal, DWORD* createdOn) : journal_(journal), destroyedOn_(nullptr)
    {
        *createdOn = ::GetCurrentThreadId();
    }
    ~Served()
    {
        journal_->Add("destroyed");
        if (destroyedOn_) *destroyedOn_ = ::GetCurrentThreadId();
    }
    void ReportDestructionTo(DWORD* destroyedOn) { destroyedOn_ = destroyedOn; }

    int Add(int a, int b) { return a + b; }
    std::wstring Echo(std::wstring text) const { return text + L"!"; }
    DWORD ThreadOf() const { return ::GetCurrentThreadId(); }
    // Fail throws a std::runtime_error carrying the text. FailOddly throws an int, which does not
    // derive from std::exception.
    void Fail(std::string text) { throw std::runtime_error(text); }
    void FailOddly() { throw 42; }
    // As a member that calls on an object that is gone.
    int UseGoneObject() { throw boost::disposed_exception(); }
    void AppendTo(std::vector<int>& out, int value) { out.push_back(value); }
    void Record(std::string entry) { journal_->Add(entry); }
    void RecordSlowly(std::string entry)
    {
        std::this_thread::sleep_for(20ms);
        journal_->Add(entry);
    }
    // Blocks whichever thread runs the job until the event is set, or for at most 10 seconds, so
    // that thread is held on purpose.
    void WaitFor(HANDLE event) { ::WaitForSingleObject(event, 10000); }

private:
    Journal* journal_;
    DWORD* destroyedOn_;
};

using Worker = AOTL::detail::ActiveObject<Served, AOTL::OwnThread<Served, std::exception>>;
using OnGui = AOTL::detail::ActiveObject<Served, AOTL::GUIThread<Served, std::exception>>;

// Runs work on a new thread; the thread is left alone when the test gives up on it.
template <class R>
std::future<R> OnNewThread(std::function<R()> work)
{
    // The packaged_task is held by a shared_ptr, so the detached thread keeps it alive after this
    // function returns and the future can still be fulfilled.
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
    std::future<R> result = task->get_future();
    // Detached rather than joined, so a thread stuck in a call that never returns cannot stop the
    // test from ending.
    std::thread([task] { (*task)(); }).detach();
    return result;
}

// Waits on this thread, without pumping, until the condition holds.
bool HoldsWithin(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    // Only yields between checks and dispatches no messages, so jobs waiting for this thread's
    // message loop stay queued while this runs.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

template <class R>
bool ReadyWhilePumping(std::future<R>& result, DWORD timeoutMs = 10000)
{
    // Checks readiness with a zero timeout and dispatches this thread's messages between checks,
    // so GUI-thread jobs that the future depends on can run meanwhile.
    return guitest::PumpUntil([&] { return result.wait_for(0ms) == std::future_status::ready; }, timeoutMs);
}

class ActiveObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ProcessWindow::Instance(); }   // this thread is the GUI thread
    Journal journal_;
    // Overwritten by every Served built with it; the GUI tests compare it with this thread's id.
    DWORD createdOn_ = 0;
};

TEST_F(ActiveObjectTest, WorkerObjectLivesOnItsOwnThreadAndCarriesResultsBack)
{
    DWORD destroyedOn = 0;
    DWORD workerId = 0;
    {
        Worker worker(&journal_, &createdOn_);
        // The served object gets the address, so its destructor records the thread it runs on
        // wherever the worker destroys it.
        worker.Call(&Served::ReportDestructionTo, &destroyedOn);
        workerId = worker.Call(&Served::ThreadOf);
        EXPECT_NE(::GetCurrentThreadId(), workerId);
        // The worker thread that answered the call is also the thread that ran the constructor.
        EXPECT_EQ(workerId, createdOn_);
        EXPECT_EQ(5, worker.Call(&Served::Add, 2, 3));
        EXPECT_EQ(std::wstring(L"text!"), worker.Call(&Served::Echo, std::wstring(L"text")));
        std::vector<int> mine;
        worker.Call(&Served::AppendTo, boost::ref(mine), 7);   // a reference to the caller's own object
        EXPECT_EQ(std::vector<int>{7}, mine);
    }
    // Once the scope has closed, the destructor has run on the worker thread.
    EXPECT_EQ(workerId, destroyedOn);
    // The worker was joined: its thread has ended.
    HANDLE thread = ::OpenThread(SYNCHRONIZE, FALSE, workerId);
    // If the thread can no longer be opened, the check is skipped. Otherwise a zero-timeout wait
    // must already be signalled, so the thread ended before the destructor returned.
    if (thread) {
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, 0));
        ::CloseHandle(thread);
    }
}

TEST_F(ActiveObjectTest, ExceptionsReachTheCallerWithTheirTextsAndTheObjectStaysInService)
{
    Worker worker(&journal_, &createdOn_);
    struct Case {
        std::function<void()> call;
        std::string text;
    };
    // Each case pairs a call with the text that what() must give: the runtime_error keeps its own
    // text, and the thrown int is expected to arrive as "Unknown exception".
    std::vector<Case> cases = {
        {[&] { worker.Call(&Served::Fail, std::string("disk is full")); }, "disk is full"},
        {[&] { worker.Call(&Served::FailOddly); }, "Unknown exception"},
    };
    for (auto& c : cases) {
        try {
            c.call();
            // Reached only if Call returned normally.
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const boost::disposed_exception&) {
            ADD_FAILURE() << "a failing member is no disposed object";
        } catch (const std::exception& error) {
            EXPECT_EQ(c.text, error.what());
        }
    }
    // After two failed calls, the same worker still serves calls.
    EXPECT_EQ(3, worker.Call(&Served::Add, 1, 2));

    // Posted failures leave no trace; the next job runs normally.
    worker.Post(&Served::Fail, std::string("ignored"));
    worker.Post(&Served::FailOddly);
    worker.Post(&Served::Record, std::string("after failures"));
    // This call acts as a barrier: it returns only after the earlier posts have run, since jobs
    // run in order. The journal is therefore complete at the check below.
    worker.Call(&Served::ThreadOf);
    EXPECT_EQ(std::vector<std::string>{"after failures"}, journal_.Get());
}

TEST_F(ActiveObjectTest, ConstructorFailureReachesTheCreator)
{
    struct Refuses {
        // Always throws. For example, the code 5 gives "refused 5".
        explicit Refuses(int code) { throw std::runtime_error("refused " + std::to_string(code)); }
        void Nothing() {}
    };
    try {
        // The exception from the served object's constructor is expected to leave the active
        // object's constructor on this thread.
        AOTL::detail::ActiveObject<Refuses, AOTL::OwnThread<Refuses, std::exception>> object(5);
        FAIL() << "constructed";
    } catch (const std::exception& error) {
        EXPECT_STREQ("refused 5", error.what());
    }
}

TEST_F(ActiveObjectTest, JobsOfSeveralPostersRunInEachPostersOrder)
{
    Worker worker(&journal_, &createdOn_);
    auto poster = [&](const std::string& name) {
        // Each poster posts 50 jobs, tagged with its letter and numbered 0 to 49.
        for (int i = 0; i < 50; ++i) worker.Post(&Served::Record, name + std::to_string(i));
    };
    std::thread first(poster, "a"), second(poster, "b");
    first.join();
    second.join();
    worker.Call(&Served::ThreadOf);   // every earlier job has run
    std::vector<std::string> entries = journal_.Get();
    ASSERT_EQ(100u, entries.size());
    int nextA = 0, nextB = 0;
    for (const std::string& entry : entries) {
        // Entries from the two posters may interleave, but each poster's own entries must come in
        // order, checked with a separate counter per letter. For example, "a0 b0 a1" passes and
        // "a1 a0" fails.
        int& next = entry[0] == 'a' ? nextA : nextB;
        EXPECT_EQ(std::to_string(next), entry.substr(1));
        ++next;
    }
}

TEST_F(ActiveObjectTest, DestroyingFromAnotherThreadRunsTheQueuedJobsFirst)
{
    // Created on the heap so the delete happens while jobs are still queued. Each RecordSlowly
    // sleeps 20 ms, so the jobs are still pending when delete begins.
    auto* worker = new Worker(&journal_, &createdOn_);
    for (int i = 1; i <= 3; ++i) worker->Post(&Served::RecordSlowly, "job " + std::to_string(i));
    delete worker;
    // The destruction waits for all three queued jobs before the served object is destroyed.
    EXPECT_EQ((std::vector<std::string>{"job 1", "job 2", "job 3", "destroyed"}), journal_.Get());
}

// A worker object that tells when its destruction has begun.
class SignallingWorker : public Worker {
public:
    SignallingWorker(Journal* journal, DWORD* createdOn, HANDLE destroying)
        : Worker(journal, createdOn), destroying_(destroying)
    {
    }
    // This destructor runs before the Worker base destructor, so the event is set as the
    // destruction begins, before any of the base's teardown.
    ~SignallingWorker() override { ::SetEvent(destroying_); }
private:
    HANDLE destroying_;
};

TEST_F(ActiveObjectTest, ACallQueuedAfterTheDestructionBeganIsDisposed)
{
    // Manual-reset events, created unset.
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE destroying = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE calling = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto* worker = new SignallingWorker(&journal_, &createdOn_, destroying);
    // The WaitFor job occupies the worker thread until release is set, so the later jobs stay
    // queued and the counts below are exact.
    worker->Post(&Served::WaitFor, release);   // holds the worker thread
    // A queue count of zero means the held job was taken from the queue and is now running.
    ASSERT_TRUE(HoldsWithin([worker] { return worker->QueuedJobs() == 0; })) << "the held job never starts";

    // The delete happens on a separate thread because it is expected to block, and the test thread
    // must still queue the late call and then release the held job.
    std::future<bool> destroyer = OnNewThread<bool>([worker] {
        delete worker;
        return true;
    });
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(destroying, 10000));
    // The destruction is expected to add exactly one job, queued behind the held one.
    ASSERT_TRUE(HoldsWithin([worker] { return worker->QueuedJobs() == 1; }))
        << "the destroying job is not queued behind the held one";
    std::future<std::string> lateCaller = OnNewThread<std::string>([worker, calling] {
        try {
            ::SetEvent(calling);
            return "returned " + std::to_string(worker->Call(&Served::Add, 2, 3));
        } catch (const boost::disposed_exception& error) {
            return std::string("disposed: ") + error.what();
        } catch (const std::exception& error) {
            return std::string("other: ") + error.what();
        }
    });
    // The late call must be the second queued job, so it sits behind the destroying job.
    ASSERT_TRUE(HoldsWithin([worker] { return worker->QueuedJobs() == 2; }))
        << "the late call is not queued behind the destroying job";
    ::SetEvent(release);

    ASSERT_EQ(std::future_status::ready, lateCaller.wait_for(10s)) << "the late caller waits forever";
    // The late call is turned away with disposed_exception, whose text is "Object disposed".
    EXPECT_EQ("disposed: Object disposed", lateCaller.get());
    ASSERT_EQ(std::future_status::ready, destroyer.wait_for(10s)) << "the destruction does not end";
    // Add never ran. The only entry is the served object's own destruction.
    EXPECT_EQ((std::vector<std::string>{"destroyed"}), journal_.Get());
    ::CloseHandle(calling);
    ::CloseHandle(destroying);
    ::CloseHandle(release);
}

// A served object that deletes its own active object from one of its jobs.
class SelfOwner {
public:
    explicit SelfOwner(std::atomic<void*>* holder) : holder_(holder) {}
    DWORD ThreadOf() const { return ::GetCurrentThreadId(); }
    int Add(int a, int b) { return a + b; }
    void DestroyHolderAfter(HANDLE release);
private:
    // Points to the atomic that holds the active object as void*. The test sets it after
    // construction, because the object's address is not known before then.
    std::atomic<void*>* holder_;
};
using SelfOwned = AOTL::detail::ActiveObject<SelfOwner, AOTL::OwnThread<SelfOwner, std::exception>>;

void SelfOwner::DestroyHolderAfter(HANDLE release)
{
    ::WaitForSingleObject(release, 10000);
    // The exchange takes the pointer and leaves null, which the test reads to confirm the delete
    // happened. The delete runs on the worker thread, inside one of that thread's own jobs.
    delete static_cast<SelfOwned*>(holder_->exchange(nullptr));
}

TEST_F(ActiveObjectTest, SelfDestructionReleasesQueuedCallersAndEndsTheWorkerWithoutAJoin)
{
    std::atomic<void*> holder{nullptr};
    auto* object = new SelfOwned(&holder);
    holder = object;
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Records the worker's id so the test can later check that this thread ends.
    DWORD workerId = object->Call(&SelfOwner::ThreadOf);
    object->Post(&SelfOwner::DestroyHolderAfter, release);
    ASSERT_TRUE(HoldsWithin([object] { return object->QueuedJobs() == 0; })) << "the destroying job never starts";

    HANDLE calling = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::future<std::string> queuedCaller = OnNewThread<std::string>([object, calling] {
        try {
            ::SetEvent(calling);
            object->Call(&SelfOwner::Add, 1, 1);
            return std::string("returned");
        } catch (const boost::disposed_exception& error) {
            return std::string("disposed: ") + error.what();
        } catch (const std::exception& error) {
            return std::string("other: ") + error.what();
        }
    });
    ASSERT_TRUE(HoldsWithin([object] { return object->QueuedJobs() == 1; }))
        << "the call is not queued behind the destroying job";
    ::SetEvent(release);

    ASSERT_EQ(std::future_status::ready, queuedCaller.wait_for(10s)) << "the queued caller waits forever";
    // The call queued behind the self-destruction is released with disposed_exception instead of
    // waiting forever.
    EXPECT_EQ("disposed: Object disposed", queuedCaller.get());
    EXPECT_EQ(nullptr, holder.load());
    HANDLE thread = ::OpenThread(SYNCHRONIZE, FALSE, workerId);
    if (thread) {
        // Nothing joins the worker after it deleted its own active object, so its thread must end
        // on its own within 10 seconds.
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, 10000));
        ::CloseHandle(thread);
    }
    ::CloseHandle(calling);
    ::CloseHandle(release);
}

TEST_F(ActiveObjectTest, GuiObjectIsCalledOnTheGuiThreadFromWorkers)
{
    OnGui gui(&journal_, &createdOn_);
    EXPECT_EQ(::GetCurrentThreadId(), createdOn_);   // built directly: this is the GUI thread
    // Runs on a worker; each call is served only when the GUI thread dispatches messages inside
    // ReadyWhilePumping.
    std::future<std::string> fromWorker = OnNewThread<std::string>([&gui] {
        std::string report = std::to_string(gui.Call(&Served::ThreadOf)) + " " +
                             std::to_string(gui.Call(&Served::Add, 20, 22));
        try {
            gui.Call(&Served::Fail, std::string("shown on the GUI thread"));
        } catch (const std::exception& error) {
            report += std::string(" ") + error.what();
        }
        return report;
    });
    ASSERT_TRUE(ReadyWhilePumping(fromWorker));
    // The expected report is the GUI thread's id, then 20 + 22 = 42, then the text of the
    // exception thrown on the GUI thread.
    EXPECT_EQ(std::to_string(::GetCurrentThreadId()) + " 42 shown on the GUI thread", fromWorker.get());
}

TEST_F(ActiveObjectTest, OnTheGuiThreadCallsRunAtOnceAndPostsWaitForTheLoop)
{
    OnGui gui(&journal_, &createdOn_);
    gui.Post(&Served::Record, std::string("posted"));
    EXPECT_TRUE(journal_.Get().empty());   // queued, also on the owner thread
    gui.Call(&Served::Record, std::string("called"));   // overtakes the queued job, no deadlock
    EXPECT_EQ(std::vector<std::string>{"called"}, journal_.Get());
    // The posted job runs only once messages are dispatched.
    ASSERT_TRUE(guitest::PumpUntil([&] { return journal_.Get().size() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"called", "posted"}), journal_.Get());
}

TEST_F(ActiveObjectTest, PostedJobWhoseGuiObjectIsGoneDoesNothing)
{
    {
        OnGui gui(&journal_, &createdOn_);
        // The job is posted and its active object is destroyed at once, before any pumping.
        gui.Post(&Served::Record, std::string("too late"));
    }
    // Jobs run in order: once a later job has run, the one before it has had its turn.
    OnGui later(&journal_, &createdOn_);
    later.Post(&Served::Record, std::string("later"));
    ASSERT_TRUE(guitest::PumpUntil([&] { return journal_.Get().size() == 2; }));
    // "destroyed" comes from the first object, and "too late" is never recorded. The second object
    // is still alive here, so its own destruction entry comes after the check.
    EXPECT_EQ((std::vector<std::string>{"destroyed", "later"}), journal_.Get());
}

TEST_F(ActiveObjectTest, WorkerWaitingOnAGuiObjectDestroyedBeforeItsJobRanIsReleased)
{
    auto* gui = new OnGui(&journal_, &createdOn_);
    // Taken as a baseline, since the queue may already hold jobs before the call.
    const size_t queuedBefore = gui->QueuedJobs();
    std::future<std::string> caller = OnNewThread<std::string>([gui] {
        try {
            return std::to_string(gui->Call(&Served::Add, 1, 2));
        } catch (const boost::disposed_exception&) {
            return std::string("disposed");
        }
    });
    // The GUI thread does not pump yet: the caller's job waits in its queue.
    ASSERT_TRUE(HoldsWithin([&] { return gui->QueuedJobs() > queuedBefore; })) << "the call is never queued";
    // Deleted on the GUI thread while the caller's job is still waiting in the queue.
    delete gui;
    // Pumping lets the leftover job run, and it must release the caller with disposed_exception.
    ASSERT_TRUE(ReadyWhilePumping(caller)) << "the caller waits forever";
    EXPECT_EQ("disposed", caller.get());
}

// The job that runs such a member ends quietly, as one whose own target is gone; its caller
// must still hear of it.
TEST_F(ActiveObjectTest, ACallerWhoseMemberMeetsAGoneObjectIsReleased)
{
    Worker worker(&journal_, &createdOn_);
    OnGui gui(&journal_, &createdOn_);
    std::future<std::string> caller = OnNewThread<std::string>([&] {
        std::string heard;
        for (int round = 0; round < 2; ++round) {
            try {
                // Round 0 goes through the worker and round 1 through the GUI thread. In both, the
                // member itself throws disposed_exception.
                round == 0 ? worker.Call(&Served::UseGoneObject) : gui.Call(&Served::UseGoneObject);
                heard += "returned;";
            } catch (const boost::disposed_exception&) {
                heard += "disposed;";
            }
        }
        return heard;
    });
    ASSERT_TRUE(ReadyWhilePumping(caller)) << "the caller waits forever";
    EXPECT_EQ("disposed;disposed;", caller.get());
    // The worker, like the first round, still serves calls afterwards.
    EXPECT_EQ(3, worker.Call(&Served::Add, 1, 2)) << "the object stays in service";
}

TEST_F(ActiveObjectTest, ModalLoopOnTheGuiThreadKeepsRunningLaterJobs)
{
    // Job 1 opens a real modal message box; job 2, posted by a worker while the box is up,
    // runs inside the box's loop and closes it.
    struct Modal {
        Journal* journal;
        explicit Modal(Journal* j) : journal(j) {}
        void ShowBox()
        {
            journal->Add("box opened");
            // MessageBoxW runs its own modal message loop, which dispatches messages, so jobs for
            // the GUI thread can run while the box is open.
            int answer = ::MessageBoxW(nullptr, L"Waiting for the next job", L"Re-entrancy test", MB_OKCANCEL);
            // The answer 2 is IDCANCEL, from the click that CloseBox posts.
            journal->Add("box closed with " + std::to_string(answer));
        }
        void CloseBox()
        {
            journal->Add("second job");
            HWND box = guitest::FindOwnWindow(L"#32770", L"Re-entrancy test");
            // Posted rather than sent, so the box handles the click in its own loop after this job
            // returns.
            if (box) ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    };
    AOTL::detail::ActiveObject<Modal, AOTL::GUIThread<Modal, std::exception>> modal(&journal_);
    // Posted so that it runs from the pump below instead of blocking the test here.
    modal.Post(&Modal::ShowBox);
    std::thread poster([&] {
        // Waits up to 15 s for the box; CloseBox is posted even if the box never appears.
        HoldsWithin([] { return guitest::FindOwnWindow(L"#32770", L"Re-entrancy test") != nullptr; }, 15s);
        modal.Post(&Modal::CloseBox);
    });
    bool ended = guitest::PumpUntil([&] { return journal_.Get().size() == 3; }, 15000);
    // Joined before asserting, so the poster never outlives the active object it posts to.
    poster.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ((std::vector<std::string>{"box opened", "second job", "box closed with 2"}), journal_.Get());
}

} // namespace
