// Reports that only inform (the total, the amount done, the current item, an item done) do not
// wait for the GUI thread: the engine's thread has its answer at once, and the logic takes them
// afterwards, in the order they were made, before any call that waits and before the end. What a
// logic does with them beyond showing them keeps its order and its result; questions still wait,
// and Cancel still stops the operation at its next report.
#include "foundation/ProcessWindow.h"
#include "model/ForwardingCallback.h"
#include "progress/CallbackFactory.h"
#include "progress/ExtractProgressLogics.h"
#include "progress/ModifyProgressLogics.h"
#include "progress/Progress.h"
#include "progress/ViewedFiles.h"
#include "ProgressTestSupport.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <functional>
#include <thread>
#include <tuple>

using namespace progresstest;
using testsupport::ShellQuote;
using testsupport::UnixPath;

namespace {

std::wstring ItemName(int i) { return L"dir\\file" + std::to_wstring(i) + L".txt"; }

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs the engine's part on a worker while this thread runs its loop, and counts the jobs of the
// GUI thread's queue it ran meanwhile: every call that waited for the GUI thread is one, and so
// is every refresh or end that was queued.
size_t RunCountingJobs(const std::function<void()>& engine)
{
    std::atomic<bool> done{false};
    std::thread worker([&] {
        engine();
        done = true;
    });
    const HWND jobs = ProcessWindow::Instance().Window();
    size_t count = 0;
    while (!done) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == jobs && msg.message == ProcessWindow::kJobMessage) ++count;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (!done) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    worker.join();
    return count;
}

class RecordingRegistry : public IViewedFileRegistry {
public:
    void RegisterFile(const std::wstring& diskPath, const std::wstring& archivePath,
                      const std::wstring& password) override
    {
        files.emplace_back(diskPath, archivePath, password);
    }
    std::vector<std::tuple<std::wstring, std::wstring, std::wstring>> files;
};

class ProgressReports : public ::testing::Test {
protected:
    void SetUp() override { ResetOperationSettings(); }

    // The callback the program hands to the engine, around a logic of the kind.
    template <class Logic>
    boost::shared_ptr<IClientCallback> MakeProgress()
    {
        auto* logic = new Logic(&main, boost::shared_ptr<IOperationModel>(model), completion.Function());
        return boost::make_shared<Progress>(static_cast<IClientCallback*>(logic));
    }

    ECallbackResult Ask(IClientCallback& callback, const std::wstring& target, bool newer)
    {
        boost::shared_ptr<std::wstring> newName;
        FILETIME time{};
        return callback.AskOverwrite(target, newer, newName, 1, time);
    }

    void SetAddMode(int mode)
    {
        GetSettingManager()->GetArchiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(mode));
    }

    FakeMainWindow main;
    RecordedDialogs dialogs;
    ScriptedBoxes boxes;
    ScriptedDialogs operationDialogs;
    boost::shared_ptr<FakeModel> model{new FakeModel};
    CompletionLog completion;
    testsupport::TempDir folder;
};

} // namespace

TEST_F(ProgressReports, TenThousandReportsReturnWithoutATripAndTheEndShowsTheTotalsFirst)
{
    auto progress = MakeProgress<ExtractProgressLogic>();
    progress->Start();   // made on this thread: at once, and the dialog opens
    const int items = 3333;   // with the total, 10,000 reports
    const size_t queuedBefore = ProcessWindow::Instance().QueuedJobs();
    HANDLE reported = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread engine([&] {
        progress->SetTotal(items);
        for (int i = 0; i < items; ++i) {
            progress->SetCurrentItem(ItemName(i));
            progress->SetCompleted(i + 1);
            progress->ItemDone(ItemName(i));
        }
        progress->Finish(true);
        ::SetEvent(reported);
    });
    // This thread runs no loop meanwhile: a report that waited for it would not return.
    const bool returned = ::WaitForSingleObject(reported, 20000) == WAIT_OBJECT_0;
    const size_t queued = ProcessWindow::Instance().QueuedJobs() - queuedBefore;
    PumpUntil([&] { return ::WaitForSingleObject(reported, 0) == WAIT_OBJECT_0; }, 120000);
    engine.join();
    ::CloseHandle(reported);
    EXPECT_TRUE(returned) << "a report waited for the GUI thread";
    EXPECT_LE(queued, 2u) << "jobs for the GUI thread: one refresh and the end";

    // Once the loop runs, the dialog is told where the operation ended before it closes.
    ASSERT_TRUE(PumpUntil([&] { return !completion.calls.empty(); }));
    EXPECT_EQ(std::vector<bool>{true}, completion.calls);
    ASSERT_EQ(1u, RecordedDialogs::Records().size());
    const DialogRecord& shown = *RecordedDialogs::Records().back();
    EXPECT_EQ(1, shown.closes);
    ASSERT_GT(shown.positionsAtClose, 0u);
    EXPECT_EQ(100, shown.positions[shown.positionsAtClose - 1]);
    ASSERT_GT(shown.pathsAtClose, 0u);
    EXPECT_EQ(ItemName(items - 1), shown.paths[shown.pathsAtClose - 1]);
}

