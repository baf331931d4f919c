/*
 * Tests how ArchiveSession opens and closes archives, synchronously and asynchronously, from a
 * path, the open dialog or a recent entry. Each test builds the real session over an ArchiveModel,
 * a fake main window, recording temporary files and a fake host. The host makes the real operation
 * callback and can wrap it so that its start throws. Temporary-file calls and clipboard clearing
 * go into one event list, each tagged with the archive the model held at that moment, so a test
 * can check their order. Asynchronous opens are awaited by pumping messages until the completion
 * log fills and the window is unlocked.
 */
#include "application/ArchiveSession.h"
#include "application/OperationLauncher.h"
#include "foundation/ResourceStrings.h"
#include "Handles.h"
#include "model/ArchiveModel.h"
#include "model/ForwardingCallback.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/RecentArchives.h"
#include "temps/ITempsManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace progresstest;
using testsupport::ShellQuote;
using testsupport::TempDir;
using testsupport::UnixPath;

// Records what is asked of the temporary files, with whether the model had an archive then.
class RecordingTemps : public ITempsManager {
public:
    // Keeps a reference to the model so each event can be tagged with the archive open at that
    // moment; the fixture declares model_ before temps_, so the model is built first and outlives
    // this object.
    explicit RecordingTemps(ArchiveModel& model) : model_(model) {}
    // The path queries give empty strings and GetTempFileName hands back the name it got, so no
    // test depends on real temporary locations.
    std::wstring GetRunTempFolder() override { return std::wstring(); }
    std::wstring GetTempFolder() override { return std::wstring(); }
    std::wstring GetUniqueTempPath() override { return std::wstring(); }
    std::wstring GetTempFileName(const std::wstring& name) override { return name; }
    void SetHandler(ITempsManagerHandler*) override {}
    // Only these three calls are noted; with the host's clipboard clearing they make every event
    // string the tests compare against.
    void OpenTempFolder() override { Note(L"open folder"); }
    void CloseTempFolder() override { Note(L"close folder"); }
    void RegisterFile(const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void UnregisterFile(const std::wstring&) override {}
    void CheckModifiedFiles() override {}
    void CheckAllModifiedFiles() override { Note(L"offer changes"); }

    // Each event with the file name of the archive that was open then ("-" for none).
    std::vector<std::wstring> events;

private:
    void Note(const std::wstring& what)
    {
        boost::shared_ptr<Archive> archive = model_.GetArchive();
        events.push_back(what + L" @" + (archive ? archive->GetFileName() : L"-"));
    }
    ArchiveModel& model_;
};

// Keeps added paths and removed ids in call order and answers GetPath from the paths map.
class RecordingRecents : public IRecentArchives {
public:
    void Add(const std::wstring& path) override { added.push_back(path); }
    void Remove(unsigned id) override { removed.push_back(id); }
    // The count check comes first so that asking for an unknown id gives an empty string without
    // inserting an entry through operator[].
    std::wstring GetPath(unsigned id) override { return paths.count(id) ? paths[id] : std::wstring(); }
    std::vector<std::wstring> added;
    std::vector<unsigned> removed;
    std::map<unsigned, std::wstring> paths;
};

// Passes every call on to the operation's callback, except the start of the open, which fails.
class FailingAtStart : public ForwardingCallback {
public:
    using ForwardingCallback::ForwardingCallback;
    // Throwing from Start makes the open fail inside the operation's own callback, which lets a
    // test check that the main window is still given back.
    ECallbackResult Start() override { throw std::runtime_error("the open cannot start"); }
};

// Stands in for the application around the session: it builds the real operation callback for the
// fake window and model, records each ended open, answers the open dialog from dialogAnswer and
// writes clipboard clearing into the temporary files' event list.
class FakeHost : public IArchiveSessionHost {
public:
    FakeHost(FakeMainWindow& window, ArchiveModel& model, RecordingTemps& temps)
        : window_(window), model_(model), temps_(temps)
    {
    }
    HWND GetOwnerWindow() override { return window_.GetMainWindow(); }
    boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                               const OperationCompletion& completion) override
    {
        boost::shared_ptr<IClientCallback> callback =
            ::CreateOperationCallback(&window_, &model_, operation, completion, {});
        // When failAtStart is set, the real callback is wrapped so that only Start throws and
        // every other call still reaches it.
        if (failAtStart) return boost::make_shared<FailingAtStart>(callback);
        return callback;
    }
    void OnOpenEnded(const std::wstring& path, bool opened) override { openEnds.emplace_back(path, opened); }
    void ClearOwnClipboard() override
    {
        boost::shared_ptr<Archive> archive = model_.GetArchive();
        temps_.events.push_back(std::wstring(L"clear clipboard @") + (archive ? archive->GetFileName() : L"-"));
    }
    boost::shared_ptr<IRecentArchives> GetRecentArchives() override { return recents; }
    // Counts each dialog; an empty dialogAnswer stands for cancelling and leaves path untouched.
    bool AskArchiveToOpen(std::wstring& path) override
    {
        ++dialogs;
        if (dialogAnswer.empty()) return false;
        path = dialogAnswer;
        return true;
    }

