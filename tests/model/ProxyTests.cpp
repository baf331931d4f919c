// The engine proxy: every engine call on the archive's own worker, in order; waited-for
// calls after posted ones; destruction drains the queue; exceptions.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <boost/make_shared.hpp>

#include "foundation/ProcessWindow.h"
#include "model/Archive.h"
#include "model/ArchiveCoreProxy.h"
#include "ModelTestSupport.h"
#include "RecordingCallback.h"
#include "TestSupport.h"

using namespace modeltest;

namespace {

// Traced: the hook holds the extraction until the event is set, so the posted call, back at once,
// sees extracted still false. GetItems is waited for and runs on the same worker only after the
// extraction.
TEST(EngineProxy, WaitedCallsFollowPostedOnesOnTheWorker)
{
    auto engine = boost::make_shared<ScriptedEngine>();
    engine->items = Records({Record(L"x.txt")});
    // The extraction goes on only once the caller is back from posting it.
    HANDLE posted = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Atomic because the worker writes it and this thread reads it.
    std::atomic<bool> extracted{false};
    engine->hook = [&](const std::wstring& operation) {
        if (operation != L"Extract") return;
        ::WaitForSingleObject(posted, 60000);
        extracted = true;
    };
    auto callback = boost::make_shared<RecordingCallback>();
    ArchiveCoreProxy proxy(engine);
    ExtractSelection names{{0, L"x.txt"}};
    EXPECT_TRUE(proxy.Extract(names, L"C:\\out", callback, true));
    EXPECT_FALSE(extracted) << "posted: the caller does not wait";
    ::SetEvent(posted);
    boost::shared_ptr<const ArchItemList> items;
    EXPECT_TRUE(proxy.GetItems(items));   // waits for the extraction to end
    EXPECT_TRUE(extracted);
    ::CloseHandle(posted);
    ASSERT_TRUE(items);
    EXPECT_EQ(1u, items->size());
    EXPECT_EQ((std::vector<std::wstring>{L"Extract", L"GetItems"}), engine->Operations());
    // Both requests ran off the test thread, and on one and the same worker.
    for (const Request& request : engine->Requests()) EXPECT_NE(::GetCurrentThreadId(), request.thread);
    EXPECT_EQ(engine->Requests()[0].thread, engine->Requests()[1].thread);
    EXPECT_EQ(names, engine->Requests()[0].names);
}

// The engine refuses some operations without ending them (an archive that cannot be written,
// a format that cannot write): the operation ends as failed all the same, once.
TEST(EngineProxy, AnOperationTheEngineRefusesWithoutAWordStillEnds)
{
    auto engine = boost::make_shared<ScriptedEngine>();
    // The engine returns without reporting an end; the proxy then reports exactly one failed
    // Finish, and no Start, for each operation.
    engine->endsOperations = false;
    ArchiveCoreProxy proxy(engine);
    const std::vector<std::pair<const char*, std::function<void(boost::shared_ptr<IClientCallback>)>>> operations = {
        {"Delete", [&](boost::shared_ptr<IClientCallback> c) { proxy.Delete({0}, c); }},
        {"Update", [&](boost::shared_ptr<IClientCallback> c) { proxy.Update(ArchiveFileList(), {0}, c, true); }},
        {"Extract",
         [&](boost::shared_ptr<IClientCallback> c) { proxy.Extract(ExtractSelection{{0, L"x"}}, L"C:\\out", c, true); }},
        {"Test", [&](boost::shared_ptr<IClientCallback> c) { proxy.Test(c); }},
        {"MakeSfx", [&](boost::shared_ptr<IClientCallback> c) { proxy.MakeSfx(L"C:\\x.exe", c); }},
        {"Split", [&](boost::shared_ptr<IClientCallback> c) { proxy.Split(1000, L"C:\\x.zip", c); }},
        {"Create",
         [&](boost::shared_ptr<IClientCallback> c) {
             proxy.Create(L"C:\\n.zip", ArchiveFileList(), CompressorProperties(), c, true);
         }},
    };
    for (const auto& operation : operations) {
        auto callback = boost::make_shared<RecordingCallback>();
        // Each operation gets its own callback, so every check sees only its own finish.
        operation.second(callback);
        ASSERT_TRUE(callback->WaitForFinish()) << operation.first;
        EXPECT_EQ((std::vector<std::wstring>{L"Finish:0"}), callback->calls) << operation.first;
    }
}

TEST(EngineProxy, AnEngineMadeByTheProxyIsMadeOnTheWorkerAtTheFirstOperation)
{
    auto engine = boost::make_shared<ScriptedEngine>();
    engine->items = Records({Record(L"x.txt")});
    std::atomic<int> made{0};
    std::atomic<DWORD> madeOn{0};
    {
        // The maker runs on the worker, once, at the first operation; the proxy's constructor does
        // not call it.
        ArchiveCoreProxy proxy(EngineMaker([&made, &madeOn, engine]() -> boost::shared_ptr<IArchiveObject> {
            ++made;
            madeOn = ::GetCurrentThreadId();
            return engine;
        }));
        EXPECT_EQ(0, made) << "the engine's library is not needed to make the proxy";
        auto callback = boost::make_shared<RecordingCallback>();
        EXPECT_TRUE(proxy.Open(L"C:\\x.7z", callback, true));
        boost::shared_ptr<const ArchItemList> items;
        EXPECT_TRUE(proxy.GetItems(items));
        ASSERT_TRUE(items);
        EXPECT_EQ(1u, items->size());
        EXPECT_EQ(1, made) << "one engine object for every operation";
        EXPECT_NE(::GetCurrentThreadId(), madeOn.load());
        ASSERT_EQ(2u, engine->Requests().size());
        EXPECT_EQ(madeOn.load(), engine->Requests()[0].thread) << "made where it is used";
    }
    // The maker's lambda holds a copy of engine too, so unique() also shows the maker was let go
    // along with the proxy.
    EXPECT_TRUE(engine.unique()) << "the proxy let its engine object go";
}

TEST(EngineProxy, AnswersOfPostedAndWaitedCalls)
{
    auto engine = boost::make_shared<ScriptedEngine>();
    // With the engine answering false and giving no format name, posted calls (true as last
    // argument) return true whatever the engine says, and waited ones return its false. Delete,
    // which has no such flag, returns true.
    engine->answer = false;
    engine->formatName.clear();
    auto callback = boost::make_shared<RecordingCallback>();
    ArchiveCoreProxy proxy(engine);
    ArchiveFileList files{{L"C:\\a.txt", L"a.txt"}};
    CompressorProperties settings;
    EXPECT_TRUE(proxy.Open(L"C:\\x.zip", callback, true));
    EXPECT_TRUE(proxy.Create(L"C:\\x.zip", files, settings, callback, true));
    EXPECT_TRUE(proxy.Update(files, {1, 2}, callback, true));
    EXPECT_TRUE(proxy.Extract({{0, L"a"}}, L"C:\\out", callback, true));
    EXPECT_TRUE(proxy.Delete({3}, callback));
    EXPECT_FALSE(proxy.Open(L"C:\\x.zip", callback, false));
    EXPECT_FALSE(proxy.Create(L"C:\\x.zip", files, settings, callback, false));
    EXPECT_FALSE(proxy.Update(files, {1, 2}, callback, false));
    EXPECT_FALSE(proxy.Extract({{0, L"a"}}, L"C:\\out", callback, false));
    EXPECT_FALSE(proxy.SetCompressionSettings(settings));
    EXPECT_EQ(L"", proxy.GetFormatName());
    // CanUpdate and IsNested do not follow the false answer.
    EXPECT_TRUE(proxy.CanUpdate());
    EXPECT_FALSE(proxy.IsNested());
    auto requests = engine->Requests();
    // Thirteen requests in call order: Open, Create, Update, Extract, Delete, Open, Create,
    // Update, Extract, SetCompressionSettings, GetFormatName, CanUpdate and IsNested. So 2 is the
    // first Update, 4 the Delete and 6 the second Create.
    ASSERT_EQ(13u, requests.size());
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), requests[2].indexes);
    EXPECT_EQ((std::vector<uint32_t>{3}), requests[4].indexes);
    EXPECT_EQ(files, requests[6].files);
}

