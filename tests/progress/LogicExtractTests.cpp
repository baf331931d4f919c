// Extraction, batch extraction and test: overwrite and read-only questions, passwords, the
// end of a batch, and the test's results.
#include "foundation/ResourceStrings.h"
#include "progress/ExtractProgressLogics.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace progresstest;

namespace {

// Fixture for the extraction, batch and test logics. Each test gets its own fake main window,
// recorded and scripted dialogs, fake model, completion log and temporary folder.
class ExtractLogicTest : public ::testing::Test {
protected:
    // The overwrite flags and the archiver password live in the global setting manager, so they
    // are reset before every test to keep one test's answers out of the next.
    void SetUp() override { ResetOperationSettings(); }

    // Builds a logic of the chosen type, by default ExtractProgressLogic, over the fixture's main
    // window, model and completion log. TestProgressLogic is built the same way.
    template <class Logic = ExtractProgressLogic>
    std::unique_ptr<Logic> Make()
    {
        return std::unique_ptr<Logic>(
            new Logic(&main, boost::shared_ptr<IOperationModel>(model), completion.Function()));
    }

    // Asks the logic about one existing target with size 7 and a zeroed time. The newer flag is
    // passed through. None of the answers tested here renames, so the out-parameter must stay
    // empty.
    ECallbackResult Overwrite(ExtractProgressLogic& logic, const std::wstring& target, bool newer)
    {
        boost::shared_ptr<std::wstring> newName;
        FILETIME time{};
        ECallbackResult answer = logic.AskOverwrite(target, newer, newName, 7, time);
        EXPECT_FALSE(newName) << "never renames";
        return answer;
    }

    // The settings view that holds overwriteWithoutAsking, askBeforeOverwrite and skipExisting,
    // which the logic both reads and writes.
    Settings::View& View() { return GetSettingManager()->GetView(); }

    FakeMainWindow main;
    RecordedDialogs dialogs;
    ScriptedBoxes boxes;
    ScriptedDialogs operationDialogs;
    boost::shared_ptr<FakeModel> model{new FakeModel};
    CompletionLog completion;
    testsupport::TempDir folder;
};

} // namespace

// Each case scripts one answer to the first overwrite question, then checks the three overwrite
// flags it leaves and how a second file is handled. For example, IDC_ANSWER_NEWER_ONLY sets
// overwriteWithoutAsking and skipExisting and clears askBeforeOverwrite. The first file, which is
// not newer, is skipped. The second, newer file continues without a second box.
TEST_F(ExtractLogicTest, EachOverwriteAnswerSetsTheThreeFlagsAndDecidesThisAndLaterFiles)
{
    // A real file at the target path, so the question's text can be checked for its name.
    const std::wstring target = folder / L"a.txt";
    ASSERT_TRUE(testsupport::WriteFileBytes(target, "old"));
    // The button pressed, the three flag values expected after it, and the expected answers for an
    // older and then a newer item.
    struct Case {
        int button;
        bool overwriteWithoutAsking, askBeforeOverwrite, skipExisting;
        ECallbackResult olderItem, newerItem;
    } cases[] = {
        {IDYES, true, true, false, ResultContinue, ResultContinue},
        {IDNO, false, true, false, ResultSkip, ResultSkip},
        {IDC_ANSWER_YES_TO_ALL, true, false, false, ResultContinue, ResultContinue},
        {IDC_ANSWER_NO_TO_ALL, false, false, false, ResultSkip, ResultSkip},
        {IDC_ANSWER_NEWER_ONLY, true, false, true, ResultSkip, ResultContinue},
    };
    // Settings, recorded boxes, leftover scripted answers and the logic are all renewed per case.
    // Without this, an answer "for all" from one case would decide the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ResetOperationSettings();
        boxes.shown.clear();
        boxes.ClearAnswers();
        auto logic = Make();
        boxes.Answer(c.button);
        EXPECT_EQ(c.olderItem, Overwrite(*logic, target, false));
        EXPECT_EQ(c.overwriteWithoutAsking, View().overwriteWithoutAsking.Get());
        EXPECT_EQ(c.askBeforeOverwrite, View().askBeforeOverwrite.Get());
        EXPECT_EQ(c.skipExisting, View().skipExisting.Get());
        ASSERT_EQ(1u, boxes.shown.size());
        // The overwrite question offers six buttons in this order, including the newer-only
        // choice.
        EXPECT_EQ((std::vector<int>{IDYES, IDC_ANSWER_YES_TO_ALL, IDC_ANSWER_NEWER_ONLY, IDNO,
                                     IDC_ANSWER_NO_TO_ALL, IDCANCEL}), boxes.shown[0].buttons);
        EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(target)) << "the existing file is named";
        // The next file: asked again only while askBeforeOverwrite holds.
        boxes.Answer(c.button);
        EXPECT_EQ(c.newerItem, Overwrite(*logic, target, true));
        // One box shown means the second file was decided from the flags alone.
        EXPECT_EQ(c.askBeforeOverwrite ? 2u : 1u, boxes.shown.size());
    }
}

