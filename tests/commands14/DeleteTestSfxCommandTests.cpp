// The delete, test and self-extractor commands with the real engine over archives made by 7zz:
// what they write is checked with 7zz, and the self-extractors they write are run. The delete
// dialog's answers, the message boxes and the test result dialog are scripted, except where a
// test presses the real windows.
#include "application/DeleteTestSfxCommands.h"
#include "application/OperationLauncher.h"
#include "DialogDriver.h"
#include "dialogs/DeleteDlg.h"
#include "foundation/ResourceStrings.h"
#include "model/ArchiveModel.h"
#include "progress/ops/OperationChecks.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "SfxTestSupport.h"
#include "Tarnel.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <richedit.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace progresstest;
using dialogtest::Watcher;
using testsupport::ShellQuote;
using testsupport::UnixPath;

// The delete dialog answered from a script, or the real one when asked for.
class ScriptedHost : public IDeleteTestSfxHost {
public:
    // Holds references to the fixture's window and model, so the host must not outlive them; the
    // fixture declares it after both.
    ScriptedHost(FakeMainWindow& window, ArchiveModel& model) : window_(window), model_(model) {}

    // Records the operation's kind before building the real callback, so tests can read
    // operations.back() to see which kind ran, or operations.empty() to see that nothing started.
    boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                               const OperationCompletion& completion) override
    {
        operations.push_back(operation);
        return ::CreateOperationCallback(&window_, &model_, operation, completion, {});
    }
    // Returns the scripted selection. No test here fills it, so OnDelete sees nothing selected and
    // asks the dialog with false.
    ItemList GetSelectedItems() override { return selection; }
    // With allowEveryOperation set, every request passes this check, and only the engine can
    // refuse it; otherwise the program's own check decides.
    bool CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>& archive, int operation) override
    {
        if (allowEveryOperation) return true;
        return CheckArchiveOperation(archive, static_cast<unsigned>(operation), false);
    }
    // Each question is recorded, real or scripted. The real dialog's choice is read back even when
    // it was cancelled, and the caller decides from the return value whether to use it.
    bool AskWhatToDelete(bool hasSelectedItems, int& choice) override
    {
        dialogAskedWithItems.push_back(hasSelectedItems);
        if (realDialog) {
            DeleteDlg dialog(hasSelectedItems);
            const bool confirmed = dialog.DoModal() == IDOK;
            choice = dialog.GetChoice();
            return confirmed;
        }
        choice = answerChoice;
        return answerOk;
    }

    // Scripted answers and records. Every test starts from these defaults because the fixture is
    // built anew for each test.
    ItemList selection;
    bool realDialog = false;
    bool allowEveryOperation = false;   // lets the engine itself answer a request the check refuses
    bool answerOk = true;
    // A choice of -1 stands for no radio button checked.
    int answerChoice = DeleteDlg::SelectedItems;
    // One entry per question, holding whether items were selected at the time.
    std::vector<bool> dialogAskedWithItems;
    std::vector<ArchiveOperation> operations;

private:
    FakeMainWindow& window_;
    ArchiveModel& model_;
};

// Members are built in declaration order. host_ and commands_ bind to window_ and model_, so they
// must stay declared after them, and they are destroyed before them.
class CommandsTest : public ::testing::Test {
protected:
    // Runs once, before the suite's first test, so every test runs from the binary folder.
    static void SetUpTestSuite() { SetWorkingDir(testsupport::BinDir().c_str()); }

    // Resets operation settings so one test's settings cannot carry into the next. With its two
    // folders, the source tree gives five archive paths: a.txt, docs, docs\b.txt, docs\sub and
    // docs\sub\c.txt.
    CommandsTest()
    {
        ResetOperationSettings();
        testsupport::WriteFileBytes(dir_ / L"src\\a.txt", "hello\n");
        testsupport::WriteFileBytes(dir_ / L"src\\docs\\b.txt", "world\n");
        testsupport::WriteFileBytes(dir_ / L"src\\docs\\sub\\c.txt", std::string(5000, 'c'));
    }

