// The extract commands with the real engine: the dialog road of command 10 answered by pressing
// the real dialog, command 10 with a destination, batches of several archives and selective
// extraction from another thread while the test's thread runs the GUI.
#include "application/ExtractCommands.h"
#include "application/OperationLauncher.h"
#include "DialogDriver.h"
#include "dialogs/extract/ExtractDlgLogic.h"
#include "foundation/ResourceStrings.h"
#include "model/Archive.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace progresstest;
using dialogtest::Watcher;
using testsupport::ReadFileBytes;
using testsupport::ShellQuote;
using testsupport::UnixPath;

namespace {

// Stands in for both the commands' host and the source of items they extract from. It counts the
// callbacks it creates, records the folders it is asked to open, hands out `selected` as the
// selection and takes the list items and the archive from the model. The counter is atomic because
// the batch and selective tests call the commands on a worker thread while the test's thread reads
// the counter.
class FakeHost : public IExtractCommandsHost, public IExtractSource {
public:
    // Keeps references only, so the window and the model must outlive the host; the fixture
    // declares them before `host_`.
    FakeHost(FakeMainWindow& window, ArchiveModel& model) : window_(window), model_(model) {}

    boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                               const OperationCompletion& completion,
                                                               const std::vector<std::wstring>& archives) override
    {
        // Counted before the real callback is made, so a test can assert that no operation was
        // started at all: the count stays 0 when the commands give up early.
        ++callbacks;
        // The global qualifier calls the free function of the same name rather than this override,
        // which would otherwise call itself.
        return ::CreateOperationCallback(&window_, &model_, operation, completion, archives);
    }
    // The host is its own extract source, so what the commands read as list or selection is what
    // this fake serves.
    IExtractSource* GetExtractSource() override { return this; }
    // Recorded instead of opening a window; the dialog tests tick the open-folder box and wait for
    // this vector to fill as the sign that the extraction has ended.
    void OpenFolderWindow(const std::wstring& folder) override { openedFolders.push_back(folder); }

    // Empty unless a test fills `selected`; none of the tests here do, so the commands see no
    // selection.
    ExtractItems GetSelectedItems() override { return selected; }
    // The list items are the root folder's children: for one.7z these are `a.txt` and the `sub`
    // folder, because the archive is packed from inside `src`.
    ExtractItems GetListItems() override
    {
        boost::shared_ptr<Archive> archive = model_.GetArchive();
        // Without an open archive the list is empty rather than null.
        if (!archive) return ExtractItems();
        const auto& children = archive->GetRootFolder()->GetChildren();
        return ExtractItems(children.begin(), children.end());
    }
    std::wstring GetCurrentFolderPath() override { return L"\\"; }
    boost::shared_ptr<Archive> GetArchive() override { return model_.GetArchive(); }

    ExtractItems selected;
    std::vector<std::wstring> openedFolders;
    std::atomic<int> callbacks{0};

private:
    FakeMainWindow& window_;
    ArchiveModel& model_;
};

// The destination control is a combo box whose typing is done in a child Edit window, so the text
// must be set on that child.
HWND FindEdit(HWND dialog)
{
    return ::FindWindowExW(::GetDlgItem(dialog, IDC_EXTRACT_DESTINATION), nullptr, L"Edit", nullptr);
}

// Answers the extract dialog: the destination typed, the boxes pressed, then OK.
void AnswerDialog(Watcher& w, const std::wstring& destination, std::initializer_list<int> boxes = {})
{
    // The extract dialog is recognised by its tree placeholder control; if it never shows, nothing
    // is typed or pressed and the test's later checks report it.
    HWND dialog = w.WaitForDialogWithControl(IDC_EXTRACT_TREE_PLACE);
    if (!dialog) return;
    ::SendMessageW(FindEdit(dialog), EM_SETSEL, 0, -1);
    ::SendMessageW(FindEdit(dialog), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(destination.c_str()));
    // BM_CLICK toggles, so naming a box once flips it from the state the dialog opened with; for
    // example, the folder-names box opens ticked when `useDirFromRootNames` is true, and listing
    // it unticks it.
    for (int box : boxes) ::SendMessageW(::GetDlgItem(dialog, box), BM_CLICK, 0, 0);
    // OK comes last so that the destination and the boxes are already in place when the dialog
    // reads them on closing.
    w.Click(dialog, IDOK);
}

class ExtractCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from the same overwrite settings, so a choice stored by one test cannot
        // change what another expects.
        ResetOperationSettings();
        SetWorkingDir(testsupport::BinDir().c_str());
        // No recent folders, so a test can check that the chosen destination becomes the front
        // entry, or that a cancelled dialog left the list empty.
        GetSettingManager()->GetAppState().lastDirs.Set({});
        // Folder-list view by default; only the flat-list test switches to the view in which the
        // folder-names box is offered.
        AssignWithoutSaving(GetSettingManager()->GetView().styleView, Settings::View::FolderList);
        // The source tree is `a.txt` at the top and `sub\b.txt` and `sub\c.bin` below it, each
        // with a distinct short content that the tests read back.
        ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"src\\a.txt", "alpha"));
        ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"src\\sub\\b.txt", "beta"));
        ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"src\\sub\\c.bin", "gamma"));
        // Both archives hold the same three files, the format following the name's extension;
        // one.7z is the one opened in the model, three.zip only takes part in the batches.
        for (const wchar_t* name : {L"one.7z", L"three.zip"}) Pack(name, "");
    }

    void Pack(const std::wstring& name, const std::string& switches)
    {
        // 7zz runs with `src` as its working folder and adds ".", so the stored paths are relative
        // (`a.txt`, `sub\b.txt`); the extra switches go between the command's switches and the
        // archive name.
        auto result = testsupport::Run7zz("a -bso0 -bsp0 " + switches + " " + ShellQuote(UnixPath(dir_ / name)) + " .",
                                          UnixPath(dir_ / L"src"));
        ASSERT_EQ(0, result.exitCode) << result.output;
    }

    // Opens one.7z into the model, which every command that works on "the open archive" needs
    // first.
    void OpenOne() { ASSERT_TRUE(model_.OpenArchive(dir_ / L"one.7z", nullptr, false)); }

    // The extraction posted by commands 10 and 11 has ended: the main window is free again.
    bool WaitForEnd(const std::function<bool()>& done)
    {
        // The condition alone can become true before the operation has released the main window,
        // so the wait also requires the lock count to be back at zero; the deadline is 60 seconds.
        return PumpUntil([&] { return done() && main_.LockCount() == 0; }, 60000);
    }

    // Runs the commands on a second thread while this thread pumps messages as the GUI thread,
    // since the work hands dialogs and progress to the GUI thread and would wait forever if nobody
    // dispatched them.
    void OnWorker(const std::function<void()>& work)
    {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            work();
            done = true;
        });
        // EXPECT rather than ASSERT, so that `join` always runs: a `std::thread` still joinable at
        // the end of scope ends the program, and the lambda refers to `done` and `work` on this
        // stack.
        EXPECT_TRUE(PumpUntil([&] { return done.load() && main_.LockCount() == 0; }, 60000));
        worker.join();
    }

    // Declaration order matters: `host_` and `commands_` take references to `main_` and `model_`,
    // which are built before them and destroyed after them.
    testsupport::TempDir dir_;
    FakeMainWindow main_;
    RecordedDialogs progress_;
    // Collects the message boxes shown during a test in `shown`; the tests assert it is empty on
    // the silent paths.
    ScriptedBoxes boxes_;
    ScriptedDialogs passwords_;
    ArchiveModel model_;
    FakeHost host_{main_, model_};
    ExtractCommands commands_{model_, host_};
};

} // namespace

