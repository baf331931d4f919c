// The base logic of an operation: the locked main window, the dialog's bar, the two-step
// cancel, the error table, and the end (completion and model).
#include "foundation/ResourceStrings.h"
#include "progress/LongOperationAlert.h"
#include "progress/ProgressLogic.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace progresstest;

namespace {

// SetUp resets the operation settings, so a value one test sets (add mode, password, audio alert)
// does not carry over to the next.
class ProgressLogicTest : public ::testing::Test {
protected:
    void SetUp() override { ResetOperationSettings(); }

    // Each logic made shares the fixture's main window, model and completion log. The model
    // pointer is shared, so the test reads the same counters the logic changes.
    std::unique_ptr<ProgressLogic> MakeLogic()
    {
        return std::unique_ptr<ProgressLogic>(
            new ProgressLogic(&main, boost::shared_ptr<IOperationModel>(model), completion.Function()));
    }

    FakeMainWindow main;
    RecordedDialogs dialogs;
    ScriptedBoxes boxes;
    // Replaced in the outcome test between cases; a logic made after that takes the new model.
    boost::shared_ptr<FakeModel> model{new FakeModel};
    CompletionLog completion;
};

std::wstring Text(int id) { return LoadResourceString(id); }

// Replaces only the first "%1%" and the first "%2%"; a missing mark leaves the text unchanged. For
// example, "Error in %1%" filled with "dir\item.txt" gives "Error in dir\item.txt".
std::wstring Filled(std::wstring text, const std::wstring& first, const std::wstring& second)
{
    for (auto& [mark, value] : {std::make_pair(std::wstring(L"%1%"), first), std::make_pair(std::wstring(L"%2%"), second)}) {
        size_t at = text.find(mark);
        if (at != std::wstring::npos) text.replace(at, mark.size(), value);
    }
    return text;
}

} // namespace

TEST_F(ProgressLogicTest, StartLocksAndShowsTheDialogFinishUnlocksAndClosesIt)
{
    auto logic = MakeLogic();
    logic->SetText(L"Working");
    logic->Start();
    EXPECT_EQ(1, main.LockCount());
    EXPECT_FALSE(::IsWindowEnabled(main.GetMainWindow()));
    // The record at index 0 is read as the dialog of this logic.
    ASSERT_EQ(1u, RecordedDialogs::Records().size());
    auto record = RecordedDialogs::Records()[0];
    EXPECT_EQ(1, record->shows);
    EXPECT_EQ(std::vector<std::wstring>{L"Working"}, record->texts);

    logic->Finish(true);
    EXPECT_EQ(0, main.LockCount());
    EXPECT_TRUE(::IsWindowEnabled(main.GetMainWindow()));
    EXPECT_EQ(1, record->closes);
    // A success reports true to the completion once, and refreshes and notifies the model once
    // each.
    EXPECT_EQ(std::vector<bool>{true}, completion.calls);
    EXPECT_EQ(1, model->refreshes);
    EXPECT_EQ(1, model->notifications);
}

TEST_F(ProgressLogicTest, ALoneFinishNeverUnlocksAWindowItDidNotLock)
{
    // The test takes a lock of its own before any logic exists, so Finish has a lock it must leave
    // alone.
    main.LockMainWindow(false);   // someone else's lock
    auto lone = MakeLogic();
    lone->Finish(true);
    // A Finish without a Start must not unlock. There is no unlock without a matching lock, and
    // the count stays at 1.
    EXPECT_EQ(0, main.UnmatchedUnlocks());
    EXPECT_EQ(1, main.LockCount()) << "the other lock still holds";
    EXPECT_EQ(std::vector<bool>{true}, completion.calls);
    // The test releases its own lock, so the next logic starts from an unlocked window.
    main.UnlockMainWindow();

    auto next = MakeLogic();
    next->Start();
    EXPECT_FALSE(::IsWindowEnabled(main.GetMainWindow())) << "a later operation locks again";
    next->Finish(true);
    EXPECT_EQ(0, main.LockCount());
    EXPECT_EQ(0, main.UnmatchedUnlocks());
}