    // An archive of the source folder's content, made by 7zz.
    std::wstring Make(const std::wstring& name, const std::string& switches = std::string())
    {
        // 7zz runs inside src and adds ".", so archive paths are relative to src, for example
        // docs\b.txt, and no src prefix appears; -bso0 -bsp0 silence its output and progress. The
        // path is returned even when 7zz failed; the EXPECT records the failure.
        auto made = testsupport::Run7zz("a -bso0 -bsp0 " + switches + " " + ShellQuote(UnixPath(dir_ / name)) + " .",
                                        UnixPath(dir_ / L"src"));
        EXPECT_EQ(0, made.exitCode) << made.output;
        return dir_ / name;
    }

    // The paths 7zz lists in the archive.
    std::set<std::wstring> Listed(const std::wstring& path)
    {
        // The -slt listing prints a "Path = " line for each entry, and -ba drops the headers
        // around them.
        auto listed = testsupport::Run7zz("l -slt -ba " + ShellQuote(UnixPath(path)));
        EXPECT_EQ(0, listed.exitCode) << listed.output;
        std::set<std::wstring> paths;
        size_t at = 0;
        // 7 is the length of "Path = ". For example, "Path = docs/sub/c.txt\r\n" becomes
        // L"docs\\sub\\c.txt". When the last entry has no newline, end is npos and substr takes
        // the rest; at then becomes npos, and the next find stops the loop.
        while ((at = listed.output.find("Path = ", at)) != std::string::npos) {
            const size_t end = listed.output.find('\n', at);
            std::string entry = listed.output.substr(at + 7, end - at - 7);
            if (!entry.empty() && entry.back() == '\r') entry.pop_back();
            for (char& c : entry)
                if (c == '/') c = '\\';
            paths.insert(testsupport::Wide(entry));
            at = end;
        }
        return paths;
    }

    // Succeeds only if the completion ran exactly once with true and an archive is loaded. The
    // wait is limited to 60 seconds.
    bool Open(const std::wstring& path)
    {
        CompletionLog opened;
        auto callback = ::CreateOperationCallback(&window_, &model_, OpOpen, opened.Function(), {});
        model_.OpenArchive(path, callback, true);
        // Drops the test's own reference to the callback right after the call, leaving it to the
        // opening operation.
        callback.reset();
        // Waits for the completion and for the main window to unlock, so the next command never
        // finds the window still locked by the open.
        EXPECT_TRUE(PumpUntil([&] { return !opened.calls.empty() && window_.LockCount() == 0; }, 60000));
        return opened.calls == std::vector<bool>{true} && model_.GetArchive();
    }

    // Needs an open archive. Tests read an empty result as a missing item, for example
    // !Item(L"docs") after that folder is deleted.
    boost::shared_ptr<ArchiveItem> Item(const std::wstring& path)
    {
        return model_.GetArchive()->FindItem(path, false);
    }

    // Marks where the next operation's progress dialog will be recorded.
    void ExpectOperation() { recordsBefore_ = RecordedDialogs::Records().size(); }
    // The end of the operation started since ExpectOperation, which has no completion: its own
    // progress dialog closed and the main window unlocked.
    bool WaitForOperationEnd()
    {
        // Looks only at the newest recorded dialog. The count taken by ExpectOperation keeps a
        // dialog from an earlier operation from counting as this one's.
        return PumpUntil(
            [&] {
                auto& records = RecordedDialogs::Records();
                return records.size() > recordsBefore_ && records.back()->closes > 0 && window_.LockCount() == 0;
            },
            120000);
    }
    // Counts only calls on the fixture's log_. Tests that pass a local log check its calls
    // directly instead.
    bool WaitForCompletion(size_t count = 1)
    {
        return PumpUntil([&] { return log_.calls.size() >= count && window_.LockCount() == 0; }, 120000);
    }

    // Loads the resource text, so the tests compare against the same strings the boxes use.
    std::wstring Text(int id) { return LoadResourceString(id); }

    testsupport::TempDir dir_;
    FakeMainWindow window_;
    // Records every box shown, in order, in shown; Answer scripts the reply to a box.
    ScriptedBoxes boxes_;
    RecordedDialogs progress_;
    ArchiveModel model_;
    ScriptedHost host_{window_, model_};
    DeleteTestSfxCommands commands_{model_, host_};
    CompletionLog log_;
    // The count of recorded progress dialogs at the last ExpectOperation.
    size_t recordsBefore_ = 0;
};