// The whole-archive road: a stale `a.txt` is replaced without any message box because the
// overwrite box was ticked, and the choices are stored as "overwrite without asking" with the
// other two overwrite modes off.
TEST_F(ExtractCommandsTest, TheDialogRoadExtractsTheWholeArchiveOverwritesWithoutAskingAndOpensTheFolder)
{
    OpenOne();
    const std::wstring out = dir_ / L"out";
    // Writing "old" first lets the test tell an overwrite from a skip.
    ASSERT_TRUE(testsupport::WriteFileBytes(out + L"\\a.txt", "old"));
    Watcher watcher([&](Watcher& w) { AnswerDialog(w, out, {IDC_EXTRACT_OPEN_FOLDER, IDC_EXTRACT_OVERWRITE}); });
    commands_.OnStdExtract();
    // `Finish` returns the watcher's failure text, empty when every step on the dialog went as
    // expected.
    EXPECT_EQ(watcher.Finish(), "");
    // The opened folder is the signal that the extraction ran to its end.
    ASSERT_TRUE(WaitForEnd([&] { return !host_.openedFolders.empty(); }));
    EXPECT_EQ(std::vector<std::wstring>{out}, host_.openedFolders);
    EXPECT_EQ("alpha", ReadFileBytes(out + L"\\a.txt"));
    EXPECT_EQ("beta", ReadFileBytes(out + L"\\sub\\b.txt"));
    EXPECT_TRUE(boxes_.shown.empty());
    Settings::View& view = GetSettingManager()->GetView();
    EXPECT_TRUE(view.overwriteWithoutAsking.Get());
    EXPECT_FALSE(view.askBeforeOverwrite.Get());
    EXPECT_FALSE(view.skipExisting.Get());
    // The destination chosen in the dialog becomes the newest recent folder.
    EXPECT_EQ(out, GetSettingManager()->GetAppState().lastDirs.Get().front());
}

// With overwrite and newer-only both ticked, the file on disk is kept because it was written after
// the archive was packed, while a missing file (`sub\b.txt`) is still written; the choice is
// stored as `skipExisting`.
TEST_F(ExtractCommandsTest, NewerOnlyKeepsAFileNewerThanTheArchivesItem)
{
    OpenOne();
    const std::wstring out = dir_ / L"newer";
    ASSERT_TRUE(testsupport::WriteFileBytes(out + L"\\a.txt", "mine"));   // written after the archive
    Watcher watcher([&](Watcher& w) {
        AnswerDialog(w, out, {IDC_EXTRACT_OPEN_FOLDER, IDC_EXTRACT_OVERWRITE, IDC_EXTRACT_NEWER_ONLY});
    });
    commands_.OnStdExtract();
    EXPECT_EQ(watcher.Finish(), "");
    ASSERT_TRUE(WaitForEnd([&] { return !host_.openedFolders.empty(); }));
    EXPECT_TRUE(GetSettingManager()->GetView().skipExisting.Get());
    EXPECT_EQ("mine", ReadFileBytes(out + L"\\a.txt"));
    EXPECT_EQ("beta", ReadFileBytes(out + L"\\sub\\b.txt"));
    EXPECT_TRUE(boxes_.shown.empty());
}

// The relative-paths flag is cleared before the dialog opens and found set again after Cancel; no
// callback is created and no recent folder is stored, so a cancelled dialog starts nothing.
TEST_F(ExtractCommandsTest, CancellingTheDialogExtractsNothing)
{
    OpenOne();
    GetSettingManager()->GetAppState().extractWithRelativePaths.Set(false);
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialogWithControl(IDC_EXTRACT_TREE_PLACE);
        if (dialog) w.Click(dialog, IDCANCEL);
    });
    commands_.OnStdExtract();
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_EQ(0, host_.callbacks.load());
    EXPECT_TRUE(GetSettingManager()->GetAppState().extractWithRelativePaths.Get());
    EXPECT_TRUE(GetSettingManager()->GetAppState().lastDirs.Get().empty());
}