TEST_F(ProgressLogicTest, ThePercentFollowsCompletedOverTotal)
{
    auto logic = MakeLogic();
    logic->Start();
    // With a total of 0, the completed value 5 is held at 0.
    logic->SetTotal(0);
    logic->SetCompleted(5);
    EXPECT_EQ(0u, logic->GetCompleted()) << "never above the total";
    logic->SetTotal(200);
    logic->SetCompleted(50);
    logic->SetCompleted(1000);
    auto record = RecordedDialogs::Records()[0];
    // Each call of SetTotal or SetCompleted adds one position. 50 of 200 gives 25 percent, and
    // 1000 of 200 is held at 100.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 25, 100}), record->positions);
    logic->SetCurrentItem(L"E:/data/a.txt");
    logic->SetCurrentItem(L"dir/a.txt");
    // A path with a drive letter is shown with backslashes; a relative one is shown as given.
    EXPECT_EQ((std::vector<std::wstring>{L"E:\\data\\a.txt", L"dir/a.txt"}), record->paths);
    logic->Finish(true);
}

TEST_F(ProgressLogicTest, ACancelIsConfirmedOnceAndThenStopsEveryCall)
{
    auto logic = MakeLogic();
    logic->Start();
    // RequestCancel only marks the request. The question is asked at the next callback call, so
    // the scripted answer given after it is used by the box that SetCompleted shows.
    logic->RequestCancel();
    boxes.Answer(IDNO);
    EXPECT_EQ(ResultContinue, logic->SetCompleted(1)) << "No: the call goes on";
    EXPECT_FALSE(logic->IsCancelRequested());
    EXPECT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(Text(IDS_ASK_CANCEL_OPERATION), boxes.shown[0].text);

    // The No answer cleared the request, so the next call neither asks nor stops.
    EXPECT_EQ(ResultContinue, logic->SetCompleted(2)) << "no request, no question";
    EXPECT_EQ(1u, boxes.shown.size());

    logic->RequestCancel();
    boxes.Answer(IDYES);
    EXPECT_EQ(ResultAbort, logic->SetCompleted(3));
    FILETIME time{};
    boost::shared_ptr<std::wstring> name;
    EXPECT_EQ(ResultAbort, logic->AskOverwrite(L"x", false, name, 0, time));
    EXPECT_EQ(ResultAbort, logic->ItemDone(L"x"));
    // After a confirmed stop, every call answers with a stop at once, and an error report shows no
    // box.
    EXPECT_EQ(ResultAbort, logic->ReportError(L"x", ErrorCrc)) << "a confirmed stop shows no error";
    EXPECT_EQ(2u, boxes.shown.size()) << "confirmed once, never asked again";

    logic->Finish(true);
    // Finish(true) after a stop reports false and leaves the model unrefreshed and open.
    EXPECT_EQ(std::vector<bool>{false}, completion.calls) << "a stopped operation is no success";
    EXPECT_EQ(0, model->refreshes);
    EXPECT_EQ(0, model->closes);
    EXPECT_EQ(0, main.LockCount());
}

