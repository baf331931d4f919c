// Several archives in one run with the real engine: every archive of a batch ends once on the
// extract callback, also one that cannot be opened, so the batch's dialog closes and the main
// window is free again.
#include "foundation/ResourceStrings.h"
#include "model/ArchiveModel.h"
#include "progress/CallbackFactory.h"
#include "progress/SeveralArchives.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace progresstest;
using testsupport::ShellQuote;
using testsupport::UnixPath;

namespace {

// Each test gets a fresh temporary folder holding one.7z and three.zip, both built from src with
// a.txt ("alpha") and sub\b.txt ("beta"). The fake window, recorded dialogs and scripted boxes and
// dialogs live exactly as long as the test.
class SeveralArchivesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetOperationSettings();
        SetWorkingDir(testsupport::BinDir().c_str());
        ASSERT_TRUE(testsupport::WriteFileBytes(folder / L"src\\a.txt", "alpha"));
        ASSERT_TRUE(testsupport::WriteFileBytes(folder / L"src\\sub\\b.txt", "beta"));
        for (const wchar_t* name : {L"one.7z", L"three.zip"}) {
            // 7zz runs inside src and adds ".", so both archives hold a.txt and sub\b.txt under
            // relative paths. The -bso0 and -bsp0 switches silence its output and progress.
            auto result = testsupport::Run7zz("a -bso0 -bsp0 " + ShellQuote(UnixPath(folder / name)) + " .",
                                              UnixPath(folder / L"src"));
            ASSERT_EQ(0, result.exitCode) << result.output;
        }
    }

    // Each completion of the callback's operation appends its success flag to log.calls. The model
    // is optional and stays null unless a test passes one.
    boost::shared_ptr<IClientCallback> Callback(ArchiveOperation operation, const std::vector<std::wstring>& names,
                                                CompletionLog& log, ArchiveModel* model = nullptr)
    {
        ArchiveOperationInitializer init;
        init.mainWindow = &main;
        init.model = model;
        init.completion = log.Function();
        init.archiveNames = names;
        return GetCallbackFactory()->Create(operation, init);
    }

    // The work runs on its own thread while this thread pumps messages, so window and dialog work
    // the callbacks hand to this thread can proceed. The join still waits for the worker if
    // PumpUntil gives up after its timeout of 60000.
    void OnWorker(const std::function<void()>& work)
    {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            work();
            done = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return done.load(); }, 60000));
        worker.join();
    }

    FakeMainWindow main;
    RecordedDialogs dialogs;
    ScriptedBoxes boxes;
    ScriptedDialogs operationDialogs;
    testsupport::TempDir folder;
};

} // namespace

TEST_F(SeveralArchivesTest, ABatchWithAnArchiveThatCannotBeOpenedStillEndsOnce)
{
    // missing.7z is never made. Archives and destinations pair up by index.
    std::vector<std::wstring> archives{folder / L"one.7z", folder / L"missing.7z", folder / L"three.zip"};
    std::vector<std::wstring> destinations{folder / L"out1", folder / L"out2", folder / L"out3"};
    CompletionLog openLog, extractLog;
    auto open = Callback(OpOpen, {}, openLog);
    auto extract = Callback(OpBatchExtract, archives, extractLog);
    OnWorker([&] {
        ExtractArchives(destinations, archives, open, extract, true);
        // Both callbacks are released on the worker thread, inside the run.
        open.reset();
        extract.reset();
    });
    // The extract completion can arrive after the worker has ended, so the test pumps until it
    // comes.
    EXPECT_TRUE(PumpUntil([&] { return !extractLog.calls.empty(); }));
    EXPECT_EQ(1u, extractLog.calls.size());
    // One of the three archives failed, so the single completion reports false.
    EXPECT_FALSE(extractLog.calls[0]) << "not every archive was extracted";
    EXPECT_EQ(0, main.LockCount());
    EXPECT_EQ(0, main.UnmatchedUnlocks());
    EXPECT_TRUE(::IsWindowEnabled(main.GetMainWindow()));
    ASSERT_FALSE(boxes.shown.empty()) << "the archive that cannot be opened is reported";
    for (const wchar_t* out : {L"out1", L"out3"}) {
        EXPECT_EQ("alpha", testsupport::ReadFileBytes(folder / (std::wstring(out) + L"\\a.txt"))) << out;
        EXPECT_EQ("beta", testsupport::ReadFileBytes(folder / (std::wstring(out) + L"\\sub\\b.txt"))) << out;
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((folder / L"out2").c_str())) << "nothing for the missing one";
}