// Only the file name's last extension is replaced. A dot in a folder name does not count, a name
// without an extension gets ".exe" appended, and a UNC prefix is kept.
TEST(SelfExtractorPath, TheLastExtensionBecomesExe)
{
    struct Case {
        const wchar_t* archive;
        const wchar_t* exe;
    };
    const Case cases[] = {
        {L"C:\\data\\data.zip", L"C:\\data\\data.exe"},
        {L"C:\\data\\data.tar.gz", L"C:\\data\\data.tar.exe"},
        {L"C:\\data\\noextension", L"C:\\data\\noextension.exe"},
        {L"C:\\dotted.folder\\name", L"C:\\dotted.folder\\name.exe"},
        {L"\\\\server\\share\\x.7z", L"\\\\server\\share\\x.exe"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.exe, SelfExtractorPathFor(c.archive)) << testsupport::Utf8(c.archive);
}

// With false as the second argument, the delete goes without the dialog. Deleting docs takes
// docs\b.txt, docs\sub and docs\sub\c.txt with it, so only a.txt is listed.
TEST_F(CommandsTest, ARecordDeletesItsItemsWithoutAskingAndTheFolderGoesWithItsContent)
{
    const std::wstring archive = Make(L"data.7z");
    ASSERT_TRUE(Open(archive));
    commands_.DeleteFromArchive(DeleteFromArchiveParam({Item(L"docs")}, false, log_.Function()));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ(std::vector<bool>{true}, log_.calls);
    EXPECT_TRUE(host_.dialogAskedWithItems.empty()) << "no dialog";
    EXPECT_EQ((std::set<std::wstring>{L"a.txt"}), Listed(archive));
    // The model reads the archive again asynchronously, so the check pumps until the new contents
    // appear.
    EXPECT_TRUE(PumpUntil([&] { return model_.GetArchive() && !Item(L"docs") && Item(L"a.txt"); }))
        << "the open archive is read again";
    EXPECT_TRUE(boxes_.shown.empty());
}

// OnDelete has no completion, so the end is seen through its progress dialog closing and the
// window unlocking.
TEST_F(CommandsTest, FromTheMenuWithNothingSelectedTheWholeContentGoesAfterTheQuestion)
{
    const std::wstring archive = Make(L"data.zip");
    ASSERT_TRUE(Open(archive));
    host_.answerChoice = DeleteDlg::WholeContent;
    boxes_.Answer(IDYES);
    ExpectOperation();
    commands_.OnDelete();
    ASSERT_TRUE(WaitForOperationEnd());
    EXPECT_EQ(std::vector<bool>{false}, host_.dialogAskedWithItems) << "told that nothing is selected";
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ(Text(IDS_ASK_DELETE_ALL_CONTENT), boxes_.shown[0].text);
    EXPECT_EQ(Text(IDS_PROGRAM_NAME), boxes_.shown[0].caption);
    EXPECT_EQ(static_cast<unsigned>(MB_YESNO | MB_ICONWARNING), boxes_.shown[0].style);
    EXPECT_TRUE(Listed(archive).empty());
    EXPECT_TRUE(PumpUntil([&] { return model_.GetArchive() && model_.GetArchive()->IsEmpty(); }));
}

// Each early stop must call the completion exactly once with false. The first check, made right
// after the call, shows the call happened synchronously; the check after pumping catches a second
// call made later.
TEST_F(CommandsTest, TheChosenSelectionIsDeletedAndEveryEarlyEndTellsTheCompletionFalseOnce)
{
    const std::wstring archive = Make(L"data.7z");
    const std::set<std::wstring> everything = Listed(archive);
    ASSERT_EQ(5u, everything.size());
    ASSERT_TRUE(Open(archive));

    struct Case {
        const char* name;
        bool answerOk;
        int choice;
        int boxAnswer;   // to the whole-content question
    };
    const Case stops[] = {
        {"dialog cancelled", false, DeleteDlg::SelectedItems, 0},
        {"no choice checked", true, -1, 0},
        {"whole content, then No", true, DeleteDlg::WholeContent, IDNO},
    };
    for (const Case& c : stops) {
        SCOPED_TRACE(c.name);
        CompletionLog log;
        host_.answerOk = c.answerOk;
        host_.answerChoice = c.choice;
        host_.operations.clear();
        // A box answer of 0 means the case expects no box, so none is scripted.
        if (c.boxAnswer) boxes_.Answer(c.boxAnswer);
        commands_.DeleteFromArchive(DeleteFromArchiveParam({Item(L"a.txt")}, true, log.Function()));
        EXPECT_EQ(std::vector<bool>{false}, log.calls);
        EXPECT_TRUE(host_.operations.empty()) << "no operation started";
        PumpUntil([] { return false; }, 0);
        EXPECT_EQ(std::vector<bool>{false}, log.calls) << "told once";
    }
    // None of the stops changed the archive: all five paths are still listed.
    EXPECT_EQ(everything, Listed(archive));

    host_.answerOk = true;
    host_.answerChoice = DeleteDlg::SelectedItems;
    commands_.DeleteFromArchive(DeleteFromArchiveParam({Item(L"a.txt"), Item(L"docs\\b.txt")}, true, log_.Function()));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ(std::vector<bool>{true}, log_.calls);
    // Deleting a.txt and docs\b.txt leaves the two folders and c.txt.
    EXPECT_EQ((std::set<std::wstring>{L"docs", L"docs\\sub", L"docs\\sub\\c.txt"}), Listed(archive));
}

// With no archive open, delete and test each report false, and OnMakeSfx, which has no completion,
// shows no box and starts no operation.
TEST_F(CommandsTest, NoArchiveAnEmptyOneAndARefusedFormatEndBeforeAnyOperation)
{
    CompletionLog none;
    commands_.DeleteFromArchive(DeleteFromArchiveParam({}, true, none.Function()));
    commands_.TestArchive(TestParam(none.Function()));
    commands_.OnMakeSfx();
    EXPECT_EQ((std::vector<bool>{false, false}), none.calls);
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_TRUE(host_.operations.empty());

    // An archive without items: only the box.
    auto made = testsupport::Run7zz("a -bso0 " + ShellQuote(UnixPath(dir_ / L"empty.zip")) + " " + ShellQuote("-x!*"),
                                    UnixPath(dir_ / L"src"));
    // Adding "." while -x!* excludes every file gives an archive with no items.
    ASSERT_EQ(0, made.exitCode) << made.output;
    ASSERT_TRUE(Open(dir_ / L"empty.zip"));
    CompletionLog empty;
    commands_.DeleteFromArchive(DeleteFromArchiveParam({}, true, empty.Function()));
    EXPECT_EQ(std::vector<bool>{false}, empty.calls);
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ(Text(IDS_NOTHING_TO_DELETE), boxes_.shown[0].text);
    EXPECT_EQ(Text(IDS_DELETE_CAPTION), boxes_.shown[0].caption);
    EXPECT_EQ(static_cast<unsigned>(MB_OK | MB_ICONINFORMATION), boxes_.shown[0].style);
    EXPECT_TRUE(host_.dialogAskedWithItems.empty());

    // A format that holds one file cannot lose it: the check explains, nothing is asked.
    auto gz = testsupport::Run7zz("a -bso0 -tgzip " + ShellQuote(UnixPath(dir_ / L"one.gz")) + " a.txt",
                                  UnixPath(dir_ / L"src"));
    ASSERT_EQ(0, gz.exitCode) << gz.output;
    ASSERT_TRUE(Open(dir_ / L"one.gz"));
    CompletionLog refused;
    // The program's own check refuses here. Its box is the second shown, so its caption is read
    // from index 1.
    commands_.DeleteFromArchive(DeleteFromArchiveParam({}, true, refused.Function()));
    EXPECT_EQ(std::vector<bool>{false}, refused.calls);
    ASSERT_EQ(2u, boxes_.shown.size());
    EXPECT_NE(std::wstring::npos, boxes_.shown[1].caption.find(Text(IDS_REASON_CANNOT_DELETE_TITLE)));
    EXPECT_TRUE(host_.dialogAskedWithItems.empty());
    EXPECT_TRUE(host_.operations.empty());
}

// An empty list with false as the second argument completes with true at once, and the archive's
// bytes stay exactly as 7zz wrote them.
TEST_F(CommandsTest, ARecordWithoutItemsEndsAtOnceWithSuccess)
{
    const std::wstring archive = Make(L"data.zip");
    const std::string before = testsupport::ReadFileBytes(archive);
    ASSERT_TRUE(Open(archive));
    commands_.DeleteFromArchive(DeleteFromArchiveParam({}, false, log_.Function()));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ(std::vector<bool>{true}, log_.calls);
    EXPECT_TRUE(host_.dialogAskedWithItems.empty());
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_EQ(before, testsupport::ReadFileBytes(archive)) << "nothing written";
    EXPECT_TRUE(model_.GetArchive() && Item(L"a.txt"));
}

TEST_F(CommandsTest, AFormatThatRefusesTheDeleteReportsAFailureAndKeepsTheArchive)
{
    // A gzip stream cannot be left without its one item: past the program's own check, the
    // engine refuses, and the refusal is told to the user and to the completion.
    auto gz = testsupport::Run7zz("a -bso0 -tgzip " + ShellQuote(UnixPath(dir_ / L"one.gz")) + " a.txt",
                                  UnixPath(dir_ / L"src"));
    ASSERT_EQ(0, gz.exitCode) << gz.output;
    const std::wstring archive = dir_ / L"one.gz";
    const std::string before = testsupport::ReadFileBytes(archive);
    ASSERT_TRUE(Open(archive));
    // Lets the delete of the root folder reach the engine. The engine refuses it, and the failure
    // goes to a box and to the completion; the file and its 7zz test stay good.
    host_.allowEveryOperation = true;
    commands_.DeleteFromArchive(
        DeleteFromArchiveParam({model_.GetArchive()->GetRootFolder()}, false, log_.Function()));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ(std::vector<bool>{false}, log_.calls);
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ(Text(IDS_TYPE_CANNOT_DELETE), boxes_.shown[0].text);
    EXPECT_EQ(Text(IDS_CANNOT_DELETE_CAPTION), boxes_.shown[0].caption);
    EXPECT_EQ(before, testsupport::ReadFileBytes(archive));
    auto tested = testsupport::Run7zz("t " + ShellQuote(UnixPath(archive)));
    EXPECT_EQ(0, tested.exitCode) << tested.output;
    EXPECT_TRUE(PumpUntil([&] { return model_.GetArchive() && !model_.GetArchive()->IsEmpty(); }))
        << "the archive stays open";
}

// The real modal dialog runs while the Watcher drives it from outside. The Watcher finds the
// dialog by its whole-content control, checks that the selected-items option is preselected and
// presses OK; Finish returns an empty string when nothing failed.
TEST_F(CommandsTest, TheRealDeleteDialogChoosesWhatGoes)
{
    const std::wstring archive = Make(L"data.7z");
    ASSERT_TRUE(Open(archive));
    host_.realDialog = true;
    ::ShowWindow(window_.GetMainWindow(), SW_SHOW);
    Watcher watcher([](Watcher& w) {
        HWND dialog = w.WaitForDialog([](HWND d) { return ::GetDlgItem(d, IDC_DELETE_WHOLE_CONTENT) != nullptr; });
        if (!dialog) return;
        if (::SendMessageW(::GetDlgItem(dialog, IDC_DELETE_SELECTED_ITEMS), BM_GETCHECK, 0, 0) != BST_CHECKED)
            w.Fail("the selected items are not preselected");
        w.Click(dialog, IDOK);
    });
    commands_.DeleteFromArchive(DeleteFromArchiveParam({Item(L"docs\\sub")}, true, log_.Function()));
    EXPECT_EQ("", watcher.Finish());
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ(std::vector<bool>{true}, log_.calls);
    // Deleting docs\sub takes c.txt with it, leaving three paths.
    EXPECT_EQ((std::set<std::wstring>{L"a.txt", L"docs", L"docs\\b.txt"}), Listed(archive));
}

// ScriptedDialogs stands in for the test result dialog and records what it was given.
TEST_F(CommandsTest, ATestReportsEveryItemAndADamagedArchiveHasErrors)
{
    ScriptedDialogs dialogs;
    const std::wstring good = Make(L"good.7z");
    ASSERT_TRUE(Open(good));
    commands_.TestArchive(TestParam(log_.Function()));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ(std::vector<bool>{true}, log_.calls);
    EXPECT_EQ(1, dialogs.testResultsShown);
    EXPECT_TRUE(dialogs.noError);
    EXPECT_EQ(0u, dialogs.errorCount);
    EXPECT_EQ(good, dialogs.archivePath) << "the archive's full path";
    EXPECT_EQ(host_.operations.back(), OpTest);

    // Stored without compression, so that a changed byte lands in a file's data.
    const std::wstring damaged = Make(L"damaged.7z", "-mx0");
    std::string bytes = testsupport::ReadFileBytes(damaged);
    const size_t at = bytes.find(std::string(100, 'c'));
    ASSERT_NE(std::string::npos, at);
    bytes[at + 50] = 'X';
    ASSERT_TRUE(testsupport::WriteFileBytes(damaged, bytes));
    ASSERT_TRUE(Open(damaged));
    ExpectOperation();
    commands_.OnTestArchive();
    ASSERT_TRUE(WaitForOperationEnd());
    EXPECT_EQ(2, dialogs.testResultsShown);
    EXPECT_FALSE(dialogs.noError);
    EXPECT_GE(dialogs.errorCount, 1u);
    // OnTestArchive also has no completion, so its end is seen through the progress dialog.
    ASSERT_TRUE(model_.GetArchive()) << "a test leaves the archive open";
}

// Runs the real result dialog. The Watcher allows up to 120 seconds for it to appear, reads the
// text, selects the first character and asks for its format; the header's colour is its text
// colour.
TEST_F(CommandsTest, TheResultDialogShowsADamagedArchiveInRed)
{
    const std::wstring damaged = Make(L"damaged.zip", "-mx0");
    std::string bytes = testsupport::ReadFileBytes(damaged);
    const size_t at = bytes.find(std::string(100, 'c'));
    ASSERT_NE(std::string::npos, at);
    bytes[at + 50] = 'X';
    ASSERT_TRUE(testsupport::WriteFileBytes(damaged, bytes));
    ASSERT_TRUE(Open(damaged));
    COLORREF header = 0;
    std::wstring text;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog([](HWND d) { return ::GetDlgItem(d, IDC_TEST_RESULTS_TEXT) != nullptr; }, nullptr,
                                      120000);
        if (!dialog) return;
        HWND edit = ::GetDlgItem(dialog, IDC_TEST_RESULTS_TEXT);
        text = dialogtest::WindowText(edit);
        CHARRANGE first{0, 1};
        ::SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&first));
        CHARFORMATW format{};
        format.cbSize = sizeof(format);
        ::SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        header = format.crTextColor;
        w.Click(dialog, IDOK);
    });
    commands_.TestArchive(TestParam(log_.Function()));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(RGB(255, 0, 0), header);
    EXPECT_NE(std::wstring::npos, text.find(L"c.txt")) << testsupport::Utf8(text);
}