TEST_F(ProgressReports, AnExtractionByTheEngineWaitsOnlyToStartAndShowsItsTotalsBeforeItEnds)
{
    SetWorkingDir(testsupport::BinDir().c_str());
    auto made = testsupport::RunUnix("mkdir -p src && for i in $(seq 1000 1400); do echo file $i > src/f$i.txt; done",
                                     UnixPath(folder.Path()));
    ASSERT_EQ(0, made.exitCode) << made.output;
    auto zipped = testsupport::Run7zz("a -bso0 -bsp0 -tzip ../many.zip .", UnixPath(folder / L"src"));
    ASSERT_EQ(0, zipped.exitCode) << zipped.output;

    ArchiveOperationInitializer init;
    init.mainWindow = &main;
    auto open = GetCallbackFactory()->Create(OpOpen, init);
    init.completion = completion.Function();
    auto extract = GetCallbackFactory()->Create(OpExtract, init);
    boost::shared_ptr<IArchiveObject> archive = CreateArchiveObject();
    boost::shared_ptr<const ArchItemList> items;
    bool extracted = false;
    const size_t jobs = RunCountingJobs([&] {
        ExtractSelection selection;
        if (archive->Open(folder / L"many.zip", open) && archive->GetItems(items))
            for (uint32_t i = 0; i < items->size(); ++i) selection[i] = (*items)[i].path;
        extracted = archive->Extract(selection, folder / L"out", extract);
    });
    ASSERT_TRUE(PumpUntil([&] { return !completion.calls.empty(); }));
    archive->Close();

    EXPECT_TRUE(extracted);
    EXPECT_EQ("file 1400\n", testsupport::ReadFileBytes(folder / L"out\\f1400.txt"));
    EXPECT_LE(jobs, 8u) << "the open's and the extraction's start, a few refreshes and the ends";
    const DialogRecord& shown = *RecordedDialogs::Records().back();
    EXPECT_EQ(1, shown.closes);
    ASSERT_GT(shown.positionsAtClose, 0u);
    EXPECT_EQ(100, shown.positions[shown.positionsAtClose - 1]);
    ASSERT_GT(shown.pathsAtClose, 0u);
    EXPECT_EQ(items->back().path, shown.paths[shown.pathsAtClose - 1]);
}

TEST_F(ProgressReports, TheTestLogicKeepsEveryItemsOutcome)
{
    auto progress = MakeProgress<TestProgressLogic>();
    const int items = 300;
    const int damaged = 123;
    const size_t jobs = RunCountingJobs([&] {
        progress->Start();
        progress->SetTotal(items);
        for (int i = 0; i < items; ++i) {
            progress->SetCurrentItem(ItemName(i));
            progress->SetCompleted(i + 1);
            if (i == damaged) progress->ReportError(ItemName(i), ErrorCrc);
            progress->ItemDone(ItemName(i));
        }
        progress->Finish(true);
    });
    ASSERT_TRUE(PumpUntil([&] { return !completion.calls.empty(); }));

    ASSERT_EQ(1, operationDialogs.testResultsShown);
    TestResults expected;
    for (int i = 0; i < items; ++i) expected[ItemName(i)] = i == damaged ? ErrorCrc : 0;
    EXPECT_EQ(expected, operationDialogs.results);
    EXPECT_EQ(1u, operationDialogs.errorCount);
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
    EXPECT_LE(jobs, 5u) << "only the start and the error wait, besides a refresh and the end";
}