    boost::shared_ptr<RecordingRecents> recents = boost::make_shared<RecordingRecents>();
    std::wstring dialogAnswer;
    int dialogs = 0;
    bool failAtStart = false;
    // One (path, opened) pair for each ended open, in order.
    std::vector<std::pair<std::wstring, bool>> openEnds;

private:
    FakeMainWindow& window_;
    ArchiveModel& model_;
    RecordingTemps& temps_;
};

// Text that no format of the engine takes for an archive.
std::string PlainText()
{
    std::string text;
    for (int line = 0; line < 200; ++line) text += "plain text, not an archive!\r\n";
    return text;
}

class ArchiveSessionTest : public ::testing::Test {
protected:
    // Settings are reset first so that operation options changed by an earlier test do not carry
    // over; then one.7z and two.zip are made anew in this test's own folder.
    ArchiveSessionTest()
    {
        ResetOperationSettings();
        MakeArchive(L"one.7z", "one.txt");
        MakeArchive(L"two.zip", "two.txt");
    }

    // An archive made by the independent producer, holding one file of that name.
    std::wstring MakeArchive(const std::wstring& name, const std::string& content, const std::string& switches = "")
    {
        // The producer takes Unix-style paths, so both the content file and the archive path are
        // converted and quoted for its command line.
        const std::string file = UnixPath(dir_.Path()) + "/" + content;
        testsupport::WriteFileBytes(dir_ / testsupport::Wide(content), "content of " + content);
        auto result = testsupport::Run7zz("a " + switches + " " + ShellQuote(UnixPath(dir_ / name)) + " " +
                                          ShellQuote(file));
        // A non-zero exit is only an EXPECT, so the test goes on; the archive's full path is
        // returned either way.
        EXPECT_EQ(0, result.exitCode) << result.output;
        return dir_ / name;
    }

    // Each open reports its completion into log_, whose calls list keeps every completion's
    // success flag in order; async decides whether OpenArchive may return before the work ends.
    bool Open(const std::wstring& path, bool async)
    {
        return session_.OpenArchive(OpenArchiveParam(path, log_.Function(), async));
    }
    // Waits for the open operation's end.
    bool WaitForCompletion(size_t count = 1)
    {
        // Both conditions are needed, because a logged completion alone does not show that the
        // window has been unlocked.
        return PumpUntil([&] { return log_.calls.size() >= count && window_.LockCount() == 0; });
    }
    std::wstring OpenName()
    {
        boost::shared_ptr<Archive> archive = model_.GetArchive();
        return archive ? archive->GetFileName() : L"-";
    }
    std::wstring Text(int id) { return LoadResourceString(id); }