// With askBeforeOverwrite off, no box appears and the flags decide. overwriteWithoutAsking off
// skips, on continues. skipExisting together with overwriteWithoutAsking skips an older item and
// continues a newer one.
TEST_F(ExtractLogicTest, WithoutAskingTheFlagsDecideSilently)
{
    View().askBeforeOverwrite.Set(false);
    auto logic = Make();
    EXPECT_EQ(ResultSkip, Overwrite(*logic, L"C:\\x.txt", true)) << "overwriteWithoutAsking off: skip";
    View().overwriteWithoutAsking.Set(true);
    EXPECT_EQ(ResultContinue, Overwrite(*logic, L"C:\\x.txt", false));
    View().skipExisting.Set(true);
    EXPECT_EQ(ResultSkip, Overwrite(*logic, L"C:\\x.txt", false));
    EXPECT_EQ(ResultContinue, Overwrite(*logic, L"C:\\x.txt", true));
    EXPECT_TRUE(boxes.shown.empty());
}

// Cancel in the question opens a confirmation box. IDNO there returns to the question. A second
// Cancel confirmed with IDYES aborts, and the confirmed cancel also aborts later progress reports.
TEST_F(ExtractLogicTest, CancelInTheOverwriteQuestionStopsOnlyOnceConfirmed)
{
    auto logic = Make();
    boxes.Answer(ScriptedBoxes::kPressCancel);
    boxes.Answer(IDNO);      // not yet: the question stays
    boxes.Answer(ScriptedBoxes::kPressCancel);
    boxes.Answer(IDYES);     // stop
    EXPECT_EQ(ResultAbort, Overwrite(*logic, L"C:\\x.txt", true));
    EXPECT_TRUE(logic->IsCancelConfirmed());
    EXPECT_EQ(ResultAbort, logic->SetCompleted(1));
}

// The stored archiver password is offered once for each item without a dialog. A second request
// for the same item means it failed, so the dialog opens, and a third request opens it with
// showName set.
TEST_F(ExtractLogicTest, AKnownPasswordIsTriedOncePerItemBeforeTheUserIsAsked)
{
    GetSettingManager()->GetArchiver().password.Set(L"known");
    auto logic = Make();
    boost::shared_ptr<std::wstring> password;
    EXPECT_EQ(ResultContinue, logic->GetPassword(L"a.txt", password));
    EXPECT_EQ(L"known", *password);
    EXPECT_EQ(ResultContinue, logic->GetPassword(L"b.txt", password));
    EXPECT_EQ(L"known", *password);
    EXPECT_TRUE(operationDialogs.passwordRequests.empty()) << "no dialog for either item";

    // b.txt asks again: the known password was wrong for it.
    operationDialogs.AnswerPassword(IDOK, L"typed");
    EXPECT_EQ(ResultContinue, logic->GetPassword(L"b.txt", password));
    EXPECT_EQ(L"typed", *password);
    // Still wrong: the dialog opens again for the same item, in its retry form.
    operationDialogs.AnswerPassword(IDOK, L"typed2");
    logic->GetPassword(L"b.txt", password);
    ASSERT_EQ(2u, operationDialogs.passwordRequests.size());
    EXPECT_FALSE(operationDialogs.passwordRequests[0].showName);
    EXPECT_TRUE(operationDialogs.passwordRequests[1].showName);

    // Finishing the item stores the last typed password back into the archiver settings.
    logic->ItemDone(L"C:\\out\\b.txt");
    EXPECT_EQ(L"typed2", GetSettingManager()->GetArchiver().password.Get()) << "carried to later operations";
}