// Deleting data.tar leaves only the gzip stream. The self-extractor replaces only ".gz", becoming
// data.tar.exe, and making it runs as an add operation.
TEST_F(CommandsTest, TheSelfExtractorGoesBesideTheArchiveAndReproducesItsFiles)
{
    // A tar inside gzip: the self-extractor takes the name up to the last extension.
    auto tar = testsupport::Run7zz("a -bso0 -ttar " + ShellQuote(UnixPath(dir_ / L"data.tar")) + " .",
                                   UnixPath(dir_ / L"src"));
    ASSERT_EQ(0, tar.exitCode) << tar.output;
    auto gz = testsupport::Run7zz("a -bso0 -tgzip " + ShellQuote(UnixPath(dir_ / L"data.tar.gz")) + " data.tar",
                                  UnixPath(dir_.Path()));
    ASSERT_EQ(0, gz.exitCode) << gz.output;
    ASSERT_TRUE(::DeleteFileW((dir_ / L"data.tar").c_str()));
    ASSERT_TRUE(Open(dir_ / L"data.tar.gz"));

    ExpectOperation();
    commands_.OnMakeSfx();
    ASSERT_TRUE(WaitForOperationEnd());
    EXPECT_EQ(OpAdd, host_.operations.back());
    EXPECT_TRUE(boxes_.shown.empty()) << "nothing was in the way";
    const std::wstring exe = dir_ / L"data.tar.exe";
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(exe.c_str()));

    const std::wstring out = dir_ / L"out";
    // -y answers every prompt and -o sets the output folder. The quotes keep a path with spaces
    // whole.
    sfxtest::SfxRun run = sfxtest::RunSfx(exe, L"-y \"-o" + out + L"\"");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    // What comes out is what the archive holds: the tar, whose files are the sources.
    sfxtest::Tree tree = sfxtest::ReadTree(out);
    // A gzip stream holds one file, so the self-extractor writes only the tar. 7zz then unpacks
    // the tar, and its files are compared with the sources.
    ASSERT_EQ(1u, tree.size()) << "one stream";
    const std::wstring extracted = out + L"\\" + tree.begin()->first;
    auto unpacked = testsupport::Run7zz("x -bso0 -y " + ShellQuote("-o" + UnixPath(dir_ / L"unpacked")) + " " +
                                        ShellQuote(UnixPath(extracted)));
    ASSERT_EQ(0, unpacked.exitCode) << unpacked.output;
    EXPECT_EQ("hello\n", testsupport::ReadFileBytes(dir_ / L"unpacked\\a.txt"));
    EXPECT_EQ("world\n", testsupport::ReadFileBytes(dir_ / L"unpacked\\docs\\b.txt"));
    EXPECT_EQ(std::string(5000, 'c'), testsupport::ReadFileBytes(dir_ / L"unpacked\\docs\\sub\\c.txt"));
    EXPECT_TRUE(model_.GetArchive()) << "the archive stays open";
}

