// The new-archive, add and drop commands with the real engine and model: the dialogs stand in,
// the archives are checked with the independent 7zz.
#include "AddCommandsHost.h"
#include "AddTestSupport.h"
#include "application/AddCommands.h"
#include "application/ArchiveSession.h"
#include "application/CommandExecutors.h"
#include "application/OperationLauncher.h"
#include "foundation/ResourceStrings.h"
#include "model/ArchiveModel.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/RecentArchives.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "temps/ITempsManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <thread>

namespace {

using namespace progresstest;
using namespace addtest;
using testsupport::ShellQuote;
using testsupport::TempDir;
using testsupport::UnixPath;

class AddCommandsTest : public ::testing::Test {
protected:
    AddCommandsTest()
    {
        addtest::PrepareProgram();
        ResetOperationSettings();
        GUIThreadCommandExecutor::Instance();
        EXPECT_TRUE(testsupport::WriteFileBytes(dir_ / L"data\\x.txt", "the x file"));
        EXPECT_TRUE(testsupport::WriteFileBytes(dir_ / L"data\\sub\\y.txt", "the y file"));
        EXPECT_TRUE(testsupport::WriteFileBytes(dir_ / L"loose.txt", "a loose file"));
    }

    // Waits for the operation's end: the completion has run and the main window is unlocked.
    bool WaitForCompletion(size_t count = 1)
    {
        return PumpUntil([&] { return log_.calls.size() >= count && window_.LockCount() == 0; }, 60000);
    }
    std::wstring OpenName()
    {
        boost::shared_ptr<Archive> archive = model_.GetArchive();
        return archive ? archive->GetFileName() : L"-";
    }
    CompressorInfo Format(const std::wstring& name)
    {
        const boost::shared_ptr<std::vector<CompressorInfo>> compressors = GetAvailableCompressors();
        for (const CompressorInfo& compressor : *compressors)
            if (compressor.name == name) return compressor;
        return CompressorInfo();
    }
    std::wstring Make7zz(const std::wstring& name, const std::string& switches, const std::string& sources)
    {
        auto result = testsupport::Run7zz("a " + switches + " " + ShellQuote(UnixPath(dir_ / name)) + " " + sources,
                                          UnixPath(dir_.Path()));
        EXPECT_EQ(0, result.exitCode) << result.output;
        return dir_ / name;
    }
    void OpenSynchronously(const std::wstring& path)
    {
        ASSERT_TRUE(host_.OpenArchive(OpenArchiveParam(path, CommandCompletion(), false)));
        host_.opened.clear();
        host_.recents->added.clear();
    }

    TempDir dir_;
    FakeMainWindow window_;
    ScriptedBoxes boxes_;
    RecordedDialogs progress_;
    ArchiveModel model_;
    RecordingTemps temps_;
    TestHost host_{window_, model_, temps_};
    ScriptedAddDialogs dialogs_;
    AddCommands commands_{model_, temps_, host_, dialogs_};
    CompletionLog log_;
};

// Both the archive's path and its sources are given, so neither the name dialog nor the files
// dialog is asked. The folder is scanned into its files, and the ".zip" extension picks the
// format.
TEST_F(AddCommandsTest, ANamedArchiveIsMadeFromScannedSourcesInTheFormatOfItsExtension)
{
    const std::wstring path = dir_ / L"new.zip";
    commands_.NewArchive(NewArchiveParam(path, {dir_ / L"data", dir_ / L"loose.txt"}, log_.Function(),
                                         FilePairList(), CompressorProperties()));
    ASSERT_TRUE(WaitForCompletion());
    // Exactly one completion call, and it reports success.
    EXPECT_EQ((std::vector<bool>{true}), log_.calls);
    // The expected names use forward slashes and include an entry for each folder. That shows the
    // scan kept the tree under "data" and did not flatten it.
    EXPECT_EQ((std::vector<std::string>{"data/", "data/sub/", "data/sub/y.txt", "data/x.txt", "loose.txt"}),
              Listing(path));
    // The archive is tested as zip by 7zz, which is independent of the program's own engine.
    EXPECT_EQ(0, testsupport::Run7zz("t -tzip " + ShellQuote(UnixPath(path))).exitCode);
    EXPECT_EQ(L"new.zip", OpenName());
    // The recent list gets the full path, not the bare name that OpenName returns.
    EXPECT_EQ((std::vector<std::wstring>{path}), host_.recents->added);
    EXPECT_EQ((std::vector<std::wstring>{L"open folder"}), temps_.events);
    EXPECT_TRUE(dialogs_.initialPaths.empty());
    EXPECT_TRUE(dialogs_.asked.empty());
    // The scan showed its own text before the engine's work.
    ASSERT_FALSE(RecordedDialogs::Records().empty());
    // Only the last progress dialog's recorded texts are searched.
    const auto& texts = RecordedDialogs::Records().back()->paths;
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), LoadResourceString(IDS_OPERATION_LOOKING_FOR_FILES)));
}