TEST_F(ProgressReports, TheAddLogicMovesEverySourceItWasToldStoredAndNoneItLeftOut)
{
    // Freshen and move: a source whose copy in the archive is newer is left out of the archive,
    // and stays; the others move once stored.
    SetAddMode(4);
    const int files = 200;
    auto source = [&](int i) { return folder / (L"src\\f" + std::to_wstring(i) + L".txt"); };
    for (int i = 0; i < files; ++i) ASSERT_TRUE(testsupport::WriteFileBytes(source(i), "x"));
    const std::wstring untold = folder / L"src\\untold.txt";
    ASSERT_TRUE(testsupport::WriteFileBytes(untold, "stays"));

    auto progress = MakeProgress<AddProgressLogic>();
    std::vector<ECallbackResult> answers;
    const size_t jobs = RunCountingJobs([&] {
        progress->Start();
        progress->SetTotal(files);
        for (int i = 0; i < files; ++i) {
            progress->SetCurrentItem(source(i));
            progress->SetCompleted(i);
            if (i % 10 == 0) answers.push_back(Ask(*progress, L"dir\\f" + std::to_wstring(i) + L".txt", false));
            else progress->ItemDone(source(i));
        }
        progress->Finish(true);
    });
    ASSERT_TRUE(PumpUntil([&] { return !completion.calls.empty(); }));

    EXPECT_EQ(std::vector<ECallbackResult>(files / 10, ResultSkip), answers);
    for (int i = 0; i < files; ++i) EXPECT_EQ(i % 10 == 0, Exists(source(i))) << i;
    EXPECT_TRUE(Exists(untold));
    EXPECT_EQ(std::vector<bool>{true}, completion.calls);
    EXPECT_LE(jobs, files / 10 + 4u) << "only the start and the questions wait, besides refreshes and the end";
}

TEST_F(ProgressReports, TheExtractionForViewingRegistersEachFileWithItsItemAndPassword)
{
    GetSettingManager()->GetArchiver().extractingForView.Set(true);
    RecordingRegistry registry;
    ViewedFileRegistryInstallation installed(&registry);
    operationDialogs.AnswerPassword(IDOK, L"secret");
    auto output = [&](int i) { return folder / (L"out\\file" + std::to_wstring(i) + L".txt"); };

    auto progress = MakeProgress<ExtractProgressLogic>();
    const int items = 100;
    const int encrypted = 40;
    const size_t jobs = RunCountingJobs([&] {
        progress->Start();
        progress->SetTotal(items);
        for (int i = 0; i < items; ++i) {
            progress->SetCurrentItem(ItemName(i));
            if (i == encrypted) {
                boost::shared_ptr<std::wstring> password;
                progress->GetPassword(ItemName(i), password);
            }
            progress->SetCompleted(i + 1);
            progress->ItemDone(output(i));
        }
        progress->Finish(true);
    });
    ASSERT_TRUE(PumpUntil([&] { return !completion.calls.empty(); }));

    ASSERT_EQ(static_cast<size_t>(items), registry.files.size());
    for (int i = 0; i < items; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::make_tuple(output(i), ItemName(i), std::wstring(i == encrypted ? L"secret" : L"")),
                  registry.files[i]);
    }
    EXPECT_EQ(L"secret", GetSettingManager()->GetArchiver().password.Get()) << "kept once its item was done";
    EXPECT_EQ(1u, operationDialogs.passwordRequests.size());
    EXPECT_LE(jobs, 5u) << "only the start and the password wait, besides a refresh and the end";
}

TEST_F(ProgressReports, AQuestionComesWithTheDialogShowingTheItemItIsAbout)
{
    // What the dialog surely drew when the question opened: the window draws at once only what
    // it did not draw a moment before, and these reports come faster than that.
    std::vector<std::pair<std::wstring, int>> drawnAtQuestion;
    boxes.onShow = [&] {
        const DialogRecord& shown = *RecordedDialogs::Records().back();
        drawnAtQuestion.emplace_back(shown.drawnPath, shown.drawnPosition);
    };
    boxes.Answer(IDOK);

    auto progress = MakeProgress<ExtractProgressLogic>();
    // The refresh the first report asked for has run before the others are made: they wait for
    // the next one, and the question comes before it.
    HANDLE refreshed = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool waited = false;
    RunCountingJobs([&] {
        progress->Start();
        progress->SetTotal(1000);
        progress->SetCurrentItem(ItemName(0));
        ProcessWindow::Instance().Post(AOTL::detail::ActiveJob<>([refreshed] { ::SetEvent(refreshed); }));
        waited = ::WaitForSingleObject(refreshed, 60000) == WAIT_OBJECT_0;
        for (int i = 1; i < 500; ++i) {
            progress->SetCurrentItem(ItemName(i));
            progress->SetCompleted(i);
            progress->ItemDone(ItemName(i));
        }
        progress->SetCurrentItem(L"dir\\last.txt");
        progress->SetCompleted(500);
        progress->ReportError(L"dir\\last.txt", ErrorUnsupportedMethod);
        progress->Finish(true);
    });
    ::CloseHandle(refreshed);
    ASSERT_TRUE(waited);
    ASSERT_TRUE(PumpUntil([&] { return !completion.calls.empty(); }));
    EXPECT_EQ((std::vector<std::pair<std::wstring, int>>{{L"dir\\last.txt", 50}}), drawnAtQuestion);
}

