/*
 * Checks the command executors and the directory scanner. The GUI-thread executor runs a job
 * directly when called on the GUI thread. When called from another thread, it runs the job on the
 * GUI thread while the caller waits, and a failure reaches the caller as an exception with the
 * job's what() text. Threads that ask for the own-thread executor at the same moment get one
 * shared instance. Scans queued with StartDirectoryScan run one after another on a worker and hand
 * their file lists to continuations. OtherThread and PumpUntil keep the test thread dispatching
 * messages while another thread waits on it.
 */
#include "application/CommandExecutors.h"
#include "application/CommandManager.h"
#include "ProgressTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using progresstest::PumpUntil;

// Runs work on a thread of its own while the test's thread (the GUI thread) dispatches its
// messages until the work has ended.
class OtherThread {
public:
    // The thread starts at construction, so work may already run before the constructor returns.
    // The lambda captures this and writes done_, so done_ must be built before thread_; the member
    // order below ensures that.
    explicit OtherThread(std::function<void()> work)
        : thread_([this, work] {
              work();
              done_ = true;
          })
    {
    }
    // Joins unconditionally, so destruction blocks until work has ended, even when the test
    // stopped pumping early.
    ~OtherThread() { thread_.join(); }
    // Dispatches this thread's messages until work has set done_, and returns PumpUntil's result.
    // The tests assert on that result before reading anything work wrote.
    bool FinishWhilePumping() { return PumpUntil([this] { return done_.load(); }); }

private:
    // Atomic because the worker thread writes it while the pumping thread reads it.
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// On the GUI thread, Execute calls the job itself. The recorded id is this thread's, a thrown
// std::invalid_argument keeps its type, and an empty function fails with boost::bad_function_call.
TEST(GuiExecutor, OnTheGuiThreadTheJobRunsBeforeExecuteReturnsAndFailuresPassUnchanged)
{
    GUIThreadCommandExecutor* executor = GUIThreadCommandExecutor::Instance();
    DWORD ranOn = 0;
    executor->Execute([&ranOn] { ranOn = ::GetCurrentThreadId(); });
    EXPECT_EQ(::GetCurrentThreadId(), ranOn);
    EXPECT_THROW(executor->Execute([] { throw std::invalid_argument("bad"); }), std::invalid_argument);
    EXPECT_THROW(executor->Execute(boost::function<void()>()), boost::bad_function_call);
}

// From another thread, Execute returns only after the GUI thread has run the job, so ranOn is set
// by then. Failures are caught as std::exception and compared only by their text.
TEST(GuiExecutor, AnotherThreadWaitsForTheJobOnTheGuiThreadAndGetsItsFailureAsText)
{
    const DWORD gui = ::GetCurrentThreadId();
    DWORD ranOn = 0;
    bool ranBeforeReturn = false;
    std::string failure;
    std::string emptyFailure;
    // Everything is captured by reference. The locals outlive the thread because other is declared
    // after them, so its destructor joins first.
    OtherThread other([&] {
        GUIThreadCommandExecutor* executor = GUIThreadCommandExecutor::Instance();
        executor->Execute([&ranOn] { ranOn = ::GetCurrentThreadId(); });
        ranBeforeReturn = ranOn != 0;
        try {
            executor->Execute([] { throw std::runtime_error("the job failed"); });
        } catch (const std::exception& error) {
            failure = error.what();
        }
        try {
            executor->Execute(boost::function<void()>());
        } catch (const std::exception& error) {
            emptyFailure = error.what();
        }
    });
    // The expectations below read what the worker wrote only after pumping has reported it done.
    ASSERT_TRUE(other.FinishWhilePumping());
    EXPECT_EQ(gui, ranOn);
    EXPECT_TRUE(ranBeforeReturn);
    EXPECT_EQ("the job failed", failure);
    // An empty job's failure reaches the other thread with the same text that
    // boost::bad_function_call gives.
    EXPECT_EQ(boost::bad_function_call().what(), emptyFailure);
}

// The parameter lives on the other thread's stack, and the command must see its path on the GUI
// thread.
TEST(GuiExecutor, AParameterisedCommandRunsWithACopyOfItsValue)
{
    std::vector<std::wstring> received;
    DWORD ranOn = 0;
    CommandManager table;
    table.SetParamCommand<void, const CloseArchiveParam&>(
        ECommand::CloseArchive, [&](const CloseArchiveParam& param) {
            received.push_back(param.GetArchivePath());
            ranOn = ::GetCurrentThreadId();
        });
    OtherThread other([&table] {
        // Only the archive path of this parameter is checked below.
        CloseArchiveParam param(0, 0, 0, 0, 0, 0, L"a.7z");
        GUIThreadCommandExecutor::Instance()->Execute(
            table.GetParamCommand(ECommand::CloseArchive), param);
    });
    ASSERT_TRUE(other.FinishWhilePumping());
    EXPECT_EQ((std::vector<std::wstring>{L"a.7z"}), received);
    EXPECT_EQ(::GetCurrentThreadId(), ranOn);
}

TEST(Executors, ThreadsThatAskAtOnceShareOneExecutor)
{
    // Each thread counts down and then spins until the count is zero. Both Instance calls
    // therefore start nearly together, so two threads may try to create the executor at once if
    // none exists yet.
    std::atomic<int> waiting{2};
    AsynchOwnThreadCommandExecutor* seen[2] = {};
    auto ask = [&](int index) {
        --waiting;
        while (waiting.load() > 0) std::this_thread::yield();
        seen[index] = AsynchOwnThreadCommandExecutor::Instance();
    };
    std::thread first(ask, 0);
    std::thread second(ask, 1);
    first.join();
    second.join();
    EXPECT_NE(nullptr, seen[0]);
    EXPECT_EQ(seen[0], seen[1]);
}

// Records what the scans hand on, and lets the test hold the scanning worker.
struct ScanLog {
    // Manual-reset events that start unsignalled. Once release is set it stays set, so every
    // continuation after the first passes its wait at once.
    HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE allDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<std::wstring> order;
    std::vector<FilePairList> lists;
    std::vector<DWORD> threads;
    ~ScanLog()
    {
        ::CloseHandle(release);
        ::CloseHandle(allDone);
    }
    // Builds a continuation that first blocks the calling worker on release, then records its
    // name, a copy of the file list and its thread id. Only the continuation marked last sets
    // allDone. It captures this, so the log must outlive every scan that uses it.
    ScanContinuation Continuation(const std::wstring& name, bool last)
    {
        return [this, name, last](boost::shared_ptr<FilePairList> files) {
            ::WaitForSingleObject(release, INFINITE);
            order.push_back(name);
            // A copy is kept so the entries can be read after the continuation has returned.
            lists.push_back(*files);
            threads.push_back(::GetCurrentThreadId());
            if (last) ::SetEvent(allDone);
        };
    }
};

TEST(DirectoryScan, ScansRunOneAfterAnotherOnTheWorkerAndHandOnWhatTheyFound)
{
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"docs\\a.txt", "a"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"docs\\sub\\b.txt", "b"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"single.txt", "s"));

    ScanLog log;
    // This continuation blocks on release, so the worker stays inside it while the other three
    // scans are queued. That is why order is still empty below.
    StartDirectoryScan(AsynchDirectoryScanner({dir / L"docs", dir / L"single.txt"}, log.Continuation(L"first", false),
                                              boost::shared_ptr<IClientCallback>()));
    // A scan of no paths still calls its continuation, with an empty list; lists[1] checks this.
    StartDirectoryScan(AsynchDirectoryScanner({}, log.Continuation(L"empty", false), nullptr));
    // This scan has no continuation, so it leaves no entry in the log: order ends up with three
    // names, not four.
    StartDirectoryScan(AsynchDirectoryScanner({dir / L"single.txt"}, ScanContinuation(), nullptr));
    StartDirectoryScan(AsynchDirectoryScanner({}, log.Continuation(L"last", true), nullptr));
    // Every scan was queued while the first one still waits to hand on its list.
    EXPECT_TRUE(log.order.empty());
    ::SetEvent(log.release);
    // The 30000 ms bound keeps a stuck worker from hanging the suite.
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(log.allDone, 30000));

    EXPECT_EQ((std::vector<std::wstring>{L"first", L"empty", L"last"}), log.order);
    // threads[2] belongs to the continuation named last. Equal ids show that the same worker ran
    // the first scan and the last.
    EXPECT_NE(::GetCurrentThreadId(), log.threads[0]);
    EXPECT_EQ(log.threads[0], log.threads[2]);
    std::set<std::wstring> names;
    // entry.second is the name relative to the parent of the scanned path, with forward slashes.
    // For example, docs\sub\b.txt under the root docs becomes docs/sub/b.txt, and a single file
    // keeps its bare name.
    for (const auto& entry : log.lists[0]) names.insert(entry.second);
    EXPECT_TRUE(names.count(L"docs/a.txt"));
    EXPECT_TRUE(names.count(L"docs/sub/b.txt"));
    EXPECT_TRUE(names.count(L"single.txt"));
    EXPECT_TRUE(log.lists[1].empty());
}

} // namespace
