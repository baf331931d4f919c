// Add, create, update, delete, split and open: their own answers and ends.
#include "foundation/ResourceStrings.h"
#include "progress/GivenPasswordFirst.h"
#include "progress/ModifyProgressLogics.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace progresstest;

namespace {

class ModifyLogicTest : public ::testing::Test {
protected:
    // Operation settings sit in the global setting manager, not in the fixture, so they need this
    // explicit reset before each test rather than being rebuilt with the fixture's members.
    void SetUp() override { ResetOperationSettings(); }

    // Every logic made in one test gets the same fake window, model and completion callback. The
    // model's counters (refreshes, closes, notifications) and the completion log therefore add up
    // across all the logics a test makes.
    template <class Logic>
    std::unique_ptr<Logic> Make()
    {
        return std::unique_ptr<Logic>(
            new Logic(&main, boost::shared_ptr<IOperationModel>(model), completion.Function()));
    }

    // The add mode is an enum, but the tests pass plain ints so their case tables can list modes
    // by number.
    void SetAddMode(int mode)
    {
        GetSettingManager()->GetArchiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(mode));
    }

    // Only the target path and the newer flag vary between tests. The new-name pointer is left
    // empty, the count is 1 and the file time is zero.
    ECallbackResult Ask(IClientCallback& logic, const std::wstring& target, bool newer)
    {
        boost::shared_ptr<std::wstring> newName;
        FILETIME time{};
        return logic.AskOverwrite(target, newer, newName, 1, time);
    }

    // Anything whose attributes can be read counts as existing: a file, a folder, or a link itself
    // whatever it points to.
    bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    FakeMainWindow main;
    RecordedDialogs dialogs;
    ScriptedBoxes boxes;
    ScriptedDialogs operationDialogs;
    boost::shared_ptr<FakeModel> model{new FakeModel};
    CompletionLog completion;
    testsupport::TempDir folder;
};

} // namespace

