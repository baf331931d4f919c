// The callback factory: each kind of operation gets its logic and title, built on the GUI
// thread whoever asks.
#include "foundation/ResourceStrings.h"
#include "progress/CallbackFactory.h"
#include "ProgressTestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace progresstest;

namespace {

// Fixture for the factory tests, with its own window, dialog recorders and completion log per
// test.
class CallbackFactoryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetOperationSettings(); }

    // Carries only the main window and the completion. archiveNames stays default unless a test
    // fills it.
    ArchiveOperationInitializer Initializer()
    {
        ArchiveOperationInitializer init;
        init.mainWindow = &main;
        init.completion = completion.Function();
        return init;
    }

    FakeMainWindow main;
    RecordedDialogs dialogs;
    ScriptedBoxes boxes;
    ScriptedDialogs operationDialogs;
    CompletionLog completion;
};

} // namespace

// A title of 0 means the dialog's first text is expected to be empty.
TEST_F(CallbackFactoryTest, EachOperationGetsItsTitle)
{
    struct Case {
        ArchiveOperation operation;
        int title;   // 0: none
    } cases[] = {{OpGeneric, 0},
                 {OpCreate, IDS_OPERATION_ADDING},
                 {OpExtract, IDS_OPERATION_EXTRACTING},
                 {OpAdd, IDS_OPERATION_ADDING},
                 {OpTest, IDS_OPERATION_TESTING},
                 {OpDelete, IDS_OPERATION_DELETING},
                 {OpNewFolder, 0},
                 {OpUpdate, 0},
                 {OpSplitMerge, IDS_OPERATION_SPLITTING_MERGING}};
    // Recorded dialogs are cleared per case so index 0 is always this operation's dialog.
    for (const Case& c : cases) {
        RecordedDialogs::Records().clear();
        auto callback = GetCallbackFactory()->Create(c.operation, Initializer());
        ASSERT_TRUE(callback);
        callback->Start();
        ASSERT_EQ(1u, RecordedDialogs::Records().size()) << c.operation;
        EXPECT_EQ(c.title ? LoadResourceString(c.title) : std::wstring(), RecordedDialogs::Records()[0]->texts.at(0))
            << c.operation;
        callback->Finish(false);
        // The dialog closes only once the queued Finish has run on the message loop, so the test
        // pumps until it does.
        PumpUntil([] { return RecordedDialogs::Records()[0]->closes == 1; });
        EXPECT_EQ(0, main.LockCount()) << c.operation;
    }
}

// The batch title changes per Start to name the archive being extracted, in the order given in
// archiveNames.
TEST_F(CallbackFactoryTest, TheBatchTitleNamesTheArchive)
{
    ArchiveOperationInitializer init = Initializer();
    init.archiveNames = {L"a.7z", L"b.7z"};
    auto callback = GetCallbackFactory()->Create(OpBatchExtract, init);
    callback->Start();
    EXPECT_EQ(LoadResourceString(IDS_OPERATION_EXTRACTING) + L" a.7z", RecordedDialogs::Records()[0]->texts.back());
    callback->Finish(true);
    EXPECT_TRUE(PumpQueuedJobs());   // the engine's next Start waits behind the queued Finish
    callback->Start();
    EXPECT_EQ(LoadResourceString(IDS_OPERATION_EXTRACTING) + L" b.7z", RecordedDialogs::Records()[0]->texts.back());
    callback->Finish(true);
    // The completion arrives only after the last archive's Finish has been run on the message
    // loop.
    EXPECT_TRUE(PumpUntil([&] { return completion.calls.size() == 1; }));
}

// Opening shows no dialog but holds one lock on the main window from Start until its queued Finish
// runs.
TEST_F(CallbackFactoryTest, OpeningHasNoDialogButLocksTheWindow)
{
    auto callback = GetCallbackFactory()->Create(OpOpen, Initializer());
    callback->Start();
    EXPECT_TRUE(RecordedDialogs::Records().empty());
    EXPECT_EQ(1, main.LockCount());
    callback->Finish(false);
    EXPECT_TRUE(PumpUntil([&] { return completion.calls.size() == 1; }));
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
    EXPECT_EQ(0, main.LockCount());
}