// The record path with a destination: no dialog, only the given items, and the overwrite mode is
// switched to asking; `overwriteWithoutAsking` is cleared while `skipExisting` keeps its earlier
// value.
TEST_F(ExtractCommandsTest, ADestinationInTheRecordExtractsTheItemsWithoutADialogAndAsksBeforeOverwriting)
{
    OpenOne();
    AssignWithoutSaving(GetSettingManager()->GetView().skipExisting, true);
    AssignWithoutSaving(GetSettingManager()->GetView().overwriteWithoutAsking, true);
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    ExtractItems items;
    // Only the `sub` folder is picked, so the result must hold `sub\b.txt` and no `a.txt`.
    for (const auto& child : archive->GetRootFolder()->GetChildren())
        if (child->GetName() == L"sub") items.push_back(child);
    ASSERT_EQ(1u, items.size());
    const std::wstring out = dir_ / L"given";
    CompletionLog log;
    // The completion is called once, with true on success; `log.calls` keeps each call's value in
    // order.
    commands_.StdExtractFromArchive(StdExtarctArchiveParam(out, items, log.Function()));
    ASSERT_TRUE(WaitForEnd([&] { return !log.calls.empty(); }));
    EXPECT_EQ(std::vector<bool>{true}, log.calls);
    EXPECT_EQ("beta", ReadFileBytes(out + L"\\sub\\b.txt"));
    EXPECT_FALSE(FileExists(out + L"\\a.txt"));
    Settings::View& view = GetSettingManager()->GetView();
    EXPECT_TRUE(view.askBeforeOverwrite.Get());
    EXPECT_FALSE(view.overwriteWithoutAsking.Get());
    EXPECT_TRUE(view.skipExisting.Get());   // kept from before
}

// The destinations are paired with the archives by position: the repeated one.7z is dropped
// together with `d1again`, the missing archive writes nothing into `d2`, and three.zip still lands
// in `d3`, not shifted onto `d2`. One completion reports false for the whole batch because one
// archive is missing.
TEST_F(ExtractCommandsTest, ABatchKeepsEachArchiveWithItsOwnFolderWhenARepeatIsDropped)
{
    const std::vector<std::wstring> archives{dir_ / L"one.7z", dir_ / L"one.7z", dir_ / L"missing.7z",
                                             dir_ / L"three.zip"};
    const std::vector<std::wstring> destinations{dir_ / L"d1", dir_ / L"d1again", dir_ / L"d2", dir_ / L"d3"};
    CompletionLog log;
    OnWorker([&] {
        commands_.BatchExtractFromArchive(BatchExtractArchiveParam(destinations, archives, log.Function()));
    });
    EXPECT_EQ(std::vector<bool>{false}, log.calls) << "one archive of the batch is missing";
    EXPECT_EQ("alpha", ReadFileBytes(dir_ / L"d1\\a.txt"));
    EXPECT_FALSE(FileExists(dir_ / L"d1again"));
    EXPECT_FALSE(FileExists(dir_ / L"d2\\a.txt"));
    EXPECT_EQ("beta", ReadFileBytes(dir_ / L"d3\\sub\\b.txt"));
}