// A logic made before its archive was opened (the extractions of the command line): the
// password typed at the opening of an archive with encrypted names serves its items, also the
// next archive's of a batch, without another question.
TEST_F(ExtractLogicTest, APasswordTypedAtAnOpeningAfterTheLogicWasMadeServesTheItems)
{
    // The password is set only after the logic was made, so the logic must read the setting when
    // asked, not when constructed.
    auto logic = Make();
    boost::shared_ptr<std::wstring> password;
    GetSettingManager()->GetArchiver().password.Set(L"typed at the opening");
    EXPECT_EQ(ResultContinue, logic->GetPassword(L"a.txt", password));
    EXPECT_EQ(L"typed at the opening", *password);
    GetSettingManager()->GetArchiver().password.Set(L"typed at the next opening");
    EXPECT_EQ(ResultContinue, logic->GetPassword(L"b.txt", password));
    EXPECT_EQ(L"typed at the next opening", *password);
    EXPECT_TRUE(operationDialogs.passwordRequests.empty());
}

// A password dialog answered with neither IDOK nor IDCANCEL declines the item. A later
// wrong-password report for that item skips it rather than retrying, and no second dialog opens.
TEST_F(ExtractLogicTest, AfterADeclinedPasswordAWrongPasswordReportSkipsTheItem)
{
    auto logic = Make();
    boost::shared_ptr<std::wstring> password;
    // Names the current item so the decline is tied to it.
    logic->SetCurrentItem(L"secret.txt");
    operationDialogs.AnswerPassword(5);
    EXPECT_EQ(ResultSkip, logic->GetPassword(L"secret.txt", password));
    EXPECT_EQ(ResultSkip, logic->ReportError(L"secret.txt", ErrorWrongPassword))
        << "a retry would ask again and again until Cancel";
    EXPECT_EQ(1u, operationDialogs.passwordRequests.size());

    // For an item whose password was typed, a wrong-password report answers retry so the dialog is
    // shown again.
    operationDialogs.AnswerPassword(IDOK, L"pw");
    logic->SetCurrentItem(L"other.txt");
    logic->GetPassword(L"other.txt", password);
    EXPECT_EQ(ResultRetry, logic->ReportError(L"other.txt", ErrorWrongPassword))
        << "a typed password that fails is asked for again";
}

// Cancel in the password dialog aborts at once, without a confirmation box, and marks the cancel
// as requested.
TEST_F(ExtractLogicTest, CancelInThePasswordDialogStopsTheOperation)
{
    auto logic = Make();
    logic->Start();
    boost::shared_ptr<std::wstring> password;
    operationDialogs.AnswerPassword(IDCANCEL);
    EXPECT_EQ(ResultAbort, logic->GetPassword(L"x", password));
    EXPECT_TRUE(logic->IsCancelRequested());
    // The engine's success is overridden: the completion hears false once. The model is neither
    // refreshed nor closed.
    logic->Finish(true);
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
    EXPECT_EQ(0, model->refreshes + model->closes) << "an extraction leaves the model alone";
}