    // Members are built in declaration order: host_ and session_ take references to window_,
    // model_ and temps_, so these must come first.
    TempDir dir_;
    FakeMainWindow window_;
    ScriptedBoxes boxes_;
    ArchiveModel model_;
    RecordingTemps temps_{model_};
    FakeHost host_{window_, model_, temps_};
    ArchiveSession session_{model_, temps_, host_, window_};
    CompletionLog log_;
};

// A successful asynchronous open gives one true completion, one recent entry, a temporary folder
// opened after the model holds one.7z, balanced locks, no message box and one ended-open record.
TEST_F(ArchiveSessionTest, AnAsynchronousOpenEndsWithAFreshTempFolderAndARecentEntry)
{
    const std::wstring path = dir_ / L"one.7z";
    EXPECT_TRUE(Open(path, true));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ((std::vector<bool>{true}), log_.calls);
    EXPECT_EQ(L"one.7z", OpenName());
    EXPECT_EQ((std::vector<std::wstring>{path}), host_.recents->added);
    EXPECT_EQ((std::vector<std::wstring>{L"open folder @one.7z"}), temps_.events);
    EXPECT_EQ(0, window_.LockCount());
    EXPECT_EQ(window_.Locks(), window_.Unlocks());
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_EQ((std::vector<std::pair<std::wstring, bool>>{{path, true}}), host_.openEnds);
}