// OpEncrypt, OpReserved and a value cast outside the named kinds all make Create throw this
// message instead of returning a callback.
TEST_F(CallbackFactoryTest, KindsWithoutALogicAreRefused)
{
    for (ArchiveOperation operation : {OpEncrypt, OpReserved, static_cast<ArchiveOperation>(99)}) {
        try {
            GetCallbackFactory()->Create(operation, Initializer());
            ADD_FAILURE() << operation << " was accepted";
        } catch (const std::exception& error) {
            EXPECT_STREQ("Unknown Product Type!", error.what());
        }
    }
}

// Two workers ask for the factory while the GUI thread pumps, so work marshalled to the GUI thread
// can run. Both must see the same factory as the GUI thread. The callback built on a worker is
// also released on a worker, which again needs the loop.
TEST_F(CallbackFactoryTest, RequestsFromWorkersAreBuiltOnTheGuiThread)
{
    ICallbackFactory* seen[2] = {};
    boost::shared_ptr<IClientCallback> built;
    std::atomic<int> done{0};
    ArchiveOperationInitializer init = Initializer();
    std::thread first([&] {
        seen[0] = GetCallbackFactory();
        built = seen[0]->Create(OpExtract, init);
        ++done;
    });
    std::thread second([&] {
        seen[1] = GetCallbackFactory();
        ++done;
    });
    EXPECT_TRUE(PumpUntil([&] { return done.load() == 2; }));
    first.join();
    second.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], GetCallbackFactory());
    ASSERT_TRUE(built);
    std::atomic<bool> released{false};
    std::thread releaser([&] {
        built.reset();
        released = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return released.load(); }));
    releaser.join();
}

// A callback dropped before Start must still tell its completion false exactly once through a
// queued job. It leaves no lock or unmatched unlock and never opens a dialog.
TEST_F(CallbackFactoryTest, AnOperationReleasedBeforeItStartedTellsItsCompletionOnceThatItFailed)
{
    for (ArchiveOperation operation : {OpExtract, OpBatchExtract, OpTest, OpAdd, OpCreate, OpDelete, OpOpen}) {
        completion.calls.clear();
        ArchiveOperationInitializer init = Initializer();
        init.archiveNames = {L"a.7z"};
        auto callback = GetCallbackFactory()->Create(operation, init);
        callback.reset();   // the requester stopped before it asked the engine
        EXPECT_TRUE(PumpQueuedJobs());
        EXPECT_EQ(std::vector<bool>{false}, completion.calls) << operation;
        EXPECT_EQ(0, main.LockCount()) << operation;
        EXPECT_EQ(0, main.UnmatchedUnlocks()) << operation;
    }
    EXPECT_TRUE(RecordedDialogs::Records().empty()) << "no dialog for an operation that never ran";
}

// A batch with two names ends only after two Start and Finish pairs. The other kinds end after
// one.
TEST_F(CallbackFactoryTest, ASuccessfulFinishStillQueuedWhenTheCallbackIsReleasedStaysASuccess)
{
    struct Case {
        ArchiveOperation operation;
        int starts;   // the batch starts and finishes once per archive
    } cases[] = {{OpExtract, 1}, {OpTest, 1}, {OpOpen, 1}, {OpBatchExtract, 2}};
    for (const Case& c : cases) {
        completion.calls.clear();
        ArchiveOperationInitializer init = Initializer();
        init.archiveNames = {L"a.7z", L"b.7z"};
        auto callback = GetCallbackFactory()->Create(c.operation, init);
        for (int i = 0; i < c.starts; ++i) {
            callback->Start();
            callback->Finish(true);
        }
        callback.reset();   // on the GUI thread, before its loop ran the queued Finish
        // Releasing the callback already delivers the queued successful Finish, so pumping
        // afterwards must not tell the completion a second time.
        EXPECT_EQ(std::vector<bool>{true}, completion.calls) << c.operation;
        EXPECT_TRUE(PumpQueuedJobs());
        EXPECT_EQ(std::vector<bool>{true}, completion.calls) << c.operation << ": told once";
        EXPECT_EQ(0, main.LockCount()) << c.operation;
    }
}