TEST(EngineProxy, DestructionRunsEveryQueuedOperationAndDestroysTheEngineOnTheWorker)
{
    DWORD destroyedOn = 0;
    auto operations = boost::make_shared<std::vector<std::wstring>>();
    auto callback = boost::make_shared<RecordingCallback>();
    {
        auto engine = boost::make_shared<ScriptedEngine>();
        engine->destroyedOnThreadOut = &destroyedOn;
        engine->hook = [operations](const std::wstring& operation) {
            ::Sleep(50);
            operations->push_back(operation);
        };
        ArchiveCoreProxy proxy(engine);
        engine.reset();   // the proxy holds the only reference now
        proxy.Test(callback);
        proxy.MakeSfx(L"C:\\x.exe", callback);
        proxy.Split(1000, L"C:\\x.7z", callback);
        proxy.Delete({0}, callback);
    }
    // Leaving the scope ran all four in order and ended each one. It also destroyed the engine on
    // the worker, not on this thread.
    EXPECT_EQ((std::vector<std::wstring>{L"Test", L"MakeSfx", L"Split", L"Delete"}), *operations);
    EXPECT_EQ(4, callback->finishes);
    EXPECT_NE(0u, destroyedOn);
    EXPECT_NE(::GetCurrentThreadId(), destroyedOn);
}