TEST_F(ArchiveSessionTest, AnOpenThatThrowsGivesTheMainWindowBack)
{
    // The open runs on a worker while this thread keeps pumping messages until the worker sets
    // done.
    host_.failAtStart = true;
    std::atomic<bool> done{false};
    bool threw = false;
    std::thread worker([&] {
        try {
            Open(dir_ / L"one.7z", false);
        } catch (const std::exception&) {
            threw = true;
        }
        done = true;
    });
    const bool finished = PumpUntil([&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(threw);
    // Locks and unlocks must balance with no stray unlock: the throw must neither leave the window
    // locked nor unlock it twice.
    EXPECT_EQ(0, window_.LockCount());
    EXPECT_EQ(window_.Locks(), window_.Unlocks());
    EXPECT_EQ(0, window_.UnmatchedUnlocks());

    // The next open locks and gives the window back as usual.
    host_.failAtStart = false;
    // A later open with the real callback still locks and unlocks normally.
    EXPECT_TRUE(Open(dir_ / L"two.zip", true));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ(L"two.zip", OpenName());
}

// On the GUI thread a synchronous open has ended when it returns, so the model and the log are
// checked without pumping.
TEST_F(ArchiveSessionTest, ASynchronousOpenOnTheGuiThreadHasEndedWhenItReturns)
{
    EXPECT_TRUE(Open(dir_ / L"two.zip", false));
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    ASSERT_TRUE(archive);
    // The archive was made from one file, so its root folder has exactly one child.
    EXPECT_EQ(1u, archive->GetRootFolder()->GetChildren().size());
    EXPECT_EQ((std::vector<bool>{true}), log_.calls);
    EXPECT_EQ(0, window_.LockCount());
    EXPECT_EQ((std::vector<std::wstring>{dir_ / L"two.zip"}), host_.recents->added);

    const std::wstring damaged = dir_ / L"damaged.zip";
    ASSERT_TRUE(testsupport::WriteFileBytes(damaged, PlainText()));
    // A file the engine refuses also ends synchronously, adding false to the log.
    EXPECT_FALSE(Open(damaged, false));
    EXPECT_EQ((std::vector<bool>{true, false}), log_.calls);
    EXPECT_EQ(0, window_.LockCount());
}

TEST_F(ArchiveSessionTest, ASynchronousOpenFromAnotherThreadEndsBeforeItReturns)
{
    ASSERT_TRUE(Open(dir_ / L"one.7z", true));
    ASSERT_TRUE(WaitForCompletion());
    std::atomic<bool> done{false};
    bool opened = false;
    std::thread worker([&] {
        opened = Open(dir_ / L"two.zip", false);
        done = true;
    });
    const bool finished = PumpUntil([&] { return done.load(); });
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(opened);
    EXPECT_EQ(L"two.zip", OpenName());
    // The worker's return does not prove the completion was logged; waiting for two entries does.
    ASSERT_TRUE(WaitForCompletion(2));
    EXPECT_EQ((std::vector<bool>{true, true}), log_.calls);
    // The end of the open may reach the GUI thread before the worker's model has taken the new
    // archive: only the order of the steps is certain.
    ASSERT_EQ(4u, temps_.events.size());
    EXPECT_EQ((std::vector<std::wstring>{L"open folder @one.7z", L"offer changes @one.7z", L"clear clipboard @one.7z"}),
              std::vector<std::wstring>(temps_.events.begin(), temps_.events.begin() + 3));
    EXPECT_EQ(0u, temps_.events[3].find(L"open folder @"));
    // Each successful open adds its path to the recent list, in the order of the opens.
    EXPECT_EQ((std::vector<std::wstring>{dir_ / L"one.7z", dir_ / L"two.zip"}), host_.recents->added);
}

TEST_F(ArchiveSessionTest, OpeningAnotherArchiveFirstSettlesTheChangedFilesOfTheOpenOne)
{
    ASSERT_TRUE(Open(dir_ / L"one.7z", true));
    ASSERT_TRUE(WaitForCompletion());
    // Clearing the first open's events leaves only what the second open does: the old archive is
    // settled while still open, then the new temporary folder is opened.
    temps_.events.clear();
    ASSERT_TRUE(Open(dir_ / L"two.zip", true));
    ASSERT_TRUE(WaitForCompletion(2));
    EXPECT_EQ((std::vector<std::wstring>{L"offer changes @one.7z", L"clear clipboard @one.7z",
                                         L"open folder @two.zip"}),
              temps_.events);
}

TEST_F(ArchiveSessionTest, AMissingFileIsReportedAndClosesTheOpenArchive)
{
    ASSERT_TRUE(Open(dir_ / L"one.7z", true));
    ASSERT_TRUE(WaitForCompletion());
    temps_.events.clear();
    log_.calls.clear();

    // A path that does not exist fails before any asynchronous work, so false is returned and
    // logged at once even though async was asked for.
    EXPECT_FALSE(Open(dir_ / L"gone.7z", true));
    EXPECT_EQ((std::vector<bool>{false}), log_.calls);   // at once
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ(Text(IDS_ARCHIVE_NOT_FOUND), boxes_.shown[0].text);
    EXPECT_EQ(Text(IDS_OPEN_FAILED_CAPTION), boxes_.shown[0].caption);
    EXPECT_TRUE(boxes_.shown[0].style & MB_ICONERROR);
    EXPECT_EQ(L"-", OpenName());
    // The old archive is settled before it is dropped, and its temporary folder is closed only
    // once the model holds no archive.
    EXPECT_EQ((std::vector<std::wstring>{L"offer changes @one.7z", L"clear clipboard @one.7z", L"close folder @-"}),
              temps_.events);
    EXPECT_EQ(0, window_.LockCount());
    ASSERT_FALSE(host_.openEnds.empty());
    EXPECT_EQ(std::make_pair(dir_ / L"gone.7z", false), host_.openEnds.back());
}

TEST_F(ArchiveSessionTest, AFileInUseIsReportedAndTheOpenArchiveStays)
{
    ASSERT_TRUE(Open(dir_ / L"one.7z", true));
    ASSERT_TRUE(WaitForCompletion());
    const std::wstring locked = dir_ / L"two.zip";
    // Share mode 0 keeps any other open out of the file until holder is destroyed, which the
    // session reports as a file in use.
    handles::FileHandle holder(::CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder.Valid());
    EXPECT_FALSE(Open(locked, true));
    ASSERT_EQ(1u, boxes_.shown.size());
    EXPECT_EQ(Text(IDS_ARCHIVE_IN_USE), boxes_.shown[0].text);
    EXPECT_EQ(Text(IDS_ARCHIVE_IN_USE_CAPTION), boxes_.shown[0].caption);
    // Unlike a missing file, a file in use leaves the open archive in place.
    EXPECT_EQ(L"one.7z", OpenName());
    EXPECT_EQ((std::vector<bool>{true, false}), log_.calls);
}

TEST_F(ArchiveSessionTest, AFileTheEngineRefusesEndsTheOpenAsFailedWithoutARecentEntry)
{
    const std::wstring damaged = dir_ / L"damaged.7z";
    ASSERT_TRUE(testsupport::WriteFileBytes(damaged, PlainText()));
    // The return value is not checked; only the logged completion matters here.
    Open(damaged, true);
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ((std::vector<bool>{false}), log_.calls);
    EXPECT_TRUE(host_.recents->added.empty());
    EXPECT_EQ(L"-", OpenName());
    ASSERT_FALSE(temps_.events.empty());
    // The failed open closes the temporary folder after the model has been left with no archive.
    EXPECT_EQ(L"close folder @-", temps_.events.back());
    EXPECT_EQ(0, window_.LockCount());
}

TEST_F(ArchiveSessionTest, AFileTheEngineRefusesLeavesTheOpenArchiveWithItsTemporaryFiles)
{
    ASSERT_TRUE(Open(dir_ / L"one.7z", true));
    ASSERT_TRUE(WaitForCompletion());
    temps_.events.clear();
    const std::wstring damaged = dir_ / L"damaged.7z";
    ASSERT_TRUE(testsupport::WriteFileBytes(damaged, PlainText()));
    Open(damaged, true);
    ASSERT_TRUE(WaitForCompletion(2));
    EXPECT_EQ((std::vector<bool>{true, false}), log_.calls);
    // The refused file does not replace one.7z: its changed files are settled and the clipboard is
    // cleared, but no temporary folder is closed or opened.
    EXPECT_EQ(L"one.7z", OpenName());
    EXPECT_EQ((std::vector<std::wstring>{L"offer changes @one.7z", L"clear clipboard @one.7z"}), temps_.events)
        << "the open archive's temporary folder is kept";
    EXPECT_EQ(0, window_.LockCount());
}

TEST_F(ArchiveSessionTest, WithoutAPathTheOpenDialogAsksAndCancellingChangesNothing)
{
    // An empty path makes the session ask the host; with an empty dialogAnswer the dialog counts
    // as cancelled, false is logged and nothing else happens.
    EXPECT_FALSE(Open(std::wstring(), true));
    EXPECT_EQ(1, host_.dialogs);
    EXPECT_EQ((std::vector<bool>{false}), log_.calls);
    EXPECT_TRUE(boxes_.shown.empty());
    EXPECT_TRUE(temps_.events.empty());

    host_.dialogAnswer = dir_ / L"two.zip";
    // Now the dialog gives two.zip, which opens like a given path; two completions are awaited
    // because the cancelled open was logged too.
    EXPECT_TRUE(Open(std::wstring(), true));
    ASSERT_TRUE(WaitForCompletion(2));
    EXPECT_EQ(L"two.zip", OpenName());
}

TEST_F(ArchiveSessionTest, AnyVolumeOfASetOpensTheFirstVolume)
{
    // Volumes of 1 KiB from incompressible content.
    std::string noise;
    // Each step multiplies and adds modulo 2^32 and keeps the top byte; 6000 such bytes stored
    // without compression in 1 KiB volumes need at least six volumes, so set.7z.003 exists.
    for (unsigned i = 0, x = 12345; i < 6000; ++i) noise += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"noise.bin", noise));
    auto result = testsupport::Run7zz("a -mx0 -v1k " + ShellQuote(UnixPath(dir_ / L"set.7z")) + " " +
                                      ShellQuote(UnixPath(dir_ / L"noise.bin")));
    ASSERT_EQ(0, result.exitCode) << result.output;
    ASSERT_TRUE(Open(dir_ / L"set.7z.003", true));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ((std::vector<bool>{true}), log_.calls);
    // The recent entry records the first volume, not the one that was asked for.
    EXPECT_EQ((std::vector<std::wstring>{dir_ / L"set.7z.001"}), host_.recents->added);
}