TEST_F(ProgressLogicTest, TheEndDependsOnTheOutcome)
{
    struct Case {
        bool success;
        bool stop;
        std::vector<bool> completion;
        int refreshes, closes, notifications;
    } cases[] = {
        {true, false, {true}, 1, 0, 1},
        {false, false, {false}, 0, 1, 1},
        {true, true, {false}, 0, 0, 0},
        {false, true, {false}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh model and a cleared log for each case, so every count starts at 0.
        model.reset(new FakeModel);
        completion.calls.clear();
        auto logic = MakeLogic();
        logic->Start();
        if (c.stop) {
            logic->RequestCancel();
            boxes.Answer(IDYES);
            logic->SetCompleted(1);
        }
        logic->Finish(c.success);
        SCOPED_TRACE(testing::Message() << "success " << c.success << " stop " << c.stop);
        EXPECT_EQ(c.completion, completion.calls);
        EXPECT_EQ(c.refreshes, model->refreshes);
        EXPECT_EQ(c.closes, model->closes);
        EXPECT_EQ(c.notifications, model->notifications);
    }
}

TEST_F(ProgressLogicTest, EachErrorCodeShowsItsTextAndGivesItsAnswer)
{
    struct Case {
        EArchiveError code;
        int caption;
        int text;          // 0: no box
        const wchar_t* first;   // fed as %1%, %2%
        const wchar_t* second;
        bool custom;
        int button;        // the box's answer
        ECallbackResult answer;
        bool stops;
    } cases[] = {
        {ErrorCrc, IDS_CRC_ERROR_CAPTION, IDS_CRC_ERROR_IN,
         L"dir\\item.txt", L"", false, IDOK, ResultContinue, false},
        {ErrorData, IDS_DATA_ERROR_CAPTION, IDS_DATA_ERROR_IN,
         L"dir\\item.txt", L"", false, IDOK, ResultContinue, false},
        {ErrorUnsupportedMethod, IDS_UNSUPPORTED_METHOD_CAPTION, IDS_UNSUPPORTED_METHOD_IN,
         L"dir\\item.txt", L"", true, IDOK, ResultContinue, false},
        {ErrorUnsupportedMethod, IDS_UNSUPPORTED_METHOD_CAPTION, IDS_UNSUPPORTED_METHOD_IN,
         L"dir\\item.txt", L"", true, IDCANCEL, ResultAbort, true},
        {ErrorUnsupportedEncryptedMethod, IDS_UNSUPPORTED_ENCRYPTION_CAPTION, IDS_UNSUPPORTED_ENCRYPTION_IN,
         L"dir\\item.txt", L"", true, IDOK, ResultContinue, false},
        {ErrorCannotOpenForReading, IDS_ERROR_CAPTION, IDS_ARCHIVE_NOT_READABLE,
         L"dir\\item.txt", L"", false, IDOK, ResultContinue, false},
        {ErrorCannotCreateOutput, IDS_CANNOT_CREATE_FILE_CAPTION, IDS_CANNOT_CREATE_FILE,
         L"dir\\item.txt", L"", false, IDOK, ResultContinue, false},
        {ErrorOutputVolumeReadOnly, IDS_CANNOT_CREATE_FILE_CAPTION, IDS_DRIVE_WRITE_PROTECTED,
         L"", L"dir/item.txt", false, IDOK, ResultAbort, true},
        {ErrorCannotOpenForWriting, IDS_ERROR_CAPTION, IDS_ARCHIVE_NOT_WRITABLE,
         L"dir\\item.txt", L"", false, IDOK, ResultContinue, false},
        {ErrorFileLocked, IDS_FILE_IN_USE_CAPTION, IDS_FILE_IN_USE_RETRY,
         L"dir/item.txt", L"", false, IDRETRY, ResultRetry, false},
        {ErrorFileLocked, IDS_FILE_IN_USE_CAPTION, IDS_FILE_IN_USE_RETRY,
         L"dir/item.txt", L"", false, IDCANCEL, ResultAbort, true},
        {ErrorDiskFull, IDS_ERROR_CAPTION, IDS_DISK_NO_SPACE,
         L"dir\\item.txt", L"", false, IDOK, ResultContinue, false},
        {ErrorNotAnArchive, IDS_ERROR_CAPTION, IDS_NOT_AN_ARCHIVE,
         L"dir\\item.txt", L"", false, IDOK, ResultContinue, false},
        {ErrorPathTooLong, IDS_PATH_TOO_LONG_CAPTION, IDS_PATH_TOO_LONG_TO_ADD,
         L"dir\\item.txt", L"", true, IDOK, ResultSkip, false},
        {ErrorPathTooLong, IDS_PATH_TOO_LONG_CAPTION, IDS_PATH_TOO_LONG_TO_ADD,
         L"dir\\item.txt", L"", true, IDCANCEL, ResultAbort, true},
        {ErrorKindMismatch, IDS_ERROR_CAPTION, IDS_FILE_FOLDER_NAME_CLASH,
         L"dir\\item.txt", L"", true, IDOK, ResultContinue, false},
        {ErrorUnknownItemResult, 0, 0, L"dir\\item.txt", L"", false, IDOK, ResultContinue, false},
        {ErrorItemNotInArchive, 0, 0, L"dir\\item.txt", L"", false, IDOK, ResultContinue, false},
        {ErrorTargetReadOnly, 0, 0, L"dir\\item.txt", L"", false, IDOK, ResultContinue, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " button " << c.button);
        boxes.shown.clear();
        boxes.ClearAnswers();
        auto logic = MakeLogic();
        logic->Start();
        // On a custom box, Cancel is scripted as kPressCancel rather than IDCANCEL. The IDYES that
        // follows answers the stop question that Cancel brings, so these cases end with a stop and
        // a ResultAbort.
        boxes.Answer(c.button == IDCANCEL && c.custom ? ScriptedBoxes::kPressCancel : c.button);
        if (c.custom && c.button == IDCANCEL) boxes.Answer(IDYES);   // the stop is confirmed
        // The path is passed with a forward slash. Most texts expect it with a backslash, but the
        // file-in-use text keeps the slash, and the write-protected text gets it as %2% with %1%
        // empty.
        EXPECT_EQ(c.answer, logic->ReportError(L"dir/item.txt", c.code));
        // Codes with no text show nothing and let the operation go on.
        if (c.text == 0) {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            ASSERT_FALSE(boxes.shown.empty());
            EXPECT_EQ(c.custom, boxes.shown[0].custom);
            EXPECT_EQ(Text(c.caption), boxes.shown[0].caption);
            EXPECT_EQ(Filled(Text(c.text), c.first, c.second), boxes.shown[0].text);
            if (c.custom) {
                // A custom box offers exactly OK and Cancel, in that order.
                EXPECT_EQ((std::vector<int>{IDOK, IDCANCEL}), boxes.shown[0].buttons);
            }
        }
        EXPECT_EQ(c.stops, logic->IsCancelRequested());
        // Each case finishes, so the main window is unlocked before the next logic locks it.
        logic->Finish(true);
    }
}

TEST_F(ProgressLogicTest, APathTooLongIsShownWholeAsOnDiskAndAFolderIsNamedAFolder)
{
    // Longer than the plain calls take: the question reads what the path is all the same.
    testsupport::TempDir disk;
    // Two folders of 130 characters make a folder path of more than 255 characters. It is made
    // through the Unix shell, since the plain calls cannot make it.
    const std::wstring name(130, L'n');
    const std::wstring folder = disk / (name + L"\\" + name);
    const std::wstring file = folder + L"\\" + name + L".txt";
    ASSERT_LT(255u, folder.size());
    const std::string unixFolder = testsupport::UnixPath(disk.Path()) + "/" + testsupport::Utf8(name) + "/" +
                                   testsupport::Utf8(name);
    const testsupport::RunResult made =
        testsupport::RunUnix("mkdir -p '" + unixFolder + "' && printf x > '" + unixFolder + "/" +
                             testsupport::Utf8(name) + ".txt'");
    ASSERT_EQ(0, made.exitCode) << made.output;
    struct Case {
        const char* what;
        std::wstring path;
        int text;
    };
    const Case cases[] = {
        {"a folder", folder, IDS_PATH_TOO_LONG_FOLDER_TO_ADD},
        {"a file", file, IDS_PATH_TOO_LONG_TO_ADD},
        {"a path gone meanwhile", folder + L"\\gone", IDS_PATH_TOO_LONG_TO_ADD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.shown.clear();
        auto logic = MakeLogic();
        logic->Start();
        EXPECT_EQ(ResultSkip, logic->ReportError(c.path, ErrorPathTooLong));
        ASSERT_EQ(1u, boxes.shown.size());
        EXPECT_EQ(Text(IDS_PATH_TOO_LONG_CAPTION), boxes.shown[0].caption);
        // The question shows the path whole, as given. A folder gets the folder text, while a file
        // and a path that no longer exists get the file text.
        EXPECT_EQ(Filled(Text(c.text), c.path, L""), boxes.shown[0].text);
        logic->Finish(true);
    }
}

TEST_F(ProgressLogicTest, ASuccessAfterAnErrorQuestionAnsweredWithOkTellsThatItemsWereLeftOut)
{
    struct Case {
        const char* what;
        std::vector<EArchiveError> reports;
        bool success;
        bool leftOut;
    };
    // Items count as left out after an OK answer to a question box: path too long, name kind clash
    // or method not supported. This holds even when the operation then fails, while a plain
    // message such as a CRC error does not count.
    const Case cases[] = {
        {"no report", {}, true, false},
        {"a path too long", {ErrorPathTooLong}, true, true},
        {"a name of the other kind", {ErrorKindMismatch}, true, true},
        {"a method not supported", {ErrorUnsupportedMethod}, true, true},
        {"a message that asks nothing", {ErrorCrc}, true, false},
        {"a failure after a path too long", {ErrorPathTooLong}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        completion.calls.clear();
        completion.itemsLeftOut.clear();
        auto logic = MakeLogic();
        logic->Start();
        for (EArchiveError code : c.reports) logic->ReportError(L"C:\\data\\item.txt", code);
        logic->Finish(c.success);
        EXPECT_EQ(std::vector<bool>{c.success}, completion.calls);
        EXPECT_EQ(std::vector<bool>{c.leftOut}, completion.itemsLeftOut);
    }
}

TEST_F(ProgressLogicTest, AccessDeniedStopsTheNextCallWithoutAQuestion)
{
    auto logic = MakeLogic();
    logic->Start();
    // Access denied returns ResultContinue at once. Its message names the file and its folder with
    // backslashes, the next call stops with no further box, and Finish(true) is then reported as a
    // failure.
    EXPECT_EQ(ResultContinue, logic->ReportError(L"C:/data/secret.txt", ErrorAccessDenied));
    ASSERT_EQ(1u, boxes.shown.size());
    EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(L"secret.txt"));
    EXPECT_NE(std::wstring::npos, boxes.shown[0].text.find(L"C:\\data"));
    EXPECT_EQ(ResultAbort, logic->SetCompleted(1));
    EXPECT_EQ(1u, boxes.shown.size());
    logic->Finish(true);
    EXPECT_EQ(std::vector<bool>{false}, completion.calls);
}

TEST_F(ProgressLogicTest, NothingToWriteIsExplainedOnlyInTheModesThatReplaceOlderItems)
{
    // Modes 0 to 4 are cast to the add mode. Only modes 2 and up explain that nothing was written.
    // No Start is needed before ReportError.
    for (int mode = 0; mode <= 4; ++mode) {
        boxes.shown.clear();
        GetSettingManager()->GetArchiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(mode));
        auto logic = MakeLogic();
        EXPECT_EQ(ResultContinue, logic->ReportError(L"", ErrorNothingToWrite));
        EXPECT_EQ(mode >= 2 ? 1u : 0u, boxes.shown.size()) << "mode " << mode;
    }
}

TEST_F(ProgressLogicTest, WrittenAsVolumesMarksTheOpenArchive)
{
    auto logic = MakeLogic();
    // The report marks the open archive as volumes and notifies the model. Without an archive
    // nothing is marked.
    EXPECT_EQ(ResultContinue, logic->ReportError(L"", ErrorWrittenAsVolumes));
    EXPECT_EQ(1, model->volumeMarks);
    EXPECT_EQ(1, model->notifications);
    model->hasArchive = false;
    logic->ReportError(L"", ErrorWrittenAsVolumes);
    EXPECT_EQ(1, model->volumeMarks) << "no archive, nothing to mark";
}

TEST_F(ProgressLogicTest, GetPasswordGivesTheProgramsCurrentPassword)
{
    // The password comes from the settings. The pointer is null before the call and must be set to
    // a string holding that password.
    GetSettingManager()->GetArchiver().password.Set(L"pw");
    auto logic = MakeLogic();
    boost::shared_ptr<std::wstring> password;
    EXPECT_EQ(ResultContinue, logic->GetPassword(L"", password));
    ASSERT_TRUE(password);
    EXPECT_EQ(L"pw", *password);
}

TEST_F(ProgressLogicTest, AStartedOperationThatIsNeverFinishedEndsWhenItsCallbackGoes)
{
    {
        auto logic = MakeLogic();
        logic->Start();
        logic->EndAbandoned();
        logic->EndAbandoned();
    }
    EXPECT_EQ(0, main.LockCount());
    EXPECT_EQ(1, RecordedDialogs::Records()[0]->closes);
    EXPECT_EQ(std::vector<bool>{false}, completion.calls) << "told once, as a failure";

    completion.calls.clear();
    auto finished = MakeLogic();
    finished->Start();
    finished->Finish(true);
    // After a Finish, EndAbandoned adds no second completion call.
    finished->EndAbandoned();
    EXPECT_EQ(std::vector<bool>{true}, completion.calls) << "a finished operation is not ended again";
}

TEST_F(ProgressLogicTest, ALongOperationBeepsOnlyWhenTheUserAskedForIt)
{
    // The fake clock and signal recorder replace the real alert. SetLongOperationAlert returns the
    // previous alert, and Restore puts it back when the test ends.
    struct Clock : ILongOperationAlert {
        DWORD Now() override { return now; }
        void Signal(HWND window) override { signalled.push_back(window); }
        DWORD now = 0;
        std::vector<HWND> signalled;
    } clock;
    struct Restore {
        ILongOperationAlert* previous;
        ~Restore() { SetLongOperationAlert(previous); }
    } restore{SetLongOperationAlert(&clock)};

    struct Case {
        bool alertAtStart;
        bool alertAtEnd;
        DWORD start;      // the clock when the operation starts
        DWORD duration;
        bool signalled;
    } cases[] = {
        {true, true, 1000, 15001, true},
        {true, true, 1000, 15000, false},
        {true, true, 1000, 200, false},
        {true, true, 0xFFFFF000u, 20000, true},   // across the clock's wrap
        {false, true, 1000, 60000, false},        // not asked for when it started
        {true, false, 1000, 60000, false},        // switched off meanwhile
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "+" << c.duration);
        clock.signalled.clear();
        completion.calls.clear();
        GetSettingManager()->GetGeneral().longOperationsAudioAlert.Set(c.alertAtStart);
        clock.now = c.start;
        auto logic = MakeLogic();
        logic->Start();
        // DWORD addition wraps: 0xFFFFF000 + 20000 gives 15904, and the unsigned difference from
        // the start is still 20000.
        clock.now = c.start + c.duration;
        GetSettingManager()->GetGeneral().longOperationsAudioAlert.Set(c.alertAtEnd);
        logic->Finish(true);
        EXPECT_EQ(c.signalled ? std::vector<HWND>{main.GetMainWindow()} : std::vector<HWND>{}, clock.signalled);
        EXPECT_EQ(std::vector<bool>{true}, completion.calls) << "the end runs in full";
        EXPECT_EQ(0, main.LockCount());
    }

    // A lone Finish (the engine's, without a Start) has no duration: no signal, whatever the clock.
    clock.signalled.clear();
    GetSettingManager()->GetGeneral().longOperationsAudioAlert.Set(true);
    clock.now = 900000;
    // A Finish with no Start has no start time, so even with the setting on and a large clock
    // value nothing is signalled.
    MakeLogic()->Finish(true);
    EXPECT_TRUE(clock.signalled.empty());
}
