// The callback handed to the engine carries every call from the engine's thread to the logic
// on the GUI thread and waits; Finish alone is queued. Nothing the logic throws reaches the
// engine.
#include "progress/Progress.h"
#include "ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace progresstest;

namespace {

// State shared between a test and its RecordingLogic. It lives on the test's stack so it can still
// be read after the logic is destroyed.
struct LogicRecord {
    std::vector<std::string> calls;
    std::vector<DWORD> threads;
    std::atomic<bool> destroyed{false};
    DWORD destroyThread = 0;
    bool finished = false;
    bool finishValue = false;
    std::vector<bool> finishValues;   // every Finish the logic heard, in order
    // What SetTotal, SetCurrentItem and ItemDone answer. SetCompleted is answered by its value
    // instead.
    ECallbackResult reportAnswer = ResultContinue;   // to SetTotal, SetCurrentItem and ItemDone
    // Optional hook run at the end of Finish, used to drop the last reference from inside the
    // logic.
    std::function<void()> onFinish;
};

// Fake logic that records each call's name and thread. Its answers are chosen so each one shows
// what the forwarding does: Start answers abort, SetCompleted(1) aborts, SetCompleted(666) throws,
// a locked file gets retry, AskOverwrite renames, and RequestText throws a non-standard type.
class RecordingLogic : public IClientCallback {
public:
    explicit RecordingLogic(LogicRecord& record) : record_(record) {}
    // Records the destroying thread so tests can check where the logic was destroyed.
    ~RecordingLogic() override
    {
        record_.destroyThread = ::GetCurrentThreadId();
        record_.destroyed = true;
    }
    ECallbackResult Start() override { return Note("Start", ResultAbort); }
    ECallbackResult Finish(bool success) override
    {
        record_.finished = true;
        record_.finishValue = success;
        record_.finishValues.push_back(success);
        Note("Finish", ResultContinue);
        if (record_.onFinish) record_.onFinish();
        return ResultContinue;
    }
    ECallbackResult SetTotal(uint64_t) override { return Note("SetTotal", record_.reportAnswer); }
    ECallbackResult SetCompleted(uint64_t completed) override
    {
        if (completed == 666) throw std::runtime_error("text missing");
        return Note("SetCompleted", completed == 1 ? ResultAbort : ResultContinue);
    }
    ECallbackResult SetCurrentItem(const std::wstring&) override
    {
        return Note("SetCurrentItem", record_.reportAnswer);
    }
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override
    {
        lastSubject = subject;
        return Note("ReportError", code == ErrorFileLocked ? ResultRetry : ResultContinue);
    }
    ECallbackResult AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>& newName, uint64_t,
                                 FILETIME) override
    {
        newName.reset(new std::wstring(L"renamed"));
        return Note("AskOverwrite", ResultRename);
    }
    ECallbackResult ItemDone(const std::wstring&) override { return Note("ItemDone", record_.reportAnswer); }
    ECallbackResult GetPassword(const std::wstring&, boost::shared_ptr<std::wstring>& password) override
    {
        password.reset(new std::wstring(L"secret"));
        return Note("GetPassword", ResultContinue);
    }
    ECallbackResult RequestText(const std::wstring&, boost::shared_ptr<std::wstring>&) override
    {
        throw 42;   // not even a std::exception
    }

    std::wstring lastSubject;

private:
    // Appends the call name and current thread, then returns the given answer unchanged.
    ECallbackResult Note(const char* name, ECallbackResult answer)
    {
        record_.calls.push_back(name);
        record_.threads.push_back(::GetCurrentThreadId());
        return answer;
    }
    LogicRecord& record_;
};

// Runs work on a worker thread while the GUI thread pumps; returns when it ended.
void OnWorker(const std::function<void()>& work)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    bool ended = PumpUntil([&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(ended);
}

// Returns once the GUI thread has run every job queued before the call: jobs run in order.
void RunQueuedJobs()
{
    // Posts a marker job through a GUI-thread active object. Because jobs run in order, reaching
    // it proves that every job queued earlier has run.
    struct Marker {
        explicit Marker(bool* reached) : reached_(reached) {}
        void Reach() { *reached_ = true; }
        bool* reached_;
    };
    bool reached = false;
    AOTL::detail::ActiveObject<Marker, AOTL::GUIThread<Marker, std::exception>> marker(&reached);
    marker.Post(&Marker::Reach);
    EXPECT_TRUE(PumpUntil([&] { return reached; }));
}

} // namespace