TEST_F(ArchiveSessionTest, ARecentEntryThatCannotBeOpenedIsRemoved)
{
    // The entry kFirstRecentCommand + 2 names a file that does not exist, while the entry after it
    // names a real archive.
    host_.recents->paths[kFirstRecentCommand + 2] = dir_ / L"gone.zip";
    host_.recents->paths[kFirstRecentCommand + 3] = dir_ / L"one.7z";
    // Opening the missing entry fails, shows one message box and removes that id from the recent
    // list.
    session_.OpenArchiveFromRecent(kFirstRecentCommand + 2);
    EXPECT_EQ((std::vector<unsigned>{kFirstRecentCommand + 2}), host_.recents->removed);
    EXPECT_EQ(1u, boxes_.shown.size());

    session_.OpenArchiveFromRecent(kFirstRecentCommand + 3);
    // No completion log is given to an open from a recent entry, so the wait is on the recent
    // addition and the unlocked window.
    ASSERT_TRUE(PumpUntil([&] { return !host_.recents->added.empty() && window_.LockCount() == 0; }));
    // The entry that opened is not removed.
    EXPECT_EQ((std::vector<unsigned>{kFirstRecentCommand + 2}), host_.recents->removed);
    EXPECT_EQ(L"one.7z", OpenName());
}