TEST(EngineProxy, DestructionWaitsForPostedOperations)
{
    auto engine = boost::make_shared<ScriptedEngine>();
    // 100 ms per operation keeps the later ones queued when the proxy is destroyed; its destructor
    // returns only after all three ran.
    engine->hook = [](const std::wstring&) { ::Sleep(100); };
    auto callback = boost::make_shared<RecordingCallback>();
    {
        ArchiveCoreProxy proxy(engine);
        proxy.Test(callback);
        proxy.MakeSfx(L"C:\\x.exe", callback);
        proxy.Split(1000, L"C:\\x.7z", callback);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"Test", L"MakeSfx", L"Split"}), engine->Operations());
    EXPECT_EQ(3, callback->finishes);
    EXPECT_EQ(1000u, engine->Requests()[2].volumeSize);
}

TEST(EngineProxy, ExceptionsReachWaitingCallersOnlyAndDoNotStopTheQueue)
{
    auto engine = boost::make_shared<ScriptedEngine>();
    engine->hook = [](const std::wstring& operation) {
        // Test is posted and CanUpdate waited for; both throw.
        if (operation == L"Test" || operation == L"CanUpdate") throw std::runtime_error("engine broke");
    };
    auto callback = boost::make_shared<RecordingCallback>();
    ArchiveCoreProxy proxy(engine);
    proxy.Test(callback);   // the exception disappears
    proxy.MakeSfx(L"C:\\x.exe", callback);
    try {
        // The waited call rethrows the engine's exception on this thread with its message. The
        // posted Test's exception was dropped, and MakeSfx still ran.
        proxy.CanUpdate();
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ("engine broke", error.what());
    }
    EXPECT_EQ((std::vector<std::wstring>{L"Test", L"MakeSfx", L"CanUpdate"}), engine->Operations());
    // The proxy still serves calls after both exceptions.
    EXPECT_TRUE(proxy.IsNested() == false);
}