// All six calls made on the worker ran on the GUI thread, and their answers and out-parameters
// came back to the worker.
TEST(ProgressForwarding, WorkerCallsRunOnTheGuiThreadAndBringTheAnswersBack)
{
    LogicRecord record;
    auto progress = boost::make_shared<Progress>(new RecordingLogic(record));
    const DWORD gui = ::GetCurrentThreadId();
    ECallbackResult start{}, completedAbort{}, error{}, overwrite{}, password{};
    boost::shared_ptr<std::wstring> newName, typed;
    OnWorker([&] {
        start = progress->Start();
        progress->SetTotal(10);
        completedAbort = progress->SetCompleted(1);
        error = progress->ReportError(L"a/b.txt", ErrorFileLocked);
        FILETIME time{};
        overwrite = progress->AskOverwrite(L"C:\\x", true, newName, 1, time);
        password = progress->GetPassword(L"a/b.txt", typed);
    });
    EXPECT_EQ(ResultContinue, start) << "Start answers continue whatever the logic says";
    EXPECT_EQ(ResultAbort, completedAbort);
    EXPECT_EQ(ResultRetry, error);
    EXPECT_EQ(ResultRename, overwrite);
    ASSERT_TRUE(newName);
    EXPECT_EQ(L"renamed", *newName) << "out-parameters are the caller's own objects";
    ASSERT_TRUE(typed);
    EXPECT_EQ(L"secret", *typed);
    ASSERT_EQ(6u, record.threads.size());
    for (DWORD thread : record.threads) EXPECT_EQ(gui, thread);
}

// On the GUI thread, Start and SetCompleted run immediately without pumping, while Finish returns
// continue at once and reaches the logic only when the loop runs.
TEST(ProgressForwarding, OnTheGuiThreadCallsRunAtOnceAndFinishAloneIsQueued)
{
    LogicRecord record;
    auto progress = boost::make_shared<Progress>(new RecordingLogic(record));
    EXPECT_EQ(ResultContinue, progress->Start()) << "whatever the logic says";
    EXPECT_EQ(ResultAbort, progress->SetCompleted(1));
    EXPECT_EQ((std::vector<std::string>{"Start", "SetCompleted"}), record.calls) << "without the message loop";
    EXPECT_EQ(ResultContinue, progress->Finish(true));
    EXPECT_FALSE(record.finished) << "the logic's Finish waits for the message loop";
    EXPECT_TRUE(PumpUntil([&] { return record.finished; }));
    EXPECT_TRUE(record.finishValue);
    progress.reset();
    EXPECT_TRUE(record.destroyed);
    EXPECT_EQ(1, std::count(record.calls.begin(), record.calls.end(), "Finish")) << "told once";
}

// The GUI thread does not pump at first, so the engine blocks on Start. Exactly one job waits and
// nothing has run. Once pumping starts, the counts 1 to 5 show that each call returned only after
// the logic had recorded it.
TEST(ProgressForwarding, EveryReportFromTheEngineReturnsOnlyAfterTheLogicRanIt)
{
    LogicRecord record;
    auto progress = boost::make_shared<Progress>(new RecordingLogic(record));
    std::atomic<int> returned{0};
    std::vector<size_t> ranBeforeReturn;   // written by the worker only
    std::thread engine([&] {
        const std::function<void()> reports[] = {
            [&] { progress->Start(); },
            [&] { progress->SetTotal(10); },
            [&] { progress->SetCurrentItem(L"a"); },
            [&] { progress->SetCompleted(5); },
            [&] { progress->ItemDone(L"a"); },
        };
        for (const auto& report : reports) {
            report();
            ranBeforeReturn.push_back(record.calls.size());
            ++returned;
        }
    });
    // The GUI thread does not pump: the first report waits in its queue, unanswered.
    const DWORD limit = ::GetTickCount() + 10000;
    while (ProcessWindow::Instance().QueuedJobs() == 0 && ::GetTickCount() < limit) ::SwitchToThread();
    // Up to ten seconds are allowed for the worker's first job to appear in the queue.
    ASSERT_EQ(1u, ProcessWindow::Instance().QueuedJobs());
    EXPECT_EQ(0, returned.load()) << "the engine went on without the logic's answer";
    EXPECT_TRUE(record.calls.empty());
    EXPECT_TRUE(PumpUntil([&] { return returned == 5; }));
    engine.join();
    EXPECT_EQ((std::vector<size_t>{1, 2, 3, 4, 5}), ranBeforeReturn);
    EXPECT_EQ((std::vector<std::string>{"Start", "SetTotal", "SetCurrentItem", "SetCompleted", "ItemDone"}),
              record.calls);
}