TEST_F(SeveralArchivesTest, ABatchLeavesTheArchiveOpenInTheProgramAloneAndEveryOpenEndsOnce)
{
    // The program's callbacks know its model, which holds the archive the user has open.
    ArchiveModel model;
    // one.7z stays open in the model while the same file is also the batch's last archive.
    const boost::shared_ptr<Archive> userArchive = model.OpenArchive(folder / L"one.7z", nullptr, false);
    ASSERT_TRUE(userArchive);
    std::vector<std::wstring> archives{folder / L"three.zip", folder / L"missing.7z", folder / L"gone.zip",
                                       folder / L"one.7z"};
    std::vector<std::wstring> destinations{folder / L"out1", folder / L"out2", folder / L"out3", folder / L"out4"};
    CompletionLog openLog, extractLog;
    auto open = Callback(OpOpen, {}, openLog, &model);
    auto extract = Callback(OpBatchExtract, archives, extractLog, &model);
    OnWorker([&] { ExtractArchives(destinations, archives, open, extract, true); });
    // The callbacks are still held: the batch ends by its own count, not by their release.
    EXPECT_TRUE(PumpUntil([&] { return !extractLog.calls.empty() && openLog.calls.size() == archives.size(); }));
    EXPECT_EQ(std::vector<bool>{false}, extractLog.calls);
    // The flags follow the batch order: missing.7z and gone.zip do not exist, while three.zip and
    // one.7z open.
    EXPECT_EQ((std::vector<bool>{true, false, false, true}), openLog.calls);
    EXPECT_EQ(userArchive, model.GetArchive()) << "no open of the batch closes or replaces it";
    EXPECT_EQ(0, main.LockCount());
    EXPECT_TRUE(::IsWindowEnabled(main.GetMainWindow()));
    // one.7z extracts to out4 even though the model holds it open.
    EXPECT_EQ("alpha", testsupport::ReadFileBytes(folder / L"out4\\a.txt"));
    open.reset();   // the last holders: the logics go here and now
    extract.reset();
    EXPECT_EQ(1u, extractLog.calls.size()) << "nothing more at their release";
    EXPECT_EQ(archives.size(), openLog.calls.size());
}

TEST_F(SeveralArchivesTest, SelectingNothingIsExplainedAndFinishesTheExtractionOnce)
{
    CompletionLog openLog, extractLog;
    auto open = Callback(OpOpen, {}, openLog);
    auto extract = Callback(OpExtract, {}, extractLog);
    // Starting from true makes the later check prove the call really returned false.
    bool started = true;
    OnWorker([&] {
        started = SelectiveExtractArchives(folder / L"out", folder / L"one.7z", open, extract,
                                           [](const ArchItemProperties& item) { return item.isFolder; }, false);
        open.reset();
        extract.reset();
    });
    EXPECT_FALSE(started) << "folders alone give nothing without full paths";
    EXPECT_TRUE(PumpUntil([&] { return !extractLog.calls.empty(); }));
    EXPECT_EQ(std::vector<bool>{false}, extractLog.calls);
    EXPECT_EQ(std::vector<bool>{true}, openLog.calls) << "the archive itself opened";
    EXPECT_EQ(0, main.LockCount());
    // The extraction finished without starting, and it released no lock it had not taken.
    EXPECT_EQ(0, main.UnmatchedUnlocks()) << "a finish without a start unlocks nothing";
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(LoadResourceString(IDS_NO_FILES_TO_WORK_ON), boxes.shown[0].text);
}

TEST_F(SeveralArchivesTest, AnArchiveWithEncryptedNamesOpensWithThePasswordTypedForIt)
{
    // -ppw sets the password pw, and -mhe=on also encrypts the headers, so even listing the names
    // needs the password.
    auto made = testsupport::Run7zz("a -bso0 -bsp0 -ppw -mhe=on " + ShellQuote(UnixPath(folder / L"locked.7z")) + " .",
                                    UnixPath(folder / L"src"));
    ASSERT_EQ(0, made.exitCode) << made.output;
    // The password answers are used in order: "wrong" first, then "pw".
    operationDialogs.AnswerPassword(IDOK, L"wrong");
    operationDialogs.AnswerPassword(IDOK, L"pw");
    CompletionLog openLog, extractLog;
    auto open = Callback(OpOpen, {}, openLog);
    auto extract = Callback(OpExtract, {}, extractLog);
    OnWorker([&] {
        SelectiveExtractArchives(folder / L"out", folder / L"locked.7z", open, extract,
                                 [](const ArchItemProperties&) { return false; }, true);
        open.reset();
        extract.reset();
    });
    EXPECT_TRUE(PumpUntil([&] { return !openLog.calls.empty() && !extractLog.calls.empty(); }));
    EXPECT_EQ(std::vector<bool>{true}, openLog.calls);
    // One request for the wrong password and one for the right one.
    ASSERT_EQ(2u, operationDialogs.passwordRequests.size());
    EXPECT_TRUE(operationDialogs.passwordRequests[1].showName) << "the second request says the first was wrong";
    EXPECT_EQ(L"pw", GetSettingManager()->GetArchiver().password.Get()) << "kept for the extraction that follows";
    EXPECT_EQ(0, main.LockCount());
}