// Each mode gets a fresh logic and is asked twice about the same item, first with the newer flag
// clear and then set. In the table, modes 0, 1 and 7 continue both times, while modes 2 to 5 skip
// the first and continue the second.
TEST_F(ModifyLogicTest, TheAddModeDecidesWhichItemsAreReplaced)
{
    struct Case {
        int mode;
        ECallbackResult older, newer;
    } cases[] = {{0, ResultContinue, ResultContinue}, {1, ResultContinue, ResultContinue},
                 {2, ResultSkip, ResultContinue},     {3, ResultSkip, ResultContinue},
                 {4, ResultSkip, ResultContinue},     {5, ResultSkip, ResultContinue},
                 {7, ResultContinue, ResultContinue}};
    for (const Case& c : cases) {
        SetAddMode(c.mode);
        auto logic = Make<AddProgressLogic>();
        EXPECT_EQ(c.older, Ask(*logic, L"dir/a.txt", false)) << "mode " << c.mode;
        EXPECT_EQ(c.newer, Ask(*logic, L"dir/a.txt", true)) << "mode " << c.mode;
    }
    // None of the fourteen questions (seven modes, two each) may raise a message box.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ModifyLogicTest, AMovingModeDeletesOnlyTheSourcesTheEngineReportsStored)
{
    // A file in the current folder with the item's path: it must survive too.
    wchar_t current[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, current);
    ::SetCurrentDirectoryW(folder.Path().c_str());
    // The path is relative to the current folder, which is now the temp folder, so this file sits
    // at the very path the archive item names.
    ASSERT_TRUE(testsupport::WriteFileBytes(folder / L"dir\\a.txt", "unrelated"));
    const std::wstring leftOut = folder / L"src\\a.txt";
    const std::wstring stored = folder / L"src\\b.txt";
    ASSERT_TRUE(testsupport::WriteFileBytes(leftOut, "older than its copy in the archive"));
    ASSERT_TRUE(testsupport::WriteFileBytes(stored, "newer than its copy"));

    // Only mode 1 lets the older question continue. Modes 4 and 5 skip it, yet all three store the
    // newer file.
    for (int mode : {1, 4, 5}) {
        SetAddMode(mode);
        auto logic = Make<AddProgressLogic>();
        logic->Start();
        // The question names an archive item, while this call says which file on disk the next
        // question is about.
        logic->SetCurrentItem(leftOut);   // the check names the file on disk it asks about
        EXPECT_EQ(mode == 1 ? ResultContinue : ResultSkip, Ask(*logic, L"dir/a.txt", false)) << "mode " << mode;
        EXPECT_TRUE(logic->GetFilesToDelete().empty()) << "mode " << mode << ": a question moves nothing";
        logic->SetCurrentItem(stored);
        EXPECT_EQ(ResultContinue, Ask(*logic, L"dir/b.txt", true)) << "mode " << mode;
        // Mode 1 ends as a failure, so nothing is deleted and the files are still there for modes
        // 4 and 5.
        if (mode == 1) {
            logic->Finish(false);
            continue;
        }
        // Only a source reported done may be deleted, and only once the finish reports success.
        logic->ItemDone(stored);
        logic->Finish(true);
        EXPECT_TRUE(Exists(leftOut)) << "mode " << mode << ": the archive does not hold it";
        EXPECT_FALSE(Exists(stored)) << "mode " << mode << ": stored, it moved";
        // The stored file is written again so that the next mode starts with the same two files.
        ASSERT_TRUE(testsupport::WriteFileBytes(stored, "newer than its copy"));
    }
    ::SetCurrentDirectoryW(current);
    // This runs after the current folder was restored, so the check uses the full path.
    EXPECT_TRUE(Exists(folder / L"dir\\a.txt")) << "the unrelated file stays";
}

// The file is made read-only, so the move has to delete read-only sources too. Folders are
// reported before the file inside them, and deletion must still go files first, then folders.
TEST_F(ModifyLogicTest, MoveDeletesTheAddedFilesFirstThenTheirFoldersAndOnlyAfterSuccess)
{
    const std::wstring dir = folder / L"dir";
    const std::wstring sub = folder / L"dir\\sub";
    const std::wstring file = folder / L"dir\\sub\\x.txt";
    ASSERT_TRUE(testsupport::WriteFileBytes(file, "x"));
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    SetAddMode(1);

    // A failed finish must leave every reported source in place, even though all three were
    // reported done.
    auto failed = Make<AddProgressLogic>();
    failed->Start();
    failed->ItemDone(dir);
    failed->ItemDone(sub);
    failed->ItemDone(file);
    failed->Finish(false);
    EXPECT_TRUE(Exists(file)) << "a failed add deletes nothing";

    // The same three items are reported in the same order, but this finish succeeds, so the file
    // goes and then both folders it emptied.
    auto logic = Make<AddProgressLogic>();
    logic->Start();
    logic->ItemDone(dir);
    logic->ItemDone(sub);
    logic->ItemDone(file);
    logic->Finish(true);
    EXPECT_FALSE(Exists(file)) << "read-only files too";
    EXPECT_FALSE(Exists(sub));
    EXPECT_FALSE(Exists(dir)) << "emptied by the move once dir\\sub had gone";
}

// The top folder is itself reported (the empty suffix), as is a folder that was empty from the
// start.
TEST_F(ModifyLogicTest, AMoveRemovesEveryFolderItEmptiedAndNoneThatStillHoldsAnything)
{
    // Folders reported before the folders below them, as a walk that enters a folder after
    // naming it reports them; one folder keeps a file the move did not store.
    const auto at = [this](const std::wstring& relative) { return folder / (L"top" + relative); };
    ASSERT_TRUE(testsupport::WriteFileBytes(at(L"\\sub\\deep\\x.txt"), "x"));
    ASSERT_TRUE(testsupport::WriteFileBytes(at(L"\\sub\\y.txt"), "y"));
    ASSERT_TRUE(testsupport::MakeDirs(at(L"\\empty")));
    ASSERT_TRUE(testsupport::WriteFileBytes(at(L"\\keeps\\stored.txt"), "stored"));
    ASSERT_TRUE(testsupport::WriteFileBytes(at(L"\\keeps\\not stored.txt"), "left out"));
    SetAddMode(1);

    auto logic = Make<AddProgressLogic>();
    logic->Start();
    // This is walk order, each folder before its contents. A folder can only be removed after
    // everything under it, so the deletion order cannot simply follow report order.
    for (const wchar_t* done : {L"", L"\\sub", L"\\sub\\deep", L"\\sub\\deep\\x.txt", L"\\sub\\y.txt", L"\\empty",
                                L"\\keeps", L"\\keeps\\stored.txt"})
        logic->ItemDone(at(done));
    logic->Finish(true);
    for (const wchar_t* gone : {L"\\sub\\deep", L"\\sub", L"\\empty", L"\\keeps\\stored.txt"})
        EXPECT_FALSE(Exists(at(gone))) << testsupport::Utf8(gone);
    EXPECT_TRUE(Exists(at(L"\\keeps\\not stored.txt")));
    // The top folder stays because it still holds keeps, which stays because of its unstored file.
    EXPECT_TRUE(Exists(at(L""))) << "it still holds a folder with a file the move did not store";
    EXPECT_EQ(std::vector<bool>{true}, completion.calls);
    // The add still succeeded, and a folder kept only because it holds an unstored file does not
    // count as a kept source.
    EXPECT_EQ(std::vector<bool>{false}, completion.sourcesKept) << "a folder still holding a file stays by rule";
}

// The link is reported done, and deleting through it would empty or remove the folder it points
// to.
TEST_F(ModifyLogicTest, AMoveNeverDeletesThroughALink)
{
    // A link to an empty folder elsewhere, reported done: removing it by its path would take
    // the folder it points to (the system resolves the Unix link it shows as a linked folder).
    ASSERT_TRUE(testsupport::MakeDirs(folder / L"elsewhere\\empty"));
    ASSERT_TRUE(testsupport::MakeDirs(folder / L"src"));
    // A Unix shell creates a relative symbolic link inside src. A nonzero exit code stops the test
    // with the shell's output.
    auto linked = testsupport::RunUnix("ln -s ../elsewhere/empty link", testsupport::UnixPath(folder / L"src"));
    ASSERT_EQ(0, linked.exitCode) << linked.output;
    const std::wstring link = folder / L"src\\link";
    // The test only means something if Windows sees the link as a reparse point, so this is
    // checked before anything is moved.
    ASSERT_TRUE(::GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
    SetAddMode(1);

    auto logic = Make<AddProgressLogic>();
    logic->Start();
    logic->ItemDone(link);
    logic->Finish(true);
    EXPECT_TRUE(Exists(folder / L"elsewhere\\empty"));
    EXPECT_TRUE(Exists(link)) << "the link itself stays too";
}

// A second Start must neither open another progress dialog nor lock the main window again. One
// Finish then releases the single lock and refreshes the model once.
TEST_F(ModifyLogicTest, AnAddStartedTwiceKeepsItsDialogAndItsLock)
{
    auto logic = Make<AddProgressLogic>();
    logic->Start();
    logic->Start();
    EXPECT_EQ(1u, RecordedDialogs::Records().size());
    EXPECT_EQ(1, main.LockCount());
    logic->Finish(true);
    EXPECT_EQ(0, main.LockCount());
    EXPECT_EQ(1, model->refreshes);
}

// The model took the new archive before Start, so cancelling must close it. The close and the one
// notification both count here.
TEST_F(ModifyLogicTest, AStoppedCreationDropsTheNewArchive)
{
    auto logic = Make<CreateProgressLogic>();
    model->ReplaceArchive();   // the model took the new archive
    logic->Start();
    logic->RequestCancel();
    // This scripts a yes to the stop question. The next progress call then returns abort.
    boxes.Answer(IDYES);
    EXPECT_EQ(ResultAbort, logic->SetCompleted(1));
    logic->Finish(false);
    EXPECT_EQ(1, model->closes);
    EXPECT_EQ(1, model->notifications);
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
}

// Nothing was handed to the model, so the archive it already had stays open and unclosed, and the
// completion still hears a failure.
TEST_F(ModifyLogicTest, ACreationStoppedBeforeTheModelTookItKeepsTheOpenArchive)
{
    auto logic = Make<CreateProgressLogic>();
    logic->Start();
    logic->RequestCancel();
    boxes.Answer(IDYES);
    EXPECT_EQ(ResultAbort, logic->SetCompleted(1));
    logic->Finish(false);
    EXPECT_EQ(0, model->closes);
    EXPECT_TRUE(model->hasArchive);
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
}

// A cancel request does not turn an update's overwrite question into a skip or a box: the update
// still continues.
TEST_F(ModifyLogicTest, AnUpdateOverwritesEvenAfterACancelRequest)
{
    auto logic = Make<UpdateProgressLogic>();
    logic->RequestCancel();
    EXPECT_EQ(ResultContinue, Ask(*logic, L"a.txt", false));
    EXPECT_TRUE(boxes.shown.empty());
}

// The engine's own success flag is tried both ways. An unsupported-method error must end as a
// failure either way.
TEST_F(ModifyLogicTest, ADeleteThatMeetsAnUnsupportedMethodRefreshesTheArchiveAndTellsAFailure)
{
    for (bool engineSaysSuccess : {false, true}) {
        SCOPED_TRACE(engineSaysSuccess);
        // The fixture lives across both iterations, so the box list, the completion log and the
        // refresh count are cleared by hand.
        boxes.shown.clear();
        completion.calls.clear();
        model->refreshes = 0;
        auto logic = Make<DeleteProgressLogic>();
        logic->Start();
        // The error aborts the delete at once and shows one box built from resource strings 116
        // and 117.
        EXPECT_EQ(ResultAbort, logic->ReportError(L"a.txt", ErrorUnsupportedMethod));
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ(LoadResourceString(116), boxes.shown[0].text);
        EXPECT_EQ(LoadResourceString(117), boxes.shown[0].caption);
        // Even when the engine reports success, the logic refreshes the model once instead of
        // closing it, and reports failure to the completion.
        logic->Finish(engineSaysSuccess);
        EXPECT_EQ(1, model->refreshes) << "the archive on disk is as it was";
        EXPECT_EQ(0, model->closes);
        EXPECT_TRUE(model->hasArchive);
        EXPECT_EQ(std::vector<bool>{false}, completion.calls) << "nothing was deleted";
        EXPECT_EQ(0, main.LockCount());
    }
}

// The model may or may not have had an archive before. In both cases a creation that only starts
// and fails must leave it untouched.
TEST_F(ModifyLogicTest, ACreationThatWroteNothingKeepsTheOpenArchive)
{
    // Every file was refused without a stop (all missing, or a long path answered skip): the
    // creation starts and fails before the model takes the new archive.
    for (bool hadArchive : {true, false}) {
        SCOPED_TRACE(hadArchive);
        model->hasArchive = hadArchive;
        completion.calls.clear();
        auto logic = Make<CreateProgressLogic>();
        logic->Start();
        logic->Finish(false);
        EXPECT_EQ(0, model->closes);
        // Neither a refresh nor a notification: the model is not touched at all.
        EXPECT_EQ(0, model->refreshes + model->notifications);
        EXPECT_EQ(hadArchive, model->hasArchive);
        EXPECT_EQ(std::vector<bool>{false}, completion.calls);
        EXPECT_EQ(0, main.LockCount());
    }
}

// The first part fails without a cancel; the second stops through a cancel. Both had the model
// take the new archive first.
TEST_F(ModifyLogicTest, ACreationThatFailedAfterTheModelTookItDropsOnlyTheNewArchive)
{
    auto logic = Make<CreateProgressLogic>();
    model->ReplaceArchive();
    logic->Start();
    logic->Finish(false);
    EXPECT_EQ(1, model->closes) << "the half-made archive goes";
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);

    // A new archive object at the address the old one had is still a new one.
    completion.calls.clear();
    model->hasArchive = true;
    auto stopped = Make<CreateProgressLogic>();
    // The replacement lands at the old object's address, so the logic cannot tell new from old by
    // address. The closes count goes from 1 to 2 here.
    model->ReplaceArchiveAtTheSameAddress();
    stopped->Start();
    stopped->RequestCancel();
    boxes.Answer(IDYES);
    EXPECT_EQ(ResultAbort, stopped->SetCompleted(1));
    stopped->Finish(false);
    EXPECT_EQ(2, model->closes);
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
}

// Split and merge end without refreshing, closing or notifying the model. They report failure and
// release the lock.
TEST_F(ModifyLogicTest, SplitAndMergeLeaveTheModelAlone)
{
    auto logic = Make<SplitMergeProgressLogic>();
    logic->Start();
    logic->Finish(false);
    EXPECT_EQ(0, model->refreshes + model->closes + model->notifications);
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
    EXPECT_EQ(0, main.LockCount());
}

// Start locks the main window and clears the saved password, so an archive opened now is not tried
// with one left from before.
TEST_F(ModifyLogicTest, OpeningAsksForThePasswordAndKeepsIt)
{
    GetSettingManager()->GetArchiver().password.Set(L"from before");
    OpenProgressLogic logic(&main, model, completion.Function());
    logic.Start();
    EXPECT_EQ(1, main.LockCount());
    EXPECT_EQ(L"", GetSettingManager()->GetArchiver().password.Get()) << "opening clears the last password";
    boost::shared_ptr<std::wstring> password;
    // Each GetPassword call uses one scripted dialog answer, wrong first and then right. The last
    // answer is what the pointer and the setting keep.
    operationDialogs.AnswerPassword(IDOK, L"wrong");
    EXPECT_EQ(ResultContinue, logic.GetPassword(L"C:\\a.7z", password));
    operationDialogs.AnswerPassword(IDOK, L"right");
    EXPECT_EQ(ResultContinue, logic.GetPassword(L"C:\\a.7z", password));
    EXPECT_EQ(L"right", *password);
    EXPECT_EQ(L"right", GetSettingManager()->GetArchiver().password.Get());
    ASSERT_EQ(2u, operationDialogs.passwordRequests.size());
    // Only a repeated request sets showName, which the second dialog uses to say the first
    // password was wrong.
    EXPECT_FALSE(operationDialogs.passwordRequests[0].showName);
    EXPECT_TRUE(operationDialogs.passwordRequests[1].showName) << "the second dialog says the first was wrong";
    // The model holding the archive when the open succeeds is what makes the finish refresh it
    // once.
    model->ReplaceArchive();   // the model holds the archive being opened
    logic.Finish(true);
    EXPECT_EQ(1, model->refreshes);
    EXPECT_EQ(std::vector<bool>{true}, completion.calls);
    EXPECT_EQ(0, main.LockCount());
}

// An open given a password (the command line's) answers the archive's first request with it
// and remembers it as a typed one; only a further request, after it did not open the archive,
// asks the user.
TEST_F(ModifyLogicTest, AnOpenGivenAPasswordTriesItFirstAndAsksOnlyWhenItDoesNotOpen)
{
    Settings::Archiver& archiver = GetSettingManager()->GetArchiver();
    archiver.password.Set(L"from before");
    // The wrapper passes Start, Finish and further calls through to the open logic it holds, and
    // feeds that logic's first password request with the given password.
    GivenPasswordFirst open(boost::make_shared<OpenProgressLogic>(&main, model, completion.Function()), L"given");
    open.Start();
    EXPECT_EQ(L"", archiver.password.Get()) << "opening clears the last password";
    boost::shared_ptr<std::wstring> password;
    // The first request is answered with the given password without any dialog, and the setting
    // keeps it.
    EXPECT_EQ(ResultContinue, open.GetPassword(L"C:\\a.7z", password));
    ASSERT_TRUE(password);
    EXPECT_EQ(L"given", *password);
    EXPECT_EQ(L"given", archiver.password.Get()) << "kept for the archive's later operations";
    EXPECT_TRUE(operationDialogs.passwordRequests.empty()) << "no question for the password given";

    // A second request means the given password failed, so this time the user is asked and the
    // typed answer replaces it.
    operationDialogs.AnswerPassword(IDOK, L"typed");
    EXPECT_EQ(ResultContinue, open.GetPassword(L"C:\\a.7z", password));
    EXPECT_EQ(L"typed", *password);
    EXPECT_EQ(L"typed", archiver.password.Get());
    EXPECT_EQ(1u, operationDialogs.passwordRequests.size());
    open.Finish(false);
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
    EXPECT_EQ(0, main.LockCount());
}

// A successful finish must not notify again, because the model already told its observers when it
// took the archive.
TEST_F(ModifyLogicTest, ASuccessfulOpenLeavesTellingTheObserversToTheModel)
{
    OpenProgressLogic logic(&main, model, completion.Function());
    logic.Start();
    model->ReplaceArchive();   // the model took the archive, and told its observers then
    logic.Finish(true);
    EXPECT_EQ(0, model->notifications) << "the view would show the same archive twice";
    EXPECT_EQ(0, model->closes);
    EXPECT_EQ(std::vector<bool>{true}, completion.calls);
}

// Cancelling the password dialog returns abort. The failed finish then closes the archive the
// model holds and adds one notification of the logic's own.
TEST_F(ModifyLogicTest, ACancelledOpenDropsTheArchiveAndTellsTheCompletion)
{
    OpenProgressLogic logic(&main, model, completion.Function());
    logic.Start();
    boost::shared_ptr<std::wstring> password;
    operationDialogs.AnswerPassword(IDCANCEL);
    EXPECT_EQ(ResultAbort, logic.GetPassword(L"C:\\a.7z", password));
    model->ReplaceArchive();   // the model holds the archive being opened
    logic.Finish(false);
    EXPECT_EQ(1, model->closes);
    EXPECT_EQ(1, model->notifications) << "besides the one of the model's own close";
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
    EXPECT_EQ(0, main.LockCount());

    // This logic was never started, so its Finish must not unlock a window that was never locked.
    OpenProgressLogic lone(&main, model, completion.Function());
    lone.Finish(false);
    EXPECT_EQ(0, main.UnmatchedUnlocks()) << "an open refused before its start unlocks nothing";
}

// One logic runs three opens in turn. Each open locks once and unlocks at its finish, and each
// finish adds one entry to the completion log.
TEST_F(ModifyLogicTest, OpensOfArchivesTheModelDoesNotHoldEachEndOnceAndLeaveTheModelAlone)
{
    // One open logic serving a batch: the model keeps the archive the user has open.
    {
        OpenProgressLogic logic(&main, model, completion.Function());
        for (bool success : {true, false, true}) {
            logic.Start();
            EXPECT_EQ(1, main.LockCount());
            logic.Finish(success);
            EXPECT_EQ(0, main.LockCount());
        }
        EXPECT_EQ((std::vector<bool>{true, false, true}), completion.calls) << "one end per open";
        // Abandoning the logic after all its opens have ended must not report anything again.
        logic.EndAbandoned();
    }
    EXPECT_EQ((std::vector<bool>{true, false, true}), completion.calls) << "nothing more at its release";
    EXPECT_EQ(0, model->closes + model->refreshes + model->notifications);
    EXPECT_TRUE(model->hasArchive);
    EXPECT_EQ(0, main.UnmatchedUnlocks());

    // Released while an open was still running: that open ends as a failure.
    completion.calls.clear();
    // Abandoning the logic while an open is still running must end that open as a failure and
    // release its lock.
    OpenProgressLogic running(&main, model, completion.Function());
    running.Start();
    running.EndAbandoned();
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
    EXPECT_EQ(0, main.LockCount());
}

// The table pairs each error code with the text of the box it should bring up. For a CRC error the
// text is empty, which means no box is expected.
TEST_F(ModifyLogicTest, AnArchiveThatCannotBeOpenedIsExplainedByTheReason)
{
    struct Case {
        EArchiveError code;
        std::wstring text;   // empty: no box
    } cases[] = {
        {ErrorCannotOpenForReading, LoadResourceString(IDS_CANNOT_OPEN_ARCHIVE_NAMED)},
        {ErrorNotAnArchive, LoadResourceString(IDS_OPENED_NOT_AN_ARCHIVE)},
        {ErrorCrc, L""},
    };
    for (const Case& c : cases) {
        boxes.shown.clear();
        OpenProgressLogic logic(&main, model, completion.Function());
        // ReportError continues for every code, whether or not it shows a box.
        EXPECT_EQ(ResultContinue, logic.ReportError(L"C:\\data\\a.7z", c.code));
        if (c.text.empty()) {
            EXPECT_TRUE(boxes.shown.empty()) << c.code;
            continue;
        }
        ASSERT_EQ(1u, boxes.shown.size()) << c.code;
        std::wstring expected = c.text;
        // The placeholder %1% in the resource text is replaced by the archive's path. A text
        // without it is compared unchanged.
        size_t mark = expected.find(L"%1%");
        if (mark != std::wstring::npos) expected.replace(mark, 3, L"C:\\data\\a.7z");
        EXPECT_EQ(expected, boxes.shown[0].text) << c.code;
        EXPECT_EQ(LoadResourceString(IDS_CANNOT_OPEN_ARCHIVE_CAPTION), boxes.shown[0].caption) << c.code;
    }
}

TEST_F(ModifyLogicTest, AMovedSourceThatIsInUseStaysAndIsNamed)
{
    const std::wstring busy = folder / L"busy.txt";
    const std::wstring free = folder / L"free.txt";
    ASSERT_TRUE(testsupport::WriteFileBytes(busy, "busy"));
    ASSERT_TRUE(testsupport::WriteFileBytes(free, "free"));
    // Share mode 0 keeps the file held, so no other open or delete of it can succeed until the
    // handle is closed.
    HANDLE held = ::CreateFileW(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    SetAddMode(1);
    boxes.shown.clear();
    auto logic = Make<AddProgressLogic>();
    logic->Start();
    logic->ItemDone(busy);
    logic->ItemDone(free);
    // The handle is closed only after Finish, so the deletion meets the file while it is still in
    // use.
    logic->Finish(true);
    ::CloseHandle(held);

    EXPECT_TRUE(Exists(busy)) << "held by another program";
    EXPECT_FALSE(Exists(free)) << "the others move all the same";
    // Exactly one box names the file that could not be deleted. The file that was free is gone
    // without a box.
    ASSERT_EQ(1u, boxes.shown.size());
    std::wstring text = LoadResourceString(IDS_FILE_IN_USE_NOT_DELETED);
    text.replace(text.find(L"%1%"), 3, busy);
    EXPECT_EQ(text, boxes.shown[0].text);
    EXPECT_EQ(LoadResourceString(IDS_CANNOT_DELETE_FILE_CAPTION), boxes.shown[0].caption);
    // The add worked, and its completion hears that a source it stored is still on disk.
    EXPECT_EQ(std::vector<bool>{true}, completion.calls);
    EXPECT_EQ(std::vector<bool>{true}, completion.sourcesKept);
}
