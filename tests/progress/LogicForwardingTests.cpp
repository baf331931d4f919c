// The callback handed to the engine carries every call from the engine's thread to the logic
// on the GUI thread and waits; Finish alone is queued. Nothing the logic throws reaches the
// engine.
#include "Progress.h"
#include "ProgressTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace progresstest;

namespace {

struct LogicRecord {
    std::vector<std::string> calls;
    std::vector<DWORD> threads;
    std::atomic<bool> destroyed{false};
    DWORD destroyThread = 0;
    bool finished = false;
    bool finishValue = false;
};

class RecordingLogic : public IClientCallback {
public:
    explicit RecordingLogic(LogicRecord& record) : record_(record) {}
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
        return Note("Finish", ResultContinue);
    }
    ECallbackResult SetTotal(uint64_t) override { return Note("SetTotal", ResultContinue); }
    ECallbackResult SetCompleted(uint64_t completed) override
    {
        if (completed == 666) throw std::runtime_error("text missing");
        return Note("SetCompleted", completed == 1 ? ResultAbort : ResultContinue);
    }
    ECallbackResult SetCurrentItem(const std::wstring&) override { return Note("SetCurrentItem", ResultContinue); }
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override
    {
        lastSubject = subject;
        return Note("ReportError", code == ErrorFileLocked ? ResultRetry : ResultContinue);
    }
    ECallbackResult AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>& newName, uint64_t,
                                 const FILETIME&) override
    {
        newName.reset(new std::wstring(L"renamed"));
        return Note("AskOverwrite", ResultRename);
    }
    ECallbackResult ItemDone(const std::wstring&) override { return Note("ItemDone", ResultContinue); }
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

} // namespace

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

TEST(ProgressForwarding, FinishIsQueuedEvenOnTheGuiThread)
{
    LogicRecord record;
    auto progress = boost::make_shared<Progress>(new RecordingLogic(record));
    EXPECT_EQ(ResultContinue, progress->Finish(true));
    EXPECT_FALSE(record.finished) << "the logic's Finish waits for the message loop";
    EXPECT_TRUE(PumpUntil([&] { return record.finished; }));
    EXPECT_TRUE(record.finishValue);
}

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
    PumpFor(100);   // the queued job finds the logic gone
    EXPECT_EQ(1u, record.calls.size());
}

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

namespace {

// A logic that promises "go on" to progress reports until it raises its flag.
class QuietLogic : public IClientCallback, public IQuietReports {
public:
    explicit QuietLogic(std::vector<std::string>& calls) : calls_(calls) {}
    void SetAttentionFlag(boost::shared_ptr<std::atomic<bool>> flag) override { attention = flag; }
    void SetDelivering(bool delivering) override { calls_.push_back(delivering ? "[" : "]"); }
    ECallbackResult Start() override { return Note("Start"); }
    ECallbackResult Finish(bool) override { return Note("Finish"); }
    ECallbackResult SetTotal(uint64_t total) override { return Note("SetTotal " + std::to_string(total)); }
    ECallbackResult SetCompleted(uint64_t completed) override
    {
        Note("SetCompleted " + std::to_string(completed));
        return attention && attention->load() ? ResultAbort : ResultContinue;
    }
    ECallbackResult SetCurrentItem(const std::wstring&) override { return Note("SetCurrentItem"); }
    ECallbackResult ReportError(const std::wstring&, EArchiveError) override { return Note("ReportError"); }
    ECallbackResult AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>&, uint64_t,
                                 const FILETIME&) override
    {
        return Note("AskOverwrite");
    }
    ECallbackResult ItemDone(const std::wstring&) override { return Note("ItemDone"); }
    ECallbackResult GetPassword(const std::wstring&, boost::shared_ptr<std::wstring>&) override
    {
        return Note("GetPassword");
    }
    ECallbackResult RequestText(const std::wstring&, boost::shared_ptr<std::wstring>&) override
    {
        return Note("RequestText");
    }

    boost::shared_ptr<std::atomic<bool>> attention;

private:
    ECallbackResult Note(const std::string& call)
    {
        calls_.push_back(call);
        return ResultContinue;
    }
    std::vector<std::string>& calls_;
};

} // namespace

TEST(ProgressForwarding, ReportsOfAQuietLogicAreQueuedInOrderWithoutTheEngineWaiting)
{
    std::vector<std::string> calls;
    auto* logic = new QuietLogic(calls);
    auto progress = boost::make_shared<Progress>(logic);
    std::atomic<bool> reported{false};
    std::thread engine([&] {
        progress->Start();
        progress->SetTotal(10);
        progress->SetCurrentItem(L"a");
        progress->SetCompleted(1);
        progress->SetCompleted(2);
        progress->ItemDone(L"a");
        reported = true;
    });
    // The GUI thread does not pump: reports that waited would never return.
    for (int i = 0; i < 500 && !reported; ++i) ::Sleep(10);
    EXPECT_TRUE(reported) << "the engine waited for the GUI thread";
    OnWorker([&] { engine.join(); });
    OnWorker([&] { progress->ReportError(L"a", ErrorCrc); });
    EXPECT_EQ((std::vector<std::string>{"[", "Start", "SetTotal 10", "SetCurrentItem", "SetCompleted 2", "ItemDone",
                                        "]", "ReportError"}),
              calls)
        << "in order, before the call that waits; amounts in a row merged";

    // Once the logic raises its flag every report waits for its answer.
    ASSERT_TRUE(logic->attention);
    logic->attention->store(true);
    ECallbackResult answer = ResultContinue;
    OnWorker([&] { answer = progress->SetCompleted(3); });
    EXPECT_EQ(ResultAbort, answer);
}