// With an empty path and no sources, both dialogs run in turn: the name dialog first, then the
// files dialog for the chosen format.
TEST_F(AddCommandsTest, FromTheMenuTheNameThenTheFilesAreAskedAndTheArchiveIsMade)
{
    dialogs_.name.path = dir_ / L"backup.7z";
    dialogs_.name.format = Format(L"7z");
    dialogs_.files = {{dir_ / L"loose.txt", L"loose.txt"}, {dir_ / L"data\\x.txt", L"x.txt"}};
    dialogs_.properties.formatName = L"7z";
    // The level index is passed through to the engine; only the resulting listing is checked here.
    dialogs_.properties.levelIndex = 5;
    CommandCompletion finish = log_.Function();
    commands_.NewArchive(NewArchiveParam(std::wstring(), SourceList(), finish, FilePairList(), CompressorProperties()));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ((std::vector<bool>{true}), log_.calls);
    // The name dialog was asked once, with the empty path that the command was given.
    EXPECT_EQ((std::vector<std::wstring>{L""}), dialogs_.initialPaths);
    // The files dialog is asked with the format's name and "new", because the archive does not
    // exist yet.
    EXPECT_EQ((std::vector<std::wstring>{L"7z new"}), dialogs_.asked);
    // The stored names are the second members of the pairs, so data\x.txt lands at the top level
    // as "x.txt".
    EXPECT_EQ((std::vector<std::string>{"loose.txt", "x.txt"}), Listing(dir_ / L"backup.7z"));
    EXPECT_EQ(L"backup.7z", OpenName());
}

TEST_F(AddCommandsTest, AnExistingNameIsNeverOverwrittenButMayBeOpened)
{
    // The existing archive is made by 7zz, and its bytes are kept so the end of the test can prove
    // it was never rewritten.
    const std::wstring existing = Make7zz(L"old.zip", "-tzip", "loose.txt");
    const std::string before = testsupport::ReadFileBytes(existing);
    dialogs_.name.path = existing;
    dialogs_.name.format = Format(L"Zip");

    // The first round answers No: the question is asked, and nothing is opened.
    boxes_.Answer(IDNO);
    commands_.OnNewArchive();
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ((MessageFormat(IDS_ASK_OPEN_EXISTING_ARCHIVE) % existing).str(), boxes_.shown[0].text);
    EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), boxes_.shown[0].caption);
    // Masking with 0xF keeps only the button group of the style, so icon or default-button flags
    // do not affect the comparison.
    EXPECT_EQ(static_cast<unsigned>(MB_YESNO), boxes_.shown[0].style & 0xF);
    EXPECT_TRUE(host_.opened.empty());

    // The second round answers Yes. The existing archive is opened asynchronously instead of being
    // made anew.
    boxes_.Answer(IDYES);
    commands_.NewArchive(NewArchiveParam(std::wstring(), SourceList(), log_.Function(), FilePairList(),
                                         CompressorProperties()));
    EXPECT_EQ((std::vector<std::wstring>{existing + L" async"}), host_.opened);
    // The asynchronous open is done once the model holds old.zip and the window is unlocked again.
    EXPECT_TRUE(PumpUntil([&] { return OpenName() == L"old.zip" && window_.LockCount() == 0; }));

    EXPECT_TRUE(dialogs_.asked.empty());
    // No add ever reached the host, and the file's bytes are the same as before.
    EXPECT_EQ(0, host_.callbacks);
    EXPECT_EQ(before, testsupport::ReadFileBytes(existing));
}

