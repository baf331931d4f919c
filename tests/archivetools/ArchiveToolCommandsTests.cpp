/*
 * Drives ArchiveToolCommands against a fake host and main window, covering split and merge,
 * encryption, write-back of changed viewed files through UpdateFromTemps, the item query and the
 * desktop shortcut, and checks the results with 7zz. Each fixture wires one ArchiveModel,
 * FolderTemps, ToolsHost, ArchiveSession and ArchiveWriteBack together. The host records what each
 * dialog was asked and answers with preset values, and the tools' update callback starts the
 * write-back. Operations run asynchronously under the window's lock, so tests pump messages until
 * the lock count is back at zero or an expected box appears. HeldCallback and Gate stop an
 * operation at a chosen point so a cancel can be sent.
 */
#include "ArchiveToolsTestSupport.h"

#include "addfiles/ArchiveWriteBack.h"
#include "addfiles/TempsHandler.h"
#include "application/CommandManager.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "Handles.h"
#include "PathUtils.h"
#include "resource.h"
#include "WindowTestSupport.h"
#include "settings/SettingManager.h"

#include <gtest/gtest.h>

#include <boost/algorithm/string/case_conv.hpp>

#include <shlobj.h>

#include <atomic>
#include <thread>

namespace {

using namespace progresstest;
using namespace toolstest;
using testsupport::TempDir;

// A path counts as existing when it has any attributes, whether file or folder.
bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Gives 0 both for an empty file and for a path that cannot be read. The halves combine as high <<
// 32 | low, so a high part of 1 and a low part of 5 give 4294967301.
uint64_t SizeOf(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The command table of the test program.
CommandManager& Commands()
{
    // A function-local static, so every test shares one table, made on first use.
    static CommandManager table;
    return table;
}

// The commands of the fixture's test, for the numbered command 60 of the program's table,
// which keeps its first registration.
ArchiveToolCommands* g_currentTools = nullptr;

// The handler is registered only once, so it cannot capture a fixture. Instead it forwards to
// g_currentTools at call time and drops the call when that is null.
void RegisterWriteBackCommand()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    Commands().SetParamCommand<void, const UpdateArchiveParam&>(
        ECommand::UpdateFromTemps, [](const UpdateArchiveParam& param) {
            if (g_currentTools) g_currentTools->UpdateFromTemps(param);
        });
}

class ArchiveToolsTest : public ::testing::Test {
protected:
    // ResetOperationSettings runs first. Only after the session is handed to the host and the
    // temps folder is made does g_currentTools point at this fixture's tools.
    ArchiveToolsTest()
    {
        ResetOperationSettings();
        host_.SetSession(&session_);
        testsupport::MakeDirs(dir_ / L"temps");
        RegisterWriteBackCommand();
        g_currentTools = &tools_;
    }
    // g_currentTools is cleared before the archive is closed, so the command handler no longer
    // reaches tools that are about to be destroyed.
    ~ArchiveToolsTest() override
    {
        g_currentTools = nullptr;
        model_.CloseArchive();
    }

    void Write(const std::wstring& name, const std::string& content)
    {
        ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / name, content));
    }
    bool OpenNow(const std::wstring& path)
    {
        // Opens through the session with an empty completion and returns the open's result.
        return session_.OpenArchive(OpenArchiveParam(path, CommandCompletion(), false));
    }
    std::wstring OpenName()
    {
        boost::shared_ptr<Archive> archive = model_.GetArchive();
        // "-" stands for no open archive; no test uses it as a file name.
        return archive ? archive->GetFileName() : L"-";
    }
    // Waits until the open archive has the name and no operation holds the window.
    bool WaitForOpen(const std::wstring& name)
    {
        // Also waiting for a zero lock count keeps the next step from starting while the operation
        // that changed the name still holds the window.
        return PumpUntil([&] { return OpenName() == name && window_.LockCount() == 0; }, 60000);
    }
    bool WaitForBox(unsigned textId)
    {
        const std::wstring text = LoadResourceString(textId);
        return PumpUntil([&] {
            for (const ShownBox& box : boxes_.shown)
                if (box.text.find(text.substr(0, 12)) != std::wstring::npos) return window_.LockCount() == 0;
            return false;
        }, 60000);
    }

    TempDir dir_;
    FakeMainWindow window_;
    ScriptedBoxes boxes_;
    ArchiveModel model_;
    FolderTemps temps_{dir_ / L"temps"};
    // Members are built in declaration order, so model_, temps_ and window_ exist before the host,
    // session, write-back and tools that take them.
    ToolsHost host_{window_, model_};
    ArchiveSession session_{model_, temps_, host_, window_};
    ArchiveWriteBack writeBack_{model_, temps_, &window_};
    // The update callback starts the write-back with the files, password and completion carried by
    // the parameter.
    ArchiveToolCommands tools_{model_, temps_, host_, [this](const UpdateArchiveParam& param) {
                                   writeBack_.Start(param.GetFiles(), param.GetPassword(), param.GetOnFinish());
                               }};
};