// Each progress report gives the engine the logic's own answer, for both continue and abort.
TEST(ProgressForwarding, TheLogicsAnswerToEachProgressReportReachesTheEngine)
{
    for (ECallbackResult answer : {ResultContinue, ResultAbort}) {
        LogicRecord record;
        record.reportAnswer = answer;
        auto progress = boost::make_shared<Progress>(new RecordingLogic(record));
        std::vector<ECallbackResult> answers;
        OnWorker([&] {
            answers.push_back(progress->SetTotal(10));
            answers.push_back(progress->SetCurrentItem(L"a"));
            // SetCompleted answers by its value in RecordingLogic: 1 gives abort and 2 gives
            // continue.
            answers.push_back(progress->SetCompleted(answer == ResultAbort ? 1 : 2));
            answers.push_back(progress->ItemDone(L"a"));
        });
        EXPECT_EQ(std::vector<ECallbackResult>(4, answer), answers) << answer;
    }
}

// A Finish queued from the worker still lands after the earlier synchronous calls, and keeps its
// false outcome.
TEST(ProgressForwarding, FinishComesAfterEverySynchronousCallOfTheOperation)
{
    LogicRecord record;
    auto progress = boost::make_shared<Progress>(new RecordingLogic(record));
    OnWorker([&] {
        progress->Start();
        progress->ItemDone(L"x");
        progress->Finish(false);
    });
    PumpUntil([&] { return record.finished; });
    ASSERT_EQ(3u, record.calls.size());
    EXPECT_EQ("Finish", record.calls.back());
    EXPECT_FALSE(record.finishValue);
}

// Releasing the callback with a Finish still queued tells the logic that Finish before destroying
// it. The queued job then finds no logic and tells nothing more.
TEST(ProgressForwarding, AFinishStillQueuedWhenTheCallbackIsReleasedReachesTheLogicOnceBeforeItGoes)
{
    LogicRecord record;
    {
        auto progress = boost::make_shared<Progress>(new RecordingLogic(record));
        progress->Finish(true);
    }
    EXPECT_TRUE(record.destroyed);
    EXPECT_TRUE(record.finished) << "the outcome is not lost with the callback";
    EXPECT_TRUE(record.finishValue);
    ASSERT_EQ(std::vector<std::string>{"Finish"}, record.calls);
    EXPECT_TRUE(PumpQueuedJobs());   // the queued job finds the logic gone
    EXPECT_EQ(1u, record.calls.size());
}

// A batch ends each archive with a Finish, also archives that never started; two of them can
// be queued before the GUI thread's loop runs the first.
TEST(ProgressForwarding, EveryQueuedFinishReachesTheLogicWithItsOwnOutcomeInOrder)
{
    // Two Finish calls are made from a worker, from the GUI thread, or from the GUI thread
    // followed by a release before pumping. In every case both outcomes arrive once, in order.
    enum class Where { Worker, GuiThread, ReleasedBeforeTheLoopRuns };
    for (Where where : {Where::Worker, Where::GuiThread, Where::ReleasedBeforeTheLoopRuns}) {
        SCOPED_TRACE(static_cast<int>(where));
        LogicRecord record;
        auto progress = boost::make_shared<Progress>(new RecordingLogic(record));
        auto finishTwice = [&] {
            progress->Finish(true);
            progress->Finish(false);
        };
        if (where == Where::Worker) {
            std::thread engine(finishTwice);   // nothing waits for a Finish: the loop need not run
            engine.join();
        } else {
            finishTwice();
        }
        EXPECT_TRUE(record.finishValues.empty()) << "told before the loop ran";
        // In the release case, the release alone delivers both queued outcomes.
        if (where == Where::ReleasedBeforeTheLoopRuns) progress.reset();
        else EXPECT_TRUE(PumpUntil([&] { return record.finishValues.size() >= 2; }));
        EXPECT_EQ((std::vector<bool>{true, false}), record.finishValues);
        progress.reset();
        RunQueuedJobs();   // jobs left in the queue find nothing more to tell
        EXPECT_EQ(2u, record.finishValues.size());
    }
}