TEST_F(AddCommandsTest, CancellingTheFilesChangesNothingAndTheOpenArchiveStays)
{
    // An archive is opened first, so the test can check that a cancelled command leaves the
    // model's archive object as it was.
    OpenSynchronously(Make7zz(L"open.7z", "-t7z", "loose.txt"));
    boost::shared_ptr<Archive> before = model_.GetArchive();
    dialogs_.name.path = dir_ / L"fresh.zip";
    dialogs_.name.format = Format(L"Zip");
    // The name is accepted but the files are refused. The completion is checked at once, with no
    // wait, so the refusal ends the command synchronously.
    dialogs_.chooseFiles = false;
    commands_.NewArchive(NewArchiveParam(std::wstring(), SourceList(), log_.Function(), FilePairList(),
                                         CompressorProperties()));
    EXPECT_EQ((std::vector<bool>{false}), log_.calls);
    // This compares pointers: the very same archive object is still the one held by the model.
    EXPECT_EQ(before, model_.GetArchive());
    EXPECT_EQ(0, host_.callbacks);
    // No bytes can be read back from fresh.zip, because cancelling created no file.
    EXPECT_FALSE(testsupport::ReadFileBytes(dir_ / L"fresh.zip").size());
    EXPECT_TRUE(host_.recents->added.empty());

    // Cancelling the name ends the command at once too.
    dialogs_.chooseName = false;
    commands_.OnNewArchive();
    EXPECT_EQ(before, model_.GetArchive());
    EXPECT_EQ(0, host_.callbacks);
}

// A single-file format takes its one file from the name dialog, so the files dialog is never
// asked.
TEST_F(AddCommandsTest, ASingleFileFormatStoresTheFileChosenWithItsName)
{
    const std::wstring path = dir_ / L"loose.txt.bz2";
    dialogs_.name.path = path;
    dialogs_.name.format = Format(L"BZip2");
    dialogs_.name.singleFile = dir_ / L"loose.txt";
    dialogs_.name.properties.formatName = L"BZip2";
    commands_.NewArchive(NewArchiveParam(std::wstring(), SourceList(), log_.Function(), FilePairList(),
                                         CompressorProperties()));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ((std::vector<bool>{true}), log_.calls);
    EXPECT_TRUE(dialogs_.asked.empty());
    // With -so, 7zz extracts to its output, so the stored content can be searched without writing
    // a file.
    auto content = testsupport::Run7zz("e -so " + ShellQuote(UnixPath(path)));
    EXPECT_EQ(0, content.exitCode);
    EXPECT_NE(std::string::npos, content.output.find("a loose file"));
}

TEST_F(AddCommandsTest, AVolumeSizeSplitsTheNewArchive)
{
    std::string noise;
    uint32_t state = 12345;
    // The bytes come from a fixed-seed recurrence, keeping the high byte of each step. Unsigned
    // arithmetic wraps, so the data is the same on every run.
    for (int i = 0; i < 300000; ++i) noise += static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"noise.bin", noise));
    CompressorProperties settings;
    // The volume size is 100 KiB, which is 102400 bytes.
    settings.volumeSize = 100 * 1024;
    // The file pairs are given directly and no sources are scanned; the settings carry the volume
    // size.
    commands_.NewArchive(NewArchiveParam(dir_ / L"parts.7z", SourceList(), log_.Function(),
                                         {{dir_ / L"noise.bin", L"noise.bin"}}, settings));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ((std::vector<bool>{true}), log_.calls);
    // The first part is exactly one volume long.
    EXPECT_EQ(100u * 1024u, testsupport::ReadFileBytes(dir_ / L"parts.7z.001").size());
    // A third part means the compressed output exceeded 200 KiB. That holds only if the 300000
    // bytes barely shrank.
    EXPECT_FALSE(testsupport::ReadFileBytes(dir_ / L"parts.7z.003").empty());
    // Testing through the .001 part makes 7zz read the whole set of volumes.
    EXPECT_EQ(0, testsupport::Run7zz("t " + ShellQuote(UnixPath(dir_ / L"parts.7z.001"))).exitCode);
}

TEST_F(AddCommandsTest, AddedFilesLandInTheFolderShown)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"tree\\sub\\old.txt", "old"));
    // 7zz runs in dir_ with the relative source "tree", so the stored paths begin with "tree/".
    const std::wstring path = Make7zz(L"tree.zip", "-tzip", "tree");
    OpenSynchronously(path);
    // The folder shown in the model is where added items are meant to land.
    ASSERT_TRUE(model_.GetArchive()->SetCurrentFolder(L"tree\\sub"));
    commands_.AddToArchive(AddToArchiveParam(SourceList(), log_.Function(), {{dir_ / L"loose.txt", L"loose.txt"}},
                                             CompressorProperties(), true, false));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ((std::vector<bool>{true}), log_.calls);
    // loose.txt now sits beside old.txt inside tree/sub, not at the archive's root.
    EXPECT_EQ((std::vector<std::string>{"tree/", "tree/sub/", "tree/sub/loose.txt", "tree/sub/old.txt"}),
              Listing(path));
}