// A "no to all" answer to the read-only question covers every later read-only target of the same
// logic. A new logic asks again, so the second logic's two answers bring the box count to three.
TEST_F(ExtractLogicTest, ReadOnlyAnswersForAllAreKeptForTheWholeExtraction)
{
    auto logic = Make();
    boxes.Answer(IDC_ANSWER_NO_TO_ALL);
    EXPECT_EQ(ResultSkip, logic->ReportError(L"C:\\a.txt", ErrorTargetReadOnly));
    EXPECT_EQ(ResultSkip, logic->ReportError(L"C:\\b.txt", ErrorTargetReadOnly));
    ASSERT_EQ(1u, boxes.shown.size());
    // The read-only question has five buttons, without the newer-only choice of the overwrite
    // question.
    EXPECT_EQ((std::vector<int>{IDYES, IDC_ANSWER_YES_TO_ALL, IDNO, IDC_ANSWER_NO_TO_ALL, IDCANCEL}),
              boxes.shown[0].buttons);

    auto other = Make();
    boxes.Answer(IDYES);
    EXPECT_EQ(ResultContinue, other->ReportError(L"C:\\a.txt", ErrorTargetReadOnly));
    boxes.Answer(IDNO);
    EXPECT_EQ(ResultSkip, other->ReportError(L"C:\\b.txt", ErrorTargetReadOnly));
    EXPECT_EQ(3u, boxes.shown.size());
}

// Damaged data is skipped and a full disk continues. Each shows its own resource text under the
// error caption, without a scripted answer.
TEST_F(ExtractLogicTest, DamagedDataAndAFullDiskAreReportedWithTheirOwnAnswers)
{
    auto logic = Make();
    EXPECT_EQ(ResultSkip, logic->ReportError(L"x", ErrorData));
    EXPECT_EQ(ResultContinue, logic->ReportError(L"x", ErrorDiskFull));
    ASSERT_EQ(2u, boxes.shown.size());
    EXPECT_EQ(LoadResourceString(IDS_ITEM_DAMAGED_SKIPPED), boxes.shown[0].text);
    EXPECT_EQ(LoadResourceString(IDS_DISK_FULL), boxes.shown[1].text);
    for (const ShownBox& box : boxes.shown) EXPECT_EQ(LoadResourceString(IDS_ERROR_CAPTION), box.caption);
    // Finish(true) still reports false to the completion, because the data error lost an item.
    logic->Finish(true);
    EXPECT_EQ(std::vector<bool>{false}, completion.calls) << "the engine ran to its end, but items were lost";
}

// One dialog serves all three archives. Its texts are the SetText line followed by one
// "extracting" line per Start naming that archive. The completion waits for the third Finish.
TEST_F(ExtractLogicTest, ABatchKeepsOneDialogAndEndsAfterItsLastArchive)
{
    std::vector<std::wstring> names{L"one.7z", L"two.zip", L"three.7z"};
    BatchProgressLogic logic(names, &main, model, completion.Function());
    logic.SetText(L"Extracting");
    for (int i = 0; i < 3; ++i) {
        logic.Start();
        logic.Finish(true);
        // After the first and second archive nothing has been reported yet.
        if (i < 2) {
            EXPECT_TRUE(completion.calls.empty());
        }
    }
    ASSERT_EQ(1u, RecordedDialogs::Records().size());
    auto record = RecordedDialogs::Records()[0];
    const std::wstring extracting = LoadResourceString(IDS_OPERATION_EXTRACTING);
    EXPECT_EQ((std::vector<std::wstring>{L"Extracting", extracting + L" one.7z", extracting + L" two.zip",
                                         extracting + L" three.7z"}),
              record->texts);
    // The dialog closes once, at the end, and every window lock taken by the batch is released.
    EXPECT_EQ(1, record->closes);
    EXPECT_EQ(std::vector<bool>{true}, completion.calls);
    EXPECT_EQ(0, main.LockCount());
}

// Archives that fail before Start still end with Finish(false) and count toward the end of the
// batch. They take no lock, so none is released for them.
TEST_F(ExtractLogicTest, ABatchWhoseArchivesAreSkippedStillEnds)
{
    std::vector<std::wstring> names{L"missing.7z", L"good.7z", L"broken.7z"};
    BatchProgressLogic logic(names, &main, model, completion.Function());
    logic.Finish(false);   // missing.7z never started
    logic.Start();
    EXPECT_EQ(LoadResourceString(IDS_OPERATION_EXTRACTING) + L" good.7z", RecordedDialogs::Records()[0]->texts.back());
    logic.Finish(true);
    logic.Finish(false);   // broken.7z never started
    EXPECT_EQ(1, RecordedDialogs::Records()[0]->closes);
    EXPECT_EQ(0, main.LockCount());
    EXPECT_EQ(0, main.UnmatchedUnlocks());
    EXPECT_EQ(std::vector<bool>{false}, completion.calls) << "once, and not every archive was extracted";
}