// Split and merge ---------------------------------------------------------------------------

TEST_F(ArchiveToolsTest, ASplitWritesVolumesOfTheChosenSizeAndOpensTheFirst)
{
    // 250000 incompressible bytes are stored with -mx0, so the zip is a little over 250000 bytes.
    // A 100000-byte split therefore gives two full volumes and a third.
    const std::string content = Incompressible(250000, 1);
    Write(L"big.bin", content);
    const std::wstring source = Make7zz(dir_, L"data.zip", "-mx0", {"big.bin"});
    ASSERT_TRUE(OpenNow(source));

    host_.splitMergeConfirms = true;
    host_.splitMergeAnswer.split = true;
    // The dialog's path field is data.zip.001: the engine is given the path without it.
    host_.splitMergeAnswer.targetPath = source;
    host_.splitMergeAnswer.volumeSize = 100000;
    host_.splitMergeAnswer.openResult = true;
    tools_.OnSplitMerge();
    ASSERT_TRUE(WaitForOpen(L"data.zip.001"));

    ASSERT_EQ(1u, host_.splitMergeAsked.size());
    EXPECT_FALSE(host_.splitMergeAsked[0].isVolumeSet);
    EXPECT_EQ(source, host_.splitMergeAsked[0].archivePath);
    EXPECT_EQ(CompareNoCase(host_.splitMergeAsked[0].format.name, L"zip"), 0);
    EXPECT_EQ((std::vector<std::wstring>{source + L".001"}), host_.opened);
    EXPECT_EQ(100000u, SizeOf(source + L".001"));
    EXPECT_EQ(100000u, SizeOf(source + L".002"));
    EXPECT_TRUE(Exists(source + L".003"));
    // No .001.001 volume shows that the number was added only once to the path.
    EXPECT_FALSE(Exists(source + L".001.001"));
    EXPECT_TRUE(Exists(source));   // not asked to delete
    EXPECT_EQ(0, Test7zz(source + L".001", ""));
    EXPECT_EQ(content, Extract7zz(source + L".001", "big.bin"));
}