TEST_F(AddCommandsTest, FromTheMenuTheFilesAreAskedForTheArchivesFormatAndCancelChangesNothing)
{
    // With no files given, OnAddToArchive asks the files dialog for the open archive's format,
    // here "Zip existing".
    const std::wstring path = Make7zz(L"menu.zip", "-tzip", "loose.txt");
    OpenSynchronously(path);
    dialogs_.chooseFiles = false;
    commands_.OnAddToArchive();
    EXPECT_EQ((std::vector<std::wstring>{L"Zip existing"}), dialogs_.asked);
    EXPECT_EQ(0, host_.callbacks);
    EXPECT_TRUE(boxes_.shown.empty());

    // This second call has no files either, so the dialog is asked again; this time it supplies
    // x.txt.
    dialogs_.chooseFiles = true;
    dialogs_.files = {{dir_ / L"data\\x.txt", L"x.txt"}};
    commands_.AddToArchive(AddToArchiveParam(SourceList(), log_.Function(), FilePairList(), CompressorProperties(),
                                             true, false));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ((std::vector<std::string>{"loose.txt", "x.txt"}), Listing(path));

    // Without an archive nothing happens, and the record hears so.
    model_.CloseArchive();
    commands_.AddToArchive(AddToArchiveParam(SourceList(), log_.Function(), FilePairList(), CompressorProperties(),
                                             true, false));
    EXPECT_EQ((std::vector<bool>{true, false}), log_.calls);
    EXPECT_EQ(2u, dialogs_.asked.size());
}

TEST_F(AddCommandsTest, TheAddModeDecidesWhetherNewItemsAreAdded)
{
    // Each mode number is paired with whether it adds items that are not yet in the archive. Here
    // 2 and 4 do not.
    struct Case {
        int mode;
        bool addsNew;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, true}, {4, false}};
    // The mode is streamed into the message so a failing case names itself.
    for (const Case& c : cases) EXPECT_EQ(c.addsNew, AddModeAddsNewItems(c.mode)) << c.mode;

    // Freshening writes only what is in the archive already.
    const std::wstring path = Make7zz(L"fresh.zip", "-tzip", "loose.txt");
    OpenSynchronously(path);
    // Mode 2 is one of the two that add no new items, as the table above shows.
    GetSettingManager()->GetArchiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(2));
    // The newer file is stored under the name the archive already holds, while x.txt is new to the
    // archive.
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"new\\loose.txt", "a newer loose file"));
    commands_.AddToArchive(AddToArchiveParam(SourceList(), log_.Function(),
                                             {{dir_ / L"new\\loose.txt", L"loose.txt"}, {dir_ / L"data\\x.txt", L"x.txt"}},
                                             CompressorProperties(), true, false));
    ASSERT_TRUE(WaitForCompletion());
    // Only loose.txt remains, so the new x.txt was left out.
    EXPECT_EQ((std::vector<std::string>{"loose.txt"}), Listing(path));
    auto content = testsupport::Run7zz("e -so " + ShellQuote(UnixPath(path)) + " loose.txt");
    // The old entry was replaced by the newer content.
    EXPECT_NE(std::string::npos, content.output.find("a newer loose file"));
}

// Across the drop tests, the third argument of DropArchiveParam selects the dialog road, and the
// fourth lets the program end after the drop.
TEST_F(AddCommandsTest, DroppedFilesWithoutTheDialogAreAddedOnTheCallersThreadAndTheProgramMayEnd)
{
    const std::wstring path = Make7zz(L"target.7z", "-t7z", "loose.txt");
    std::atomic<bool> returned{false};
    DWORD worker = 0;
    // The drop runs on a thread of its own, as the program's caller does when the program is
    // started for a drop.
    std::thread caller([&] {
        worker = ::GetCurrentThreadId();
        commands_.DropFiles(DropArchiveParam(path, {dir_ / L"data"}, false, true, CommandCompletion()));
        returned = true;
    });
    // The open waited for on the caller's thread needs this thread to answer the engine.
    EXPECT_TRUE(PumpUntil([&] { return returned.load(); }, 60000));
    // The caller thread has returned by now, so the join does not block.
    caller.join();
    // The target is opened synchronously on the caller's path, unlike the asynchronous open of the
    // menu road.
    EXPECT_EQ((std::vector<std::wstring>{path + L" sync"}), host_.opened);
    // The program is asked to end exactly once, and only after the add has finished and unlocked
    // the window.
    ASSERT_TRUE(PumpUntil([&] { return host_.exits.load() == 1 && window_.LockCount() == 0; }, 60000));
    EXPECT_EQ((std::vector<std::string>{"data/", "data/sub/", "data/sub/y.txt", "data/x.txt", "loose.txt"}),
              Listing(path));
    // No paths went to the dialog, because this drop did not ask for it.
    EXPECT_TRUE(host_.droppedPaths.empty());
}