// A Start on the GUI thread first tells the logic every Finish still queued, in order, then runs
// itself.
TEST(ProgressForwarding, AStartOnTheGuiThreadHearsEveryFinishQueuedBeforeIt)
{
    LogicRecord record;
    auto progress = boost::make_shared<Progress>(new RecordingLogic(record));
    progress->Finish(false);   // two archives of a batch that never started
    progress->Finish(true);
    progress->Start();
    EXPECT_EQ((std::vector<std::string>{"Finish", "Finish", "Start"}), record.calls);
    EXPECT_EQ((std::vector<bool>{false, true}), record.finishValues);
    RunQueuedJobs();
    EXPECT_EQ(3u, record.calls.size()) << "the queued jobs find the Finish calls told";
}

// A Finish whose hook drops the last reference to the callback must not make the logic hear Finish
// a second time.
TEST(ProgressForwarding, AFinishThatReleasesTheLastReferenceIsToldOnce)
{
    LogicRecord record;
    auto progress = boost::make_shared<Progress>(new RecordingLogic(record));
    record.onFinish = [&] { progress.reset(); };   // as a logic resetting the model that holds it
    progress->Start();
    progress->Finish(true);
    EXPECT_TRUE(PumpUntil([&] { return record.destroyed.load(); }));
    EXPECT_EQ((std::vector<std::string>{"Start", "Finish"}), record.calls);
}

// The second Start of a batch on the GUI thread first delivers the queued Finish of the first
// archive, keeping Start, Finish, Start in order.
TEST(ProgressForwarding, AStartOnTheGuiThreadComesAfterTheFinishStillQueuedBeforeIt)
{
    LogicRecord record;
    auto progress = boost::make_shared<Progress>(new RecordingLogic(record));
    progress->Start();
    progress->Finish(false);
    progress->Start();   // the next archive of a batch
    EXPECT_EQ((std::vector<std::string>{"Start", "Finish", "Start"}), record.calls);
    EXPECT_TRUE(PumpQueuedJobs());
    EXPECT_EQ(3u, record.calls.size()) << "the queued job finds the Finish told";
}

// Dropping the last reference on a worker blocks until the GUI thread has destroyed the logic. The
// flag is therefore already set when reset returns on the worker.
TEST(ProgressForwarding, ReleasingOnAWorkerReturnsOnlyAfterTheLogicIsGoneOnTheGuiThread)
{
    LogicRecord record;
    auto progress = boost::make_shared<Progress>(new RecordingLogic(record));
    bool destroyedWhenReleased = false;
    OnWorker([&] {
        boost::shared_ptr<Progress> last;
        last.swap(progress);
        last.reset();
        destroyedWhenReleased = record.destroyed;
    });
    EXPECT_TRUE(destroyedWhenReleased);
    EXPECT_EQ(::GetCurrentThreadId(), record.destroyThread);
}

// A std::exception and a thrown int from the logic both turn into an abort answer, whether the
// call came from a worker or from the GUI thread.
TEST(ProgressForwarding, ExceptionsOfTheLogicStopTheOperationInsteadOfReachingTheEngine)
{
    LogicRecord record;
    auto progress = boost::make_shared<Progress>(new RecordingLogic(record));
    ECallbackResult fromWorker{}, foreign{};
    boost::shared_ptr<std::wstring> text;
    OnWorker([&] {
        try {
            fromWorker = progress->SetCompleted(666);
            foreign = progress->RequestText(L"x", text);
        } catch (...) {
            ADD_FAILURE() << "an exception crossed into the engine's thread";
        }
    });
    EXPECT_EQ(ResultAbort, fromWorker);
    EXPECT_EQ(ResultAbort, foreign);
    EXPECT_EQ(ResultAbort, progress->SetCompleted(666)) << "also when called on the GUI thread";
}