TEST_F(ExtractLogicTest, ATestCollectsEveryOutcomeAndShowsThemAtTheEnd)
{
    int locksWhileShown = -1;
    operationDialogs.whileShowingResults = [&] { locksWhileShown = main.LockCount(); };
    // A test run collects item outcomes instead of showing boxes. The CRC error, the good item and
    // the declined password are expected as codes 1, 0 and 2, with one error counted.
    auto logic = Make<TestProgressLogic>();
    logic->Start();
    EXPECT_EQ(ResultContinue, logic->ReportError(L"bad.txt", ErrorCrc));
    logic->ItemDone(L"bad.txt");
    logic->ItemDone(L"good.txt");
    boost::shared_ptr<std::wstring> password;
    // Declined with neither IDOK nor IDCANCEL, so the item is skipped.
    operationDialogs.AnswerPassword(5);
    EXPECT_EQ(ResultSkip, logic->GetPassword(L"locked.txt", password));
    EXPECT_TRUE(boxes.shown.empty()) << "test failures are collected, not shown one by one";
    logic->Finish(true);

    // The results dialog opens once, at Finish. It gets the archive path from the model, with a
    // second main-window lock held while it is shown.
    ASSERT_EQ(1, operationDialogs.testResultsShown);
    EXPECT_EQ((TestResults{{L"bad.txt", 1}, {L"good.txt", 0}, {L"locked.txt", 2}}), operationDialogs.results);
    EXPECT_FALSE(operationDialogs.noError);
    EXPECT_EQ(1u, operationDialogs.errorCount);
    EXPECT_EQ(model->path, operationDialogs.archivePath);
    EXPECT_EQ(2, locksWhileShown) << "the results are shown over the main window, locked by the operation and by them";
    EXPECT_EQ(0, main.LockCount());
    // Finish(true) still gives the completion false because an item failed; the model is not
    // refreshed.
    EXPECT_EQ(std::vector<bool>{false}, completion.calls) << "the engine ran to its end, but an item is damaged";
    EXPECT_EQ(0, model->refreshes);
}

TEST_F(ExtractLogicTest, ATestThatDidNotRunToItsEndNeverReportsNoErrors)
{
    // Per case: whether the engine succeeded, whether the user stops, how many results dialogs
    // appear, and the noError flag, error count and completion value expected. A stop by the user
    // shows no results at all.
    struct Case {
        const char* what;
        bool engineSuccess;
        bool userStops;
        int dialogs;       // results dialogs shown
        bool noError;
        unsigned errors;
        bool completion;
    } cases[] = {
        {"ran to its end", true, false, 1, true, 0, true},
        {"failed as a whole", false, false, 1, false, 1, false},
        {"stopped by the user", true, true, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scripted dialogs outlive each case, so their recorded results are cleared by hand.
        operationDialogs.testResultsShown = 0;
        operationDialogs.noError = false;
        operationDialogs.errorCount = 0;
        completion.calls.clear();
        auto logic = Make<TestProgressLogic>();
        logic->Start();
        logic->ItemDone(L"good.txt");
        if (c.userStops) {
            // The cancel request shows a confirmation box answered IDYES; the next progress report
            // then aborts.
            logic->RequestCancel();
            boxes.Answer(IDYES);
            EXPECT_EQ(ResultAbort, logic->SetCompleted(1));
        }
        logic->Finish(c.engineSuccess);
        EXPECT_EQ(c.dialogs, operationDialogs.testResultsShown);
        if (c.dialogs) {
            EXPECT_EQ(c.noError, operationDialogs.noError);
            EXPECT_EQ(c.errors, operationDialogs.errorCount);
        }
        EXPECT_EQ(std::vector<bool>{c.completion}, completion.calls);
        EXPECT_EQ(0, main.LockCount());
    }
}