TEST_F(AddCommandsTest, DroppedFilesOnTheGuiThreadAreAddedToo)
{
    const std::wstring path = Make7zz(L"gui.zip", "-tzip", "loose.txt");
    // On the test's own thread, with the fourth argument false, the drop completes through the log
    // and never asks the program to end.
    commands_.DropFiles(DropArchiveParam(path, {dir_ / L"data\\x.txt"}, false, false, log_.Function()));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ((std::vector<bool>{true}), log_.calls);
    EXPECT_EQ((std::vector<std::string>{"loose.txt", "x.txt"}), Listing(path));
    EXPECT_EQ(0, host_.exits.load());
}

TEST_F(AddCommandsTest, DroppedFilesWithTheDialogGoToItOnTheGuiThread)
{
    std::atomic<bool> returned{false};
    std::thread caller([&] {
        // The target is empty, because the dialog chooses the archive itself.
        commands_.DropFiles(DropArchiveParam(L"", {dir_ / L"loose.txt"}, true, false, CommandCompletion()));
        returned = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return returned.load(); }));
    caller.join();
    EXPECT_EQ((std::vector<std::wstring>{dir_ / L"loose.txt"}), host_.droppedPaths);
    // The paths reach the dialog on the test's thread, not on the caller thread that dropped them.
    EXPECT_EQ(::GetCurrentThreadId(), host_.droppedOnThread);
    EXPECT_TRUE(host_.opened.empty());
}

TEST_F(AddCommandsTest, TheCompletionOfTheDialogRoadHearsWhetherTheDialogStartedTheAdd)
{
    // Cancelled (or refused after it closed), then added: a run waiting for the dialog learns which.
    for (const bool adds : {false, true}) {
        // The host's flag scripts whether the dialog goes on to start the add. Both passes
        // complete synchronously, so no wait is needed.
        host_.droppedDialogAdds = adds;
        commands_.DropFiles(DropArchiveParam(L"", {dir_ / L"loose.txt"}, true, false, log_.Function()));
    }
    EXPECT_EQ((std::vector<bool>{false, true}), log_.calls);
    EXPECT_EQ(0, host_.exits.load()) << "the dialog road never ends the program itself";
    EXPECT_TRUE(host_.opened.empty());
}

TEST_F(AddCommandsTest, ADropThatCannotBeAddedEndsAProgramStartedForIt)
{
    // A target that does not open: the open explains itself.
    commands_.DropFiles(DropArchiveParam(dir_ / L"gone.7z", {dir_ / L"loose.txt"}, false, true, log_.Function()));
    EXPECT_EQ(1, host_.exits.load());
    EXPECT_EQ((std::vector<bool>{false}), log_.calls);
    EXPECT_EQ(1u, boxes_.shown.size());

    // A target that holds one file already takes no other: the refusal explains itself.
    const std::wstring single = Make7zz(L"loose.txt.gz", "-tgzip", "loose.txt");
    const std::string before = testsupport::ReadFileBytes(single);
    commands_.DropFiles(DropArchiveParam(single, {dir_ / L"data\\x.txt"}, false, true, log_.Function()));
    EXPECT_EQ(2, host_.exits.load());
    EXPECT_EQ((std::vector<bool>{false, false}), log_.calls);
    ASSERT_EQ(2u, boxes_.shown.size());
    // The refusal's text is built from the reason's resource number and the format's name.
    EXPECT_EQ((MessageFormat(IDS_OPERATION_NOT_ALLOWED) % static_cast<unsigned>(IDS_REASON_CANNOT_ADD) % L"gzip").str(),
              boxes_.shown[1].text);
    // The refused target is left byte for byte as it was.
    EXPECT_EQ(before, testsupport::ReadFileBytes(single));
}

} // namespace