// Answering No starts nothing and leaves the earlier file as it was. Answering Yes asks the same
// question again, so two boxes are shown in all, and the file is then replaced by a working
// self-extractor.
TEST_F(CommandsTest, AnExistingSelfExtractorIsReplacedOnlyWhenTheUserAgrees)
{
    const std::wstring archive = Make(L"data.7z");
    const std::wstring exe = dir_ / L"data.exe";
    ASSERT_TRUE(testsupport::WriteFileBytes(exe, "an earlier program"));
    ASSERT_TRUE(Open(archive));

    boxes_.Answer(IDNO);
    commands_.OnMakeSfx();
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ((MessageFormat(IDS_ASK_REPLACE_TARGET) % exe).str(), boxes_.shown[0].text);
    EXPECT_EQ(static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION), boxes_.shown[0].style);
    EXPECT_TRUE(host_.operations.empty()) << "nothing started";
    EXPECT_EQ("an earlier program", testsupport::ReadFileBytes(exe));

    boxes_.Answer(IDYES);
    ExpectOperation();
    commands_.OnMakeSfx();
    ASSERT_TRUE(WaitForOperationEnd());
    EXPECT_EQ(2u, boxes_.shown.size());
    const std::wstring out = dir_ / L"out";
    sfxtest::SfxRun run = sfxtest::RunSfx(exe, L"-y \"-o" + out + L"\"");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(0u, run.exitCode);
    EXPECT_EQ("hello\n", testsupport::ReadFileBytes(out + L"\\a.txt"));
    EXPECT_EQ(std::string(5000, 'c'), testsupport::ReadFileBytes(out + L"\\docs\\sub\\c.txt"));
}

// For setup.exe the self-extractor's path is the archive's own path. The command shows the
// cannot-create box, starts nothing and leaves the archive's bytes as they were.
TEST_F(CommandsTest, AnArchiveNamedExeIsNeverWrittenOver)
{
    const std::wstring archive = Make(L"setup.exe", "-t7z");
    const std::string before = testsupport::ReadFileBytes(archive);
    ASSERT_TRUE(Open(archive));
    commands_.OnMakeSfx();
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ((MessageFormat(IDS_CANNOT_CREATE_FILE) % archive).str(), boxes_.shown[0].text);
    EXPECT_TRUE(host_.operations.empty());
    EXPECT_EQ(before, testsupport::ReadFileBytes(archive));
}

} // namespace