// The engine adds several hundred small files to an archive and stops at its first item done
// until Cancel has been pressed; the stop is confirmed at the very next report, and the archive
// is left as it was.
TEST_F(ProgressReports, CancelDuringAFastAddStopsItAtTheNextReportAndLeavesTheArchiveAsItWas)
{
    SetWorkingDir(testsupport::BinDir().c_str());
    auto made = testsupport::RunUnix("mkdir -p src base && for i in $(seq 1 400); do echo file $i > src/f$i.txt; done"
                                     " && echo one > base/one.txt && echo two > base/two.txt",
                                     UnixPath(folder.Path()));
    ASSERT_EQ(0, made.exitCode) << made.output;
    auto zipped = testsupport::Run7zz("a -bso0 -bsp0 -tzip ../base.zip .", UnixPath(folder / L"base"));
    ASSERT_EQ(0, zipped.exitCode) << zipped.output;
    const std::wstring archivePath = folder / L"base.zip";
    const std::string before = testsupport::ReadFileBytes(archivePath);
    ArchiveFileList files;
    for (int i = 1; i <= 400; ++i)
        files.emplace_back(folder / (L"src\\f" + std::to_wstring(i) + L".txt"), L"f" + std::to_wstring(i) + L".txt");

    // In front of the operation's callback: the engine waits at its first item done until the
    // test has pressed Cancel; every answer from there on is kept.
    class StoppingPoint : public ForwardingCallback {
    public:
        StoppingPoint(boost::shared_ptr<IClientCallback> inner, HANDLE reached, Gate& pressed)
            : ForwardingCallback(std::move(inner)), reached_(reached), pressed_(pressed)
        {
        }
        ECallbackResult SetTotal(uint64_t total) override { return Note(ForwardingCallback::SetTotal(total)); }
        ECallbackResult SetCompleted(uint64_t done) override { return Note(ForwardingCallback::SetCompleted(done)); }
        ECallbackResult SetCurrentItem(const std::wstring& name) override
        {
            return Note(ForwardingCallback::SetCurrentItem(name));
        }
        ECallbackResult ItemDone(const std::wstring& name) override
        {
            if (!passed_) {
                ::SetEvent(reached_);
                pressed_.Pass();
                passed_ = true;
            }
            return Note(ForwardingCallback::ItemDone(name));
        }
        std::vector<ECallbackResult> answersAfterCancel;   // the engine's thread's, read once it ended

    private:
        ECallbackResult Note(ECallbackResult answer)
        {
            if (passed_) answersAfterCancel.push_back(answer);
            return answer;
        }
        HANDLE reached_;
        Gate& pressed_;
        std::atomic<bool> passed_{false};
    };

    auto* logic = new AddProgressLogic(&main, boost::shared_ptr<IOperationModel>(model),
                                       completion.Function());
    HANDLE reached = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    Gate pressed;
    GateOpener opener(pressed);
    auto point = boost::make_shared<StoppingPoint>(boost::make_shared<Progress>(static_cast<IClientCallback*>(logic)),
                                                   reached, pressed);
    ArchiveOperationInitializer openInit;
    openInit.mainWindow = &main;
    auto open = GetCallbackFactory()->Create(OpOpen, openInit);
    boost::shared_ptr<IArchiveObject> archive = CreateArchiveObject();
    std::atomic<bool> done{false};
    bool added = true;
    std::thread engine([&] {
        added = archive->Open(archivePath, open) && archive->Update(files, {}, point);
        done = true;
    });
    const bool stopped = PumpUntil([&] { return ::WaitForSingleObject(reached, 0) == WAIT_OBJECT_0; }, 60000);
    ::CloseHandle(reached);
    boxes.Answer(IDYES);   // the confirmation
    logic->RequestCancel();   // as the dialog's Cancel button does
    pressed.Open();
    EXPECT_TRUE(PumpUntil([&] { return done.load(); }, 60000));
    engine.join();
    archive->Close();
    ASSERT_TRUE(stopped) << "the engine never told an item done";
    ASSERT_TRUE(PumpUntil([&] { return !completion.calls.empty(); }));

    EXPECT_FALSE(added);
    ASSERT_FALSE(point->answersAfterCancel.empty());
    EXPECT_EQ(std::vector<ECallbackResult>(point->answersAfterCancel.size(), ResultAbort),
              point->answersAfterCancel)
        << "no report after Cancel was answered with continue";
    ASSERT_EQ(1u, boxes.shown.size()) << "the stop is confirmed once";
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
    EXPECT_EQ(before, testsupport::ReadFileBytes(archivePath)) << "the archive is as it was";
    auto listed = testsupport::RunUnix("ls -A", UnixPath(folder.Path()));
    EXPECT_EQ("base\nbase.zip\nsrc\n", listed.output) << "nothing is left beside the archive";
}