TEST(EngineProxy, WaitedCallsOnTheWorkerRunAtOncePostedOnesQueueBehind)
{
    auto engine = boost::make_shared<ScriptedEngine>();
    ArchiveCoreProxy* proxyPointer = nullptr;
    std::vector<std::wstring> seenInside;
    // The job goes on once the test's posted call is queued behind it.
    HANDLE queued = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Traced: Test blocks until this thread has posted Split and signalled. Inside it, MakeSfx is
    // posted and queues behind Split, while GetFormatName, waited for from the worker itself, runs
    // at once. A waited call that queued behind Test would wait on itself.
    engine->hook = [&](const std::wstring& operation) {
        if (operation != L"Test") return;
        ::WaitForSingleObject(queued, 60000);
        auto inner = boost::make_shared<RecordingCallback>();
        proxyPointer->MakeSfx(L"C:\\later.exe", inner);      // queued behind the test's call
        seenInside.push_back(proxyPointer->GetFormatName());  // would never end if it queued
    };
    auto callback = boost::make_shared<RecordingCallback>();
    {
        ArchiveCoreProxy proxy(engine);
        proxyPointer = &proxy;
        proxy.Test(callback);
        proxy.Split(1000, L"C:\\x.7z", callback);   // queued once the call is back
        ::SetEvent(queued);
        // Waited for from this thread, so it queues behind Split and takes one of the last two
        // places with the hook's MakeSfx.
        EXPECT_TRUE(proxy.CanUpdate());
    }
    ::CloseHandle(queued);
    EXPECT_EQ((std::vector<std::wstring>{L"zip"}), seenInside);
    auto operations = engine->Operations();
    ASSERT_EQ(5u, operations.size());
    EXPECT_EQ((std::vector<std::wstring>{L"Test", L"GetFormatName", L"Split"}),
              std::vector<std::wstring>(operations.begin(), operations.begin() + 3));
    // The test's waited-for call and the job's posted one queue in the order they came.
    EXPECT_NE(operations[3], operations[4]);
    for (size_t i = 3; i < 5; ++i) EXPECT_TRUE(operations[i] == L"MakeSfx" || operations[i] == L"CanUpdate");
}


TEST(EngineProxy, TwoProxiesHaveTwoNamedWorkers)
{
    auto first = boost::make_shared<ScriptedEngine>();
    auto second = boost::make_shared<ScriptedEngine>();
    std::vector<std::wstring> names;
    std::mutex namesMutex;
    // Both workers run this hook, so the shared vector is guarded.
    auto recordName = [&](const std::wstring&) {
        std::lock_guard<std::mutex> lock(namesMutex);
        names.push_back(testsupport::CurrentThreadName());
    };
    first->hook = recordName;
    second->hook = recordName;
    ArchiveCoreProxy one(first), two(second);
    one.CanUpdate();
    two.CanUpdate();
    EXPECT_NE(first->Requests()[0].thread, second->Requests()[0].thread);
    EXPECT_EQ((std::vector<std::wstring>{L"AOTL::WorkerThread", L"AOTL::WorkerThread"}), names);
    EXPECT_NE(L"AOTL::WorkerThread", testsupport::CurrentThreadName());
}

TEST(EngineProxy, ARefusedOpenDestroysTheEngineObjectOnTheWorker)
{
    DWORD destroyedOn = 0;
    DWORD openedOn = 0;
    {
        auto engine = boost::make_shared<ScriptedEngine>();
        // The engine answers false, so constructing the Archive throws ArchiveWrongException.
        // handed is moved in, leaving the archive the engine's only holder, and the checks show it
        // was destroyed on the same worker it was opened on.
        engine->answer = false;
        engine->destroyedOnThreadOut = &destroyedOn;
        engine->hook = [&](const std::wstring&) { openedOn = ::GetCurrentThreadId(); };
        boost::shared_ptr<IArchiveObject> handed(engine);
        engine.reset();
        EXPECT_THROW(Archive(std::move(handed), L"C:\\refused.zip", boost::make_shared<RecordingCallback>(), false),
                     ArchiveWrongException);
    }
    EXPECT_NE(0u, openedOn);
    EXPECT_EQ(openedOn, destroyedOn);
    EXPECT_NE(::GetCurrentThreadId(), destroyedOn);
}

// What reached the GUI thread, and on which thread.
struct GuiLog {
    // Entries match one to one: threads[i] is where calls[i] ran.
    std::vector<std::wstring> calls;
    std::vector<DWORD> threads;
};

// The served object on the GUI thread.
class GuiAnswers {
public:
    explicit GuiAnswers(GuiLog* log) : log_(log) {}
    // Records the call and its thread and lets the operation go on.
    ECallbackResult Answer(std::wstring call)
    {
        log_->calls.push_back(call);
        log_->threads.push_back(::GetCurrentThreadId());
        return ResultContinue;
    }
    // The same record without an answer, for calls that are only queued.
    void Note(std::wstring call) { Answer(call); }
private:
    GuiLog* log_;
};