TEST_F(ArchiveToolsTest, AMergeJoinsTheVolumesDeletesThemAndOpensTheResult)
{
    // 120000 bytes split at 50k (51200 bytes) by 7zz gives three volumes, and .003 must exist.
    const std::string content = Incompressible(120000, 2);
    Write(L"big.bin", content);
    Make7zz(dir_, L"x.zip", "-mx0 -v50k", {"big.bin"});
    ASSERT_TRUE(Exists(dir_ / L"x.zip.003"));
    ASSERT_TRUE(OpenNow(dir_ / L"x.zip.001"));

    host_.splitMergeConfirms = true;
    host_.splitMergeAnswer.split = false;
    host_.splitMergeAnswer.targetPath = dir_ / L"x.zip";
    host_.splitMergeAnswer.deleteSource = true;
    host_.splitMergeAnswer.openResult = true;
    tools_.OnSplitMerge();
    ASSERT_TRUE(WaitForOpen(L"x.zip"));

    ASSERT_EQ(1u, host_.splitMergeAsked.size());
    EXPECT_TRUE(host_.splitMergeAsked[0].isVolumeSet);
    for (const wchar_t* volume : {L"x.zip.001", L"x.zip.002", L"x.zip.003"}) EXPECT_FALSE(Exists(dir_ / volume)) << volume;
    EXPECT_EQ(0, Test7zz(dir_ / L"x.zip", ""));
    EXPECT_EQ(content, Extract7zz(dir_ / L"x.zip", "big.bin"));
    // A merge that succeeds shows no box.
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ArchiveToolsTest, ASplitOverTheSetItReadsLeavesACompleteSet)
{
    // The dialog lets the user write new volumes over the set that is open (after asking): the
    // engine reads the old set to the end before the new one takes its place.
    const std::string content = Incompressible(120000, 3);
    Write(L"big.bin", content);
    Make7zz(dir_, L"x.zip", "-mx0 -v50k", {"big.bin"});
    ASSERT_TRUE(OpenNow(dir_ / L"x.zip.001"));

    host_.splitMergeConfirms = true;
    host_.splitMergeAnswer.split = true;
    host_.splitMergeAnswer.targetPath = dir_ / L"x.zip";
    host_.splitMergeAnswer.volumeSize = 30000;
    host_.splitMergeAnswer.deleteSource = true;   // the result is the source: nothing is deleted
    host_.splitMergeAnswer.openResult = true;
    // A rise in Locks together with a lock count of zero marks an operation that started and
    // finished. WaitForOpen does not fit here because nothing new is opened.
    const int locksBefore = window_.Locks();
    tools_.OnSplitMerge();
    ASSERT_TRUE(PumpUntil([&] { return window_.Locks() > locksBefore && window_.LockCount() == 0; }, 60000));

    // 30000-byte volumes of a zip a little over 120000 bytes take more than four, so .004 must
    // exist.
    EXPECT_EQ(30000u, SizeOf(dir_ / L"x.zip.001"));
    EXPECT_TRUE(Exists(dir_ / L"x.zip.004"));
    EXPECT_EQ(0, Test7zz(dir_ / L"x.zip.001", ""));
    EXPECT_EQ(content, Extract7zz(dir_ / L"x.zip.001", "big.bin"));
    // Nothing is opened, because the result is the set that is already open.
    EXPECT_TRUE(host_.opened.empty());
}