// With no destinations the batch asks once and sends every archive to the chosen folder, and the
// two volumes, given second volume first, are extracted as one set.
TEST_F(ExtractCommandsTest, ABatchWithoutDestinationAsksOnceAndTakesEveryVolumeSetOnce)
{
    // Volumes of one set, given one after the other, are extracted once.
    std::string noise;
    // A fixed seed makes the bytes the same on every run; 6000 of them with `-v2k` (2 KiB volumes)
    // and `-mx0` (stored) make the archive span more than one volume, which the next assert
    // checks.
    unsigned seed = 12345;
    for (int i = 0; i < 6000; ++i) {
        seed = seed * 1103515245 + 12345;
        noise += static_cast<char>(seed >> 16);
    }
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"src\\noise.bin", noise));
    Pack(L"vol.7z", "-v2k -mx0");
    ASSERT_TRUE(FileExists(dir_ / L"vol.7z.002"));
    const std::wstring out = dir_ / L"chosen";
    // Counts the answered dialogs; exactly one is expected for the three archives.
    int dialogs = 0;
    Watcher watcher([&](Watcher& w) {
        AnswerDialog(w, out);
        ++dialogs;
    });
    CompletionLog log;
    OnWorker([&] {
        commands_.BatchExtractFromArchive(BatchExtractArchiveParam(
            {}, {dir_ / L"vol.7z.002", dir_ / L"vol.7z.001", dir_ / L"three.zip"}, log.Function()));
    });
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_EQ(1, dialogs);
    // One completion for the batch, reporting success.
    EXPECT_EQ(std::vector<bool>{true}, log.calls);
    // The volume set's file and three.zip's `sub\b.txt` both end up in the one chosen folder.
    EXPECT_EQ(noise, ReadFileBytes(out + L"\\noise.bin"));
    EXPECT_EQ("beta", ReadFileBytes(out + L"\\sub\\b.txt"));
}

// The filter accepts `a.txt` and `sub\b.txt` and rejects `c.bin`; accepted files are written by
// their bare names, so `b.txt` lands directly in the destination and no `sub` folder is made.
TEST_F(ExtractCommandsTest, SelectiveExtractionWritesTheAcceptedFilesByName)
{
    const std::wstring out = dir_ / L"picked";
    CompletionLog log;
    // `GetExtensionPart` is compared without a dot, so for `sub\b.txt` it yields `txt`.
    ItemFilter textFiles = [](const ArchItemProperties& item) {
        return GetExtensionPart(item.path) == L"txt";
    };
    OnWorker([&] {
        commands_.SelectiveExtract(
            SelectiveExtractArchiveParam(out, dir_ / L"one.7z", false, textFiles, log.Function()));
    });
    EXPECT_EQ(std::vector<bool>{true}, log.calls);
    EXPECT_EQ("alpha", ReadFileBytes(out + L"\\a.txt"));
    EXPECT_EQ("beta", ReadFileBytes(out + L"\\b.txt"));
    EXPECT_FALSE(FileExists(out + L"\\sub"));
    EXPECT_FALSE(FileExists(out + L"\\c.bin"));
}

// A filter that accepts nothing ends with one message box (the no-files text under the program's
// name), a false completion and no destination folder created.
TEST_F(ExtractCommandsTest, SelectiveExtractionThatMatchesNothingExplainsAndTellsTheCompletion)
{
    CompletionLog log;
    ItemFilter nothing = [](const ArchItemProperties&) { return false; };
    OnWorker([&] {
        commands_.SelectiveExtract(
            SelectiveExtractArchiveParam(dir_ / L"none", dir_ / L"one.7z", true, nothing, log.Function()));
    });
    EXPECT_EQ(std::vector<bool>{false}, log.calls);
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ(LoadResourceString(IDS_NO_FILES_TO_WORK_ON), boxes_.shown[0].text);
    EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), boxes_.shown[0].caption);
    EXPECT_FALSE(FileExists(dir_ / L"none"));
}