TEST_F(ArchiveSessionTest, ClosingSettlesChangedFilesFirstAndCanGiveTheFileItsTimesBack)
{
    const std::wstring path = dir_ / L"one.7z";
    ASSERT_TRUE(Open(path, true));
    ASSERT_TRUE(WaitForCompletion());
    temps_.events.clear();

    // Three distinct times, each passed as its low and high halves; only the write time is then
    // read back from the file.
    const FILETIME creation{0x11111111, 0x01C00000};
    const FILETIME access{0x22222222, 0x01C10000};
    const FILETIME write{0x33333333, 0x01C20000};
    // Closing settles changed files and clears the clipboard while one.7z is still the model's
    // archive, then closes the temporary folder and sets the given times on the file at path.
    session_.CloseArchiveWithTimes(CloseArchiveParam(creation.dwLowDateTime, creation.dwHighDateTime,
                                                     access.dwLowDateTime, access.dwHighDateTime,
                                                     write.dwLowDateTime, write.dwHighDateTime, path));
    EXPECT_EQ(L"-", OpenName());
    EXPECT_EQ((std::vector<std::wstring>{L"offer changes @one.7z", L"clear clipboard @one.7z", L"close folder @-"}),
              temps_.events);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(write.dwHighDateTime, data.ftLastWriteTime.dwHighDateTime);
    EXPECT_EQ(write.dwLowDateTime, data.ftLastWriteTime.dwLowDateTime);

    // A file that is gone: the archive is closed, no file is made and nothing is said.
    session_.CloseArchiveWithTimes(CloseArchiveParam(0, 0, 0, 0, 0, 0, dir_ / L"gone.7z"));
    EXPECT_TRUE(boxes_.shown.empty());
    // INVALID_FILE_ATTRIBUTES shows that the close did not create the missing file.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((dir_ / L"gone.7z").c_str()));
}

TEST_F(ArchiveSessionTest, AnOperationIsAllowedOnAnOpenArchiveWhoseFileCanBeOpened)
{
    // A null archive is refused, and no message box is shown for it, as the check after the open
    // confirms.
    EXPECT_FALSE(session_.CheckArchiveOperationAllowed(boost::shared_ptr<Archive>(), OpAdd));
    // A synchronous open on the GUI thread has already ended, so the wait below returns at once.
    ASSERT_TRUE(Open(dir_ / L"one.7z", false));
    ASSERT_TRUE(WaitForCompletion());
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    EXPECT_TRUE(session_.CheckArchiveOperationAllowed(archive, OpAdd));
    EXPECT_TRUE(boxes_.shown.empty());

}

} // namespace