// A split whose volumes would go where an older set of four volumes lies (the user agreed to
// replace it): data.zip is split at 100000 bytes into three.
class SplitOverAnOldSetTest : public ArchiveToolsTest {
protected:
    // 260000 bytes split at 70k (71680 bytes) gives the four old volumes, whose bytes are kept.
    // data.zip is then made anew from the 250000-byte file, which the 100000-byte split turns into
    // three volumes.
    SplitOverAnOldSetTest()
    {
        Write(L"old.bin", Incompressible(260000, 7));
        Make7zz(dir_, L"data.zip", "-mx0 -v70k", {"old.bin"});
        for (int number = 1; number <= 4; ++number) oldVolumes_.push_back(testsupport::ReadFileBytes(Volume(number)));
        Write(L"big.bin", content_);
        source_ = Make7zz(dir_, L"data.zip", "-mx0", {"big.bin"});
        host_.splitMergeConfirms = true;
        host_.splitMergeAnswer.split = true;
        host_.splitMergeAnswer.targetPath = source_;
        host_.splitMergeAnswer.volumeSize = 100000;
    }
    // Builds .00 plus the number, so it fits numbers below 10.
    std::wstring Volume(int number) const { return dir_ / (L"data.zip.00" + std::to_wstring(number)); }
    bool OldSetStands() const
    {
        for (int number = 1; number <= 4; ++number)
            if (testsupport::ReadFileBytes(Volume(number)) != oldVolumes_[number - 1]) return false;
        // The old set stands when its four volumes still hold their old bytes and no fifth volume
        // has appeared.
        return !Exists(Volume(5));
    }
    // Nothing of the split's own is left beside the volumes.
    bool NoStagingLeft() const
    {
        WIN32_FIND_DATAW data;
        // Any entry starting with ~rvsplit in the folder counts as staging left behind.
        HANDLE find = ::FindFirstFileW((dir_ / L"~rvsplit*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return true;
        ::FindClose(find);
        return false;
    }

    const std::string content_ = Incompressible(250000, 8);
    std::wstring source_;
    std::vector<std::string> oldVolumes_;
};

TEST_F(SplitOverAnOldSetTest, TheNewSetTakesThePlaceOfTheWholeOldOneOnceComplete)
{
    ASSERT_TRUE(OpenNow(source_));
    host_.splitMergeAnswer.openResult = true;
    tools_.OnSplitMerge();
    ASSERT_TRUE(WaitForOpen(L"data.zip.001"));

    EXPECT_EQ(100000u, SizeOf(Volume(1)));
    EXPECT_TRUE(Exists(Volume(3)));
    EXPECT_FALSE(Exists(Volume(4))) << "no volume of the old set is left to mix with the new one";
    EXPECT_EQ(0, Test7zz(Volume(1), ""));
    EXPECT_EQ(content_, Extract7zz(Volume(1), "big.bin"));
    EXPECT_TRUE(NoStagingLeft());
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(SplitOverAnOldSetTest, AStoppedSplitLeavesTheOldSetAsItWas)
{
    ASSERT_TRUE(OpenNow(source_));
    Gate gate;
    GateOpener opener(gate);
    boost::shared_ptr<HeldCallback> held;
    // The host wraps the operation's callback in a HeldCallback that waits on the gate at its
    // AtCompleted point, so the split can be cancelled while it is held.
    host_.wrap = [&](ArchiveOperation, boost::shared_ptr<IClientCallback> callback) {
        held = boost::make_shared<HeldCallback>(callback, HeldCallback::AtCompleted, 1, gate);
        return held;
    };
    boxes_.Answer(IDYES);   // yes, stop
    const int locksBefore = window_.Locks();
    tools_.OnSplitMerge();
    ASSERT_TRUE(PumpUntil([&] { return held && held->Reached(); }, 60000));
    HWND progress = wintest::ShownWindowWithChild(IDC_PROGRESS_BAR);
    ASSERT_TRUE(progress);
    ::SendMessageW(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    gate.Open();
    ASSERT_TRUE(PumpUntil([&] { return window_.Locks() > locksBefore && window_.LockCount() == 0; }, 60000));

    EXPECT_TRUE(OldSetStands());
    EXPECT_TRUE(NoStagingLeft());
    EXPECT_EQ(L"data.zip", OpenName());
    ASSERT_EQ(1u, boxes_.shown.size());   // the question whether to stop, no more
}

TEST_F(SplitOverAnOldSetTest, ASetThatCannotBeReplacedStaysAndTheUserHearsIt)
{
    ASSERT_TRUE(OpenNow(source_));
    // Another program holds a volume of the old set: it cannot be moved aside.
    handles::FileHandle holder(::CreateFileW(Volume(2).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder.Valid());
    host_.splitMergeAnswer.openResult = true;
    tools_.OnSplitMerge();
    ASSERT_TRUE(WaitForBox(IDS_VOLUMES_NOT_REPLACED));
    // Released only after the box has been seen, so the failure happened while the volume was
    // held.
    holder.Reset();

    EXPECT_TRUE(OldSetStands());
    EXPECT_TRUE(NoStagingLeft());
    EXPECT_TRUE(host_.opened.empty());
    ASSERT_EQ(1u, boxes_.shown.size());
    // The box names the first volume of the set.
    EXPECT_EQ((MessageFormat(IDS_VOLUMES_NOT_REPLACED) % Volume(1)).str(), boxes_.shown[0].text);
}

TEST_F(ArchiveToolsTest, AResultThatIsTheSourceInAnotherCaseIsNeitherDeletedNorOpened)
{
    Write(L"one.txt", "one");
    const std::wstring source = Make7zz(dir_, L"a.zip", "", {"one.txt"});
    ASSERT_TRUE(OpenNow(source));

    // Called directly with the source path in upper case. The paths compare without regard to
    // case, so the result is taken as the source itself.
    tools_.OnSplitMergeFinished(true, boost::algorithm::to_upper_copy(source), true, true);
    EXPECT_TRUE(Exists(source));
    EXPECT_EQ(L"a.zip", OpenName());
    EXPECT_TRUE(host_.opened.empty());
}

TEST_F(ArchiveToolsTest, AFailedSplitLeavesTheSourceOpen)
{
    Write(L"one.txt", "one");
    const std::wstring source = Make7zz(dir_, L"a.zip", "", {"one.txt"});
    ASSERT_TRUE(OpenNow(source));
    // A failed result deletes nothing and opens nothing.
    tools_.OnSplitMergeFinished(false, dir_ / L"b.zip.001", true, true);
    EXPECT_TRUE(Exists(source));
    EXPECT_EQ(L"a.zip", OpenName());
    EXPECT_TRUE(host_.opened.empty());
}

TEST_F(ArchiveToolsTest, AFormatTheEngineCannotWriteIsNamedAndNoDialogShown)
{
    Write(L"one.txt", "one");
    // An .xz archive is one the engine is expected to refuse to split.
    ASSERT_TRUE(OpenNow(Make7zz(dir_, L"one.xz", "-txz", {"one.txt"})));
    const std::wstring format = model_.GetArchive()->GetFormatName();
    ASSERT_FALSE(format.empty());

    tools_.OnSplitMerge();
    EXPECT_TRUE(host_.splitMergeAsked.empty());
    ASSERT_EQ(1u, boxes_.shown.size());
    // The box names the format as the open archive reports it.
    EXPECT_EQ((MessageFormat(IDS_TYPE_CANNOT_SPLIT) % format).str(), boxes_.shown[0].text);
    EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), boxes_.shown[0].caption);
}

TEST_F(ArchiveToolsTest, ACancelledDialogStartsNothing)
{
    Write(L"one.txt", "one");
    const std::wstring source = Make7zz(dir_, L"a.zip", "", {"one.txt"});
    ASSERT_TRUE(OpenNow(source));
    // splitMergeConfirms is left unset here, so the dialog is declined: locks and unlocks stay
    // equal and no volume is written.
    tools_.OnSplitMerge();
    EXPECT_EQ(1u, host_.splitMergeAsked.size());
    EXPECT_EQ(0, window_.Locks() - window_.Unlocks());
    EXPECT_FALSE(Exists(source + L".001"));

    model_.CloseArchive();
    tools_.OnSplitMerge();   // nothing open: not even the dialog
    EXPECT_EQ(1u, host_.splitMergeAsked.size());
}

// Encryption --------------------------------------------------------------------------------

struct EncryptCase {
    const wchar_t* archive;
    const char* switches;
    // Also the value that the password dialog is expected to be asked with.
    bool zip;
};

class EncryptTest : public ArchiveToolsTest, public ::testing::WithParamInterface<EncryptCase> {};

TEST_P(EncryptTest, EveryItemNeedsThePasswordAfterwardsWhateverTheAddMode)
{
    const EncryptCase& c = GetParam();
    Write(L"a.txt", "first file");
    Write(L"sub\\b.txt", "second file, in a folder");
    const std::wstring path = Make7zz(dir_, c.archive, c.switches, {"a.txt", "sub"});
    ASSERT_TRUE(OpenNow(path));
    // Only newer files replace their items in this mode: the encryption still replaces all.
    GetSettingManager()->GetArchiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(2));

    // The host answers the password dialog with this text.
    host_.passwordAnswer = L"secret";
    tools_.OnEncrypt();
    ASSERT_TRUE(WaitForBox(IDS_ARCHIVE_ENCRYPTED));
    // Reset to 0 once the encryption has finished.
    GetSettingManager()->GetArchiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(0));

    EXPECT_EQ((std::vector<bool>{c.zip}), host_.passwordAsked);
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ(LoadResourceString(IDS_ARCHIVE_ENCRYPTED), boxes_.shown[0].text);
    EXPECT_EQ(LoadResourceString(IDS_PROGRAM_NAME), boxes_.shown[0].caption);
    EXPECT_NE(0, Test7zz(path, ""));
    EXPECT_EQ(0, Test7zz(path, "secret"));
    EXPECT_EQ("second file, in a folder", Extract7zz(path, "sub/b.txt", "secret"));
    auto listing = testsupport::Run7zz("l -slt -psecret " + testsupport::ShellQuote(testsupport::UnixPath(path)));
    size_t encrypted = 0;
    // Counts each occurrence of the marker in the technical listing, searching on from one past
    // the last match. Two matches cover a.txt and sub/b.txt.
    for (size_t at = listing.output.find("Encrypted = +"); at != std::string::npos;
         at = listing.output.find("Encrypted = +", at + 1))
        ++encrypted;
    EXPECT_EQ(2u, encrypted) << listing.output;
    // The plain copies are gone.
    EXPECT_FALSE(temps_.lastUnique.empty());
    EXPECT_FALSE(Exists(temps_.lastUnique));
    // The password used is kept in the settings.
    EXPECT_EQ(L"secret", GetSettingManager()->GetArchiver().password.Get());
}

INSTANTIATE_TEST_SUITE_P(Formats, EncryptTest,
                         ::testing::Values(EncryptCase{L"plain.zip", "-tzip", true},
                                           EncryptCase{L"plain.7z", "-t7z", false}));

// A stop while the items are extracted for the encryption: nothing is written back, the
// archive stays exactly as it was, and the user hears that nothing was encrypted.
TEST_F(ArchiveToolsTest, AnEncryptionStoppedWhileExtractingLeavesTheArchiveAsItWas)
{
    for (const wchar_t* name : {L"1.txt", L"2.txt", L"3.txt", L"4.txt", L"5.txt"})
        Write(name, "content of " + testsupport::Utf8(name));
    const std::wstring path = Make7zz(dir_, L"five.zip", "", {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"});
    const std::string before = testsupport::ReadFileBytes(path);
    ASSERT_TRUE(OpenNow(path));

    // The stop is tried after the first and after the third extracted item, both times on the same
    // open archive.
    for (unsigned stopAt : {1u, 3u}) {
        SCOPED_TRACE(stopAt);
        boxes_.shown.clear();
        Gate gate;
        GateOpener opener(gate);
        boost::shared_ptr<HeldCallback> held;
        host_.wrap = [&](ArchiveOperation operation, boost::shared_ptr<IClientCallback> callback) {
            // Only the extract step is held; other operations keep their own callback.
            if (operation != OpExtract) return callback;
            held = boost::make_shared<HeldCallback>(callback, HeldCallback::AtItemDone, stopAt, gate);
            return boost::shared_ptr<IClientCallback>(held);
        };
        boxes_.Answer(IDYES);   // yes, stop
        // The password is given directly, so no dialog is asked.
        tools_.EncryptArchive(L"secret");
        ASSERT_TRUE(PumpUntil([&] { return held && held->Reached(); }, 60000));
        HWND progress = wintest::ShownWindowWithChild(IDC_PROGRESS_BAR);
        ASSERT_TRUE(progress);
        ::SendMessageW(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        gate.Open();
        ASSERT_TRUE(WaitForBox(IDS_NOTHING_ENCRYPTED));
        // Cleared so the next round, and the final check, run unheld.
        host_.wrap = nullptr;

        // Compared byte for byte with the copy read before the first round.
        EXPECT_EQ(before, testsupport::ReadFileBytes(path));
        for (const ShownBox& box : boxes_.shown) EXPECT_NE(LoadResourceString(IDS_ARCHIVE_ENCRYPTED), box.text);
        EXPECT_FALSE(Exists(temps_.lastUnique)) << "the plain copies are gone";
        EXPECT_EQ(L"five.zip", OpenName());
    }
    // After both stops, the archive still passes 7zz's test without a password.
    EXPECT_EQ(0, Test7zz(path, ""));
}

TEST_F(ArchiveToolsTest, AGivenPasswordAsksNothingAndACancelledDialogChangesNothing)
{
    Write(L"a.txt", "first file");
    const std::wstring path = Make7zz(dir_, L"plain.7z", "", {"a.txt"});
    ASSERT_TRUE(OpenNow(path));

    const int locksBefore = window_.Locks();
    tools_.OnEncrypt();   // the dialog is cancelled
    // The host was asked once, with false, as for a 7z archive.
    EXPECT_EQ((std::vector<bool>{false}), host_.passwordAsked);
    // lastUnique stays empty, so no temporary copy was made.
    EXPECT_TRUE(temps_.lastUnique.empty());
    EXPECT_EQ(locksBefore, window_.Locks());

    // A given password skips the dialog, so the count of questions stays at one.
    tools_.EncryptArchive(L"given");
    ASSERT_TRUE(WaitForBox(IDS_ARCHIVE_ENCRYPTED));
    EXPECT_EQ(1u, host_.passwordAsked.size());
    EXPECT_NE(0, Test7zz(path, ""));
    EXPECT_EQ("first file", Extract7zz(path, "a.txt", "given"));
}

// Write-back through command 60 -----------------------------------------------------------------

TEST_F(ArchiveToolsTest, AChangedViewedFileGoesBackThroughTheCommand)
{
    Write(L"note.txt", "old text");
    const std::wstring path = Make7zz(dir_, L"notes.zip", "", {"note.txt"});
    ASSERT_TRUE(OpenNow(path));
    const std::wstring viewed = dir_ / L"temps\\view\\note.txt";
    ASSERT_TRUE(testsupport::WriteFileBytes(viewed, "old text"));
    // The viewed copy is registered while it still holds the old text, and only then changed.
    writeBack_.RegisterFile(viewed, L"note.txt", L"");
    ASSERT_TRUE(testsupport::WriteFileBytes(viewed, "new text, changed in the viewer"));

    // The application's handler: command 60 with a completion, waited for.
    TempsHandler handler([](const FilePairList& files, const std::wstring& password) {
        return WaitForCompletion([&](const boost::function<void(bool)>& completion) {
            RunParamCommand(Commands(), ECommand::UpdateFromTemps, UpdateArchiveParam(files, password, completion));
        });
    });
    boxes_.Answer(IDYES);
    // IDYES answers the question, and the question's text must name the viewed file.
    EXPECT_EQ(ITempsManagerHandler::WriteBack, handler.AskUpdate(viewed));
    EXPECT_NE(std::wstring::npos, boxes_.shown.at(0).text.find(viewed));
    // The handler waits for the completion, so the lock count is already back at zero when it
    // returns.
    EXPECT_TRUE(handler.UpdateArchive(viewed, L"note.txt", L""));
    EXPECT_EQ(0, window_.LockCount());
    EXPECT_EQ("new text, changed in the viewer", Extract7zz(path, "note.txt"));

    // A file of an archive that is no longer the open one stays where it is.
    Write(L"other.txt", "other");
    ASSERT_TRUE(OpenNow(Make7zz(dir_, L"other.zip", "", {"other.txt"})));
    // With other.zip open, the update is refused and no lock is left held.
    EXPECT_FALSE(handler.UpdateArchive(viewed, L"note.txt", L""));
    EXPECT_EQ(0, window_.Locks() - window_.Unlocks());
    // note.txt was not written into other.zip.
    EXPECT_NE("new text, changed in the viewer", Extract7zz(dir_ / L"other.zip", "note.txt"));
}

TEST_F(ArchiveToolsTest, CommandSixtyWithoutFilesOrArchiveHearsFalseAtOnce)
{
    std::vector<bool> heard;
    // With no archive open and no files, the completion hears false at once.
    tools_.UpdateFromTemps(UpdateArchiveParam(FilePairList(), L"", [&](bool ok) { heard.push_back(ok); }));
    Write(L"one.txt", "one");
    ASSERT_TRUE(OpenNow(Make7zz(dir_, L"a.zip", "", {"one.txt"})));
    const int locksBefore = window_.Locks();
    // An open archive with no files also gives false and takes no lock.
    tools_.UpdateFromTemps(UpdateArchiveParam(FilePairList(), L"", [&](bool ok) { heard.push_back(ok); }));
    EXPECT_EQ((std::vector<bool>{false, false}), heard);
    EXPECT_EQ(locksBefore, window_.Locks());
}

// Item query --------------------------------------------------------------------------------

TEST_F(ArchiveToolsTest, TheItemQueryGivesEveryFileOnceFromTheWorkerThread)
{
    Write(L"a.txt", "a");
    Write(L"sub\\b.txt", "b");
    Write(L"sub\\deep\\c.txt", "c");
    const std::wstring path = Make7zz(dir_, L"tree.zip", "", {"a.txt", "sub"});

    std::set<boost::shared_ptr<ArchiveItem>> items;
    std::atomic<bool> done{false};
    // GetItems is called from a worker while this thread pumps. The join comes before the checks,
    // so the worker has ended before the set is read.
    std::thread worker([&] {
        tools_.GetItems(ItemsGetterParam(&items, path, L""));
        done = true;
    });
    const bool finished = PumpUntil([&] { return done.load(); }, 60000);
    worker.join();
    ASSERT_TRUE(finished);

    std::set<std::wstring> names;
    for (const auto& item : items) {
        ASSERT_TRUE(item);
        // Only files come back, under their bare names. The folders sub and sub/deep are not in
        // the set.
        EXPECT_FALSE(item->IsFolder());
        names.insert(item->GetName());
    }
    EXPECT_EQ((std::set<std::wstring>{L"a.txt", L"b.txt", L"c.txt"}), names);
    // Three items for three names shows that no file came twice.
    EXPECT_EQ(3u, items.size());
    EXPECT_EQ(L"tree.zip", OpenName());
}

TEST_F(ArchiveToolsTest, TheItemQueryOfAFileThatIsNoArchiveLeavesTheSetAlone)
{
    Write(L"one.txt", "one");
    ASSERT_TRUE(OpenNow(Make7zz(dir_, L"a.zip", "", {"one.txt"})));
    std::string text;
    for (int line = 0; line < 200; ++line) text += "plain text, not an archive!\r\n";
    Write(L"plain.zip", text);

    // The set starts with one null entry and must come out unchanged, so a refused file adds
    // nothing and removes nothing.
    std::set<boost::shared_ptr<ArchiveItem>> items{boost::shared_ptr<ArchiveItem>()};
    tools_.GetItems(ItemsGetterParam(&items, dir_ / L"plain.zip", L""));
    // Whatever is open afterwards (the refused file is not), its items are not the ones asked
    // for.
    EXPECT_NE(L"plain.zip", OpenName());
    ASSERT_EQ(1u, items.size());
    EXPECT_FALSE(*items.begin());
}

// Shortcut ----------------------------------------------------------------------------------

TEST_F(ArchiveToolsTest, TheShortcutIsNamedWithoutTheLastExtensionAndTheBoxNamesTheArchive)
{
    // COM is needed for the shortcut. It is uninitialised only if this call succeeded, as each
    // successful CoInitializeEx needs one CoUninitialize.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Write(L"one.txt", "one");
    Make7zz(dir_, L"archive.tar", "-ttar", {"one.txt"});
    const std::wstring path = Make7zz(dir_, L"archive.tar.gz", "-tgzip", {"archive.tar"});
    ASSERT_TRUE(OpenNow(path));

    wchar_t desktop[MAX_PATH] = {};
    ASSERT_TRUE(SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, desktop)));
    // Only the last extension is dropped: archive.tar.gz gives archive.tar.lnk.
    const std::wstring link = std::wstring(desktop) + L"\\archive.tar.lnk";
    ::DeleteFileW(link.c_str());

    tools_.OnCreateShortcut();
    EXPECT_TRUE(Exists(link));
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ((MessageFormat(IDS_SHORTCUT_PLACED) % std::wstring(L"archive.tar.gz")).str(), boxes_.shown[0].text);
    ::DeleteFileW(link.c_str());
    if (SUCCEEDED(com)) ::CoUninitialize();
}

} // namespace