// Carries Start to the GUI thread and waits there for the answer, as the progress callback
// does; Finish is carried there too, waited for or (as the progress callback does) only queued.
class GuiForwardingCallback : public RecordingCallback {
public:
    enum FinishKind { FinishWaits, FinishQueued };
    GuiForwardingCallback(GuiLog* log, FinishKind finish) : gui_(log), finish_(finish) {}
    // The base records Start first; then the worker waits until this call has been handled on the
    // GUI thread and its answer comes back.
    ECallbackResult Start() override
    {
        RecordingCallback::Start();
        return gui_.Call(&GuiAnswers::Answer, std::wstring(L"Start"));
    }
    // The GUI call is made before the base Finish, so finishes counts an operation only after its
    // end was carried. With FinishQueued, that end may still wait in the GUI queue when it is
    // counted.
    ECallbackResult Finish(bool success) override
    {
        const std::wstring call = success ? L"Finish:1" : L"Finish:0";
        if (finish_ == FinishWaits) gui_.Call(&GuiAnswers::Answer, call);
        else gui_.Post(&GuiAnswers::Note, call);
        return RecordingCallback::Finish(success);
    }
private:
    AOTL::detail::ActiveObject<GuiAnswers, AOTL::GUIThread<GuiAnswers, std::exception>> gui_;
    const FinishKind finish_;
};

// A scripted archive of x.txt, listed, whose operations can reach the GUI thread.
boost::shared_ptr<Archive> ArchiveOfOneFileOverTheGuiThread()
{
    // The process window is made before any call is carried to the GUI thread.
    ProcessWindow::Instance();
    auto engine = boost::make_shared<ScriptedEngine>();
    engine->items = Records({Record(L"x.txt")});
    auto archive = boost::make_shared<Archive>(engine, L"C:\\x.zip", boost::make_shared<RecordingCallback>(), false);
    // Refresh lists x.txt so FindItem can find it.
    archive->Refresh();
    return archive;
}

TEST(EngineProxy, PostedOperationsLeaveTheGuiThreadFreeForTheirCallbacks)
{
    GuiLog log;
    auto archive = ArchiveOfOneFileOverTheGuiThread();
    auto callback = boost::make_shared<GuiForwardingCallback>(&log, GuiForwardingCallback::FinishWaits);
    archive->Test(callback);
    archive->DeleteItems({archive->FindItem(L"x.txt", false)}, callback);
    // Pumping here serves the waited Start calls; both operations were posted, and their calls all
    // ran on this thread.
    ASSERT_TRUE(PumpUntil([&] { return callback->finishes == 2; }));
    EXPECT_EQ((std::vector<std::wstring>{L"Start", L"Finish:1", L"Start", L"Finish:1"}), log.calls);
    for (DWORD thread : log.threads) EXPECT_EQ(::GetCurrentThreadId(), thread);
    // The last holder lets go on the GUI thread: nothing is queued, so nothing waits.
    archive.reset();
}

// What waits for the operations asked of an archive runs on the GUI thread, behind the ends
// they queued there; meanwhile the GUI thread answers them.
TEST(EngineProxy, WhatFollowsTheOperationsRunsOnTheGuiThreadBehindTheirEnds)
{
    GuiLog log;
    auto archive = ArchiveOfOneFileOverTheGuiThread();
    auto callback = boost::make_shared<GuiForwardingCallback>(&log, GuiForwardingCallback::FinishQueued);
    archive->Test(callback);
    archive->Test(callback);
    // AfterOperations does not run its function at once; it runs after both queued ends, as the
    // fifth entry.
    archive->AfterOperations([&log] { GuiAnswers(&log).Answer(L"after"); });
    EXPECT_TRUE(log.calls.empty()) << "run at once";
    ASSERT_TRUE(PumpUntil([&] { return log.calls.size() == 5; }));
    EXPECT_EQ((std::vector<std::wstring>{L"Start", L"Finish:1", L"Start", L"Finish:1", L"after"}), log.calls);
    for (DWORD thread : log.threads) EXPECT_EQ(::GetCurrentThreadId(), thread);
}

} // namespace