// Each selected archive index is written under the name given for it, even into a new subfolder
// (`deeper`), and not under its name in the archive; the overwrite mode is switched to asking.
TEST_F(ExtractCommandsTest, ReadyIndexListsAreWrittenUnderTheirGivenNamesAndOverwritesAreAskedAbout)
{
    OpenOne();
    AssignWithoutSaving(GetSettingManager()->GetView().overwriteWithoutAsking, true);
    AssignWithoutSaving(GetSettingManager()->GetView().askBeforeOverwrite, false);
    std::map<unsigned, std::wstring> selection;
    // `GetAllFiles` walks every file, including those inside `sub`, and the keys are the archive's
    // item indices.
    for (const auto& file : model_.GetArchive()->GetAllFiles()) {
        if (file->GetName() == L"a.txt") selection[file->GetIndex()] = L"first.txt";
        if (file->GetName() == L"b.txt") selection[file->GetIndex()] = L"deeper\\second.txt";
    }
    // Both names must have been found, or the map would be short and the check below meaningless.
    ASSERT_EQ(2u, selection.size());
    const std::wstring out = dir_ / L"temp";
    CompletionLog log;
    commands_.TempExtract(TempExtarctArchiveParam(out, selection, log.Function()));
    ASSERT_TRUE(WaitForEnd([&] { return !log.calls.empty(); }));
    EXPECT_EQ(std::vector<bool>{true}, log.calls);
    EXPECT_EQ("alpha", ReadFileBytes(out + L"\\first.txt"));
    EXPECT_EQ("beta", ReadFileBytes(out + L"\\deeper\\second.txt"));
    EXPECT_FALSE(FileExists(out + L"\\a.txt"));
    EXPECT_FALSE(FileExists(out + L"\\sub"));
    Settings::View& view = GetSettingManager()->GetView();
    EXPECT_TRUE(view.askBeforeOverwrite.Get());
    EXPECT_FALSE(view.overwriteWithoutAsking.Get());
}

// Three calls fail before anything starts: TempExtract and StdExtractFromArchive without an
// archive, and TempExtract with an empty folder once one is open. Each reports false to its own
// completion; `OnStdExtract` has no completion, so it adds nothing to the log, and no callback is
// ever created.
TEST_F(ExtractCommandsTest, WithoutAnArchiveOrAFolderNothingStarts)
{
    CompletionLog log;
    const std::map<unsigned, std::wstring> selection{{0u, L"x"}};
    commands_.TempExtract(TempExtarctArchiveParam(dir_ / L"t", selection, log.Function()));
    commands_.StdExtractFromArchive(StdExtarctArchiveParam(dir_ / L"s", ExtractItems(), log.Function()));
    commands_.OnStdExtract();   // no archive: no dialog either
    OpenOne();
    commands_.TempExtract(TempExtarctArchiveParam(L"", selection, log.Function()));
    EXPECT_EQ(0, host_.callbacks.load());
    EXPECT_EQ((std::vector<bool>{false, false, false}), log.calls) << "each record's completion hears it";
    EXPECT_FALSE(FileExists(dir_ / L"t"));
    EXPECT_FALSE(FileExists(dir_ / L"s"));
}

// In the flat list the folder-names box opens ticked (from `useDirFromRootNames`); unticking it
// stores false for that setting and for relative paths, and every file is written flat by its
// name.
TEST_F(ExtractCommandsTest, InTheFlatListWithoutFolderNamesEveryFileIsWrittenByItsName)
{
    OpenOne();
    AssignWithoutSaving(GetSettingManager()->GetView().styleView, Settings::View::FlatList);
    AssignWithoutSaving(GetSettingManager()->GetView().useDirFromRootNames, true);
    const std::wstring out = dir_ / L"flat";
    Watcher watcher([&](Watcher& w) { AnswerDialog(w, out, {IDC_EXTRACT_FOLDER_NAMES, IDC_EXTRACT_OPEN_FOLDER}); });
    commands_.OnStdExtract();
    EXPECT_EQ(watcher.Finish(), "");
    ASSERT_TRUE(WaitForEnd([&] { return !host_.openedFolders.empty(); }));
    EXPECT_FALSE(GetSettingManager()->GetView().useDirFromRootNames.Get());
    EXPECT_FALSE(GetSettingManager()->GetAppState().extractWithRelativePaths.Get());
    EXPECT_EQ("alpha", ReadFileBytes(out + L"\\a.txt"));
    EXPECT_EQ("beta", ReadFileBytes(out + L"\\b.txt"));
    EXPECT_EQ("gamma", ReadFileBytes(out + L"\\c.bin"));
    EXPECT_FALSE(FileExists(out + L"\\sub"));
}
