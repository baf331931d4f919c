// The archive model: the one open archive, observers, shortcuts, formats by extension and
// the open-archive pointer replaced on a worker while the GUI thread reads it.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include <objbase.h>

#include "foundation/ProcessWindow.h"
#include "model/ArchiveModel.h"
#include "ModelTestSupport.h"
#include "PathUtils.h"
#include "RecordingCallback.h"
#include "TestSupport.h"

using namespace modeltest;
using namespace testsupport;

namespace {

// Counts Update calls without a lock; the tests read the count on the thread that pumps the
// messages.
class CountingObserver : public IObserver {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

class Model : public ::testing::Test {
protected:
    // Runs once for the suite. It builds a temporary tree holding src\a.txt, src\b\c.txt and
    // plain.txt, a 200-line text file the engine refuses to open. From that tree, 7zz makes
    // first.zip with both source files and second.7z with a.txt alone.
    static void SetUpTestSuite()
    {
        UseEngineBesideTests();
        ProcessWindow::Instance();
        dir_ = new TempDir();
        ASSERT_TRUE(WriteFileBytes(*dir_ / L"src\\a.txt", "alpha"));
        ASSERT_TRUE(WriteFileBytes(*dir_ / L"src\\b\\c.txt", "gamma"));
        std::string text;
        for (int line = 0; line < 200; ++line) text += "plain text, not an archive!\r\n";
        ASSERT_TRUE(WriteFileBytes(*dir_ / L"plain.txt", text));
        // first.zip holds two files, which is why the tests expect GetFilesCount to be 2;
        // second.7z holds one.
        RunResult result = Run7zz("a -tzip first.zip src", UnixPath(dir_->Path()));
        ASSERT_EQ(0, result.exitCode) << result.output;
        result = Run7zz("a -t7z second.7z src/a.txt", UnixPath(dir_->Path()));
        ASSERT_EQ(0, result.exitCode) << result.output;
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override
    {
        observer_ = boost::make_shared<CountingObserver>();
        EXPECT_TRUE(model_.AddObserver(observer_));
        // Adding the same observer a second time is refused.
        EXPECT_FALSE(model_.AddObserver(observer_));
    }

    // Lets queued updates run until the expected number has arrived, and a little longer so
    // that a surplus would show; returns how many arrived.
    int Updates(int atLeast)
    {
        // The first pump waits up to 5 s for the expected count. The second always runs its full
        // 100 ms, since its condition never holds, so a surplus update arrives before the count is
        // read.
        PumpUntil([&] { return observer_->updates >= atLeast; }, 5000);
        PumpUntil([] { return false; }, 100);
        return observer_->updates;
    }

    static TempDir* dir_;
    ArchiveModel model_;
    boost::shared_ptr<CountingObserver> observer_;
};

TempDir* Model::dir_ = nullptr;

TEST_F(Model, SynchronousOpenLoadsTheTreeAndNotifiesOnce)
{
    EXPECT_FALSE(model_.GetArchive());
    auto archive = model_.OpenArchive(*dir_ / L"first.zip", boost::make_shared<RecordingCallback>(), false);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive, model_.GetArchive());
    // Updates are queued rather than sent, so none has arrived before the messages are pumped.
    EXPECT_EQ(0, observer_->updates);   // never inside the call
    EXPECT_EQ(1, Updates(1));
    EXPECT_EQ(2u, archive->GetFilesCount(nullptr));

    // Refused: the previous archive stays open and nobody is told.
    auto refused = model_.OpenArchive(*dir_ / L"plain.txt", boost::make_shared<RecordingCallback>(), false);
    EXPECT_FALSE(refused);
    EXPECT_EQ(archive, model_.GetArchive());
    auto missing = model_.OpenArchive(*dir_ / L"missing.zip", boost::make_shared<RecordingCallback>(), false);
    EXPECT_FALSE(missing);
    // Still one: neither the refused open nor the missing file queued an update.
    EXPECT_EQ(1, Updates(1));
}

// Stands in for the open's logic: notes what the model shows when the open's end is told.
class EndWitness : public RecordingCallback {
public:
    explicit EndWitness(ArchiveModel& model) : model_(model) {}
    // Records the model's archive, its file count and the thread at the moment the end is told.
    // The lock is needed because Finish may run on a worker while the test thread reads.
    ECallbackResult Finish(bool success) override
    {
        {
            std::lock_guard<std::mutex> lock(seenMutex_);
            seen_ = model_.GetArchive();
            thread_ = ::GetCurrentThreadId();
            seenFiles_ = seen_ ? seen_->GetFilesCount(nullptr) : 0;
        }
        return RecordingCallback::Finish(success);
    }
    boost::shared_ptr<Archive> Seen()
    {
        std::lock_guard<std::mutex> lock(seenMutex_);
        return seen_;
    }
    DWORD Thread()
    {
        std::lock_guard<std::mutex> lock(seenMutex_);
        return thread_;
    }
    uint32_t SeenFiles()
    {
        std::lock_guard<std::mutex> lock(seenMutex_);
        return seenFiles_;
    }

private:
    ArchiveModel& model_;
    std::mutex seenMutex_;
    boost::shared_ptr<Archive> seen_;
    uint32_t seenFiles_ = 0;
    DWORD thread_ = 0;
};

// Notes the open archive each time it is told.
class ArchiveSeeingObserver : public IObserver {
public:
    explicit ArchiveSeeingObserver(ArchiveModel& model) : model_(model) {}
    // Unlocked; it is filled only when updates are dispatched on the pumping thread.
    void Update() override { seen.push_back(model_.GetArchive()); }
    std::vector<boost::shared_ptr<Archive>> seen;

private:
    ArchiveModel& model_;
};

enum class OpenMode { Synchronous, SynchronousOnAWorker, Asynchronous };

// Used in SCOPED_TRACE, so a failure names the open mode it happened in.
const char* Name(OpenMode mode)
{
    return mode == OpenMode::Synchronous ? "synchronous" : mode == OpenMode::SynchronousOnAWorker ? "on a worker"
                                                                                                 : "asynchronous";
}

// Opens in the given way and lets the GUI thread run until the open's end was told.
boost::shared_ptr<Archive> OpenAndWait(ArchiveModel& model, const std::wstring& path,
                                       const boost::shared_ptr<RecordingCallback>& callback, OpenMode mode)
{
    boost::shared_ptr<Archive> result;
    // The synchronous open runs on a separate thread while this thread pumps, so anything the
    // model posts to this thread is delivered; the worker is joined once it has set done.
    if (mode == OpenMode::SynchronousOnAWorker) {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            result = model.OpenArchive(path, callback, false);
            done = true;
        });
        PumpUntil([&] { return done.load(); });
        worker.join();
    } else {
        // Asynchronous passes true, and the call may return before the open has ended.
        result = model.OpenArchive(path, callback, mode == OpenMode::Asynchronous);
    }
    // Waits until the callback has logged at least two calls and the last of them begins with
    // Finish.
    EXPECT_TRUE(PumpUntil([&] { return callback->Calls().size() >= 2 && callback->Calls().back().find(L"Finish") == 0; }));
    return result;
}

TEST_F(Model, TheOpensEndAndTheObserversFindTheNewArchiveInstalled)
{
    for (OpenMode mode : {OpenMode::Synchronous, OpenMode::SynchronousOnAWorker, OpenMode::Asynchronous}) {
        SCOPED_TRACE(Name(mode));
        ArchiveModel model;
        auto observer = boost::make_shared<ArchiveSeeingObserver>(model);
        model.AddObserver(observer);
        auto before = model.OpenArchive(*dir_ / L"first.zip", boost::make_shared<RecordingCallback>(), false);
        ASSERT_TRUE(before);
        // The first open's update is delivered before the second open starts, so seen[0] is the
        // first archive.
        ASSERT_TRUE(PumpUntil([&] { return observer->seen.size() == 1; }));

        auto witness = boost::make_shared<EndWitness>(model);
        auto opened = OpenAndWait(model, *dir_ / L"second.7z", witness, mode);
        ASSERT_TRUE(opened);
        EXPECT_EQ((std::vector<std::wstring>{L"Start", L"Finish:1"}), witness->Calls());
        EXPECT_EQ(opened, witness->Seen());
        // One file, because second.7z holds only a.txt.
        EXPECT_EQ(1u, witness->SeenFiles());
        // Asynchronously the archive is installed, and the end told, on the GUI thread.
        if (mode == OpenMode::Asynchronous) EXPECT_EQ(::GetCurrentThreadId(), witness->Thread());
        EXPECT_EQ(opened, model.GetArchive());
        EXPECT_EQ(L"7z", opened->GetFormatName());
        ASSERT_TRUE(PumpUntil([&] { return observer->seen.size() >= 2; }));
        PumpUntil([] { return false; }, 100);   // a surplus update would show
        // Exactly two updates, first the old archive and then the new one, with nothing after
        // them.
        EXPECT_EQ((std::vector<boost::shared_ptr<Archive>>{before, opened}), observer->seen);
    }
}

TEST_F(Model, ARefusedOpenLeavesTheOpenArchiveAsItWas)
{
    for (OpenMode mode : {OpenMode::Synchronous, OpenMode::SynchronousOnAWorker, OpenMode::Asynchronous}) {
        SCOPED_TRACE(Name(mode));
        ArchiveModel model;
        auto observer = boost::make_shared<ArchiveSeeingObserver>(model);
        model.AddObserver(observer);
        auto open = model.OpenArchive(*dir_ / L"first.zip", boost::make_shared<RecordingCallback>(), false);
        ASSERT_TRUE(open);
        ASSERT_TRUE(PumpUntil([&] { return observer->seen.size() == 1; }));

        auto witness = boost::make_shared<EndWitness>(model);
        auto refused = OpenAndWait(model, *dir_ / L"plain.txt", witness, mode);
        // An asynchronous open returns an archive even when the engine refuses the file; the
        // synchronous ways return null.
        EXPECT_EQ(mode == OpenMode::Asynchronous, static_cast<bool>(refused));
        EXPECT_EQ(L"Finish:0", witness->Calls().back());
        EXPECT_EQ(open, witness->Seen());
        EXPECT_EQ(open, model.GetArchive());
        // Still the two files of first.zip.
        EXPECT_EQ(2u, open->GetFilesCount(nullptr));
        PumpUntil([] { return false; }, 100);   // an update would show
        EXPECT_EQ(1u, observer->seen.size());
    }
}

TEST_F(Model, ClosingDropsOnlyTheModelsReference)
{
    // An update is queued even when there is no archive to close.
    model_.CloseArchive();   // nothing open: still told
    EXPECT_EQ(1, Updates(1));
    auto held = model_.OpenArchive(*dir_ / L"first.zip", boost::make_shared<RecordingCallback>(), false);
    ASSERT_TRUE(held);
    model_.CloseArchive();
    EXPECT_FALSE(model_.GetArchive());
    // Three updates: the empty close, the open and the close.
    EXPECT_EQ(3, Updates(3));
    EXPECT_EQ(L"first.zip", held->GetFileName());
    EXPECT_TRUE(held->FindItem(L"src\\b\\c.txt", false));
    // The caller's reference keeps the archive and its engine alive after the model lets go.
    EXPECT_TRUE(held->Refresh());   // its engine still works
}

TEST_F(Model, CreatingAnArchiveMakesItTheOpenOne)
{
    CompressorProperties settings;
    settings.formatName = L"7z";
    // Given an empty file list, the model still installs the new archive, queues one update, and
    // leaves IsCreated false.
    auto created = model_.CreateArchive(*dir_ / L"new.7z", {}, settings, boost::make_shared<RecordingCallback>());
    ASSERT_TRUE(created);
    EXPECT_EQ(created, model_.GetArchive());
    EXPECT_FALSE(created->IsCreated());
    EXPECT_EQ(1, Updates(1));

    // Nothing left to write: the open archive stays, nobody is told.
    auto same = model_.CreateArchive(*dir_ / L"none.7z", {{*dir_ / L"missing.txt", L"missing.txt"}}, settings,
                                     boost::make_shared<RecordingCallback>());
    EXPECT_EQ(created, same);
    EXPECT_EQ(1, Updates(1));
}

TEST_F(Model, AStoppedCreationKeepsTheOpenArchiveAndWritesNothing)
{
    auto open = model_.OpenArchive(*dir_ / L"first.zip", boost::make_shared<RecordingCallback>(), false);
    ASSERT_TRUE(open);
    EXPECT_EQ(1, Updates(1));
    CompressorProperties settings;
    settings.formatName = L"7z";
    // The first file is kept; the stop comes while the second is checked.
    auto callback = boost::make_shared<RecordingCallback>();
    callback->stopAfterPolls = 2;
    const std::wstring path = *dir_ / L"stopped.7z";
    auto result = model_.CreateArchive(path, {{*dir_ / L"src\\a.txt", L"a.txt"}, {*dir_ / L"src\\b\\c.txt", L"c.txt"}},
                                       settings, callback);
    EXPECT_EQ(open, result);
    EXPECT_EQ(open, model_.GetArchive());
    EXPECT_EQ(1, Updates(1));
    PumpUntil([] { return false; }, 300);   // time for a write that must not come
    // No archive file was written at the path.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path.c_str()));
    std::vector<std::wstring> calls = callback->Calls();
    EXPECT_EQ((std::vector<std::wstring>{L"Start", L"Finish:0"}), calls);
    EXPECT_EQ(0, callback->lowestLockCount);
}

TEST_F(Model, TheOpenArchiveIsReadSafelyWhileAWorkerReplacesIt)
{
    CompressorProperties settings;
    settings.formatName = L"zip";
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // The worker replaces the open archive 150 times while this thread keeps reading it. Each
        // read takes its own shared pointer, so the archive stays alive while its name is checked.
        for (int i = 0; i < 150; ++i)
            model_.CreateArchive(*dir_ / (L"race" + std::to_wstring(i) + L".zip"), {}, settings,
                                 boost::make_shared<RecordingCallback>());
        done = true;
    });
    size_t reads = 0;
    while (!done) {
        boost::shared_ptr<Archive> archive = model_.GetArchive();
        if (archive) {
            // Every archive read is one the worker created, whose name starts with race.
            EXPECT_EQ(0u, archive->GetFileName().find(L"race"));
            ++reads;
        }
    }
    worker.join();
    EXPECT_GT(reads, 0u);
    // The last creation, number 149, is the one left open.
    EXPECT_EQ(L"race149.zip", model_.GetArchive()->GetFileName());
    // Each creation queued one update, so exactly 150 arrive.
    EXPECT_EQ(150, Updates(150));
}

TEST_F(Model, DesktopShortcutNamedAfterTheArchive)
{
    // The thread enters a single-threaded COM apartment before any shortcut is made and leaves it
    // at the end of the test.
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    EXPECT_FALSE(model_.CreateShortcut());   // nothing open
    std::wstring desktop = GetDesktopDirectoryPath();
    ASSERT_FALSE(desktop.empty());
    CreateDirectoryTree(desktop);

    struct Case {
        const wchar_t* archive;
        const wchar_t* link;
    } cases[] = {{L"archive.tar.gz", L"ravo-model-archive.tar.lnk"}, {L"backup", L"ravo-model-backup.lnk"}};
    CompressorProperties settings;
    for (const Case& c : cases) {
        std::wstring name = std::wstring(L"ravo-model-") + c.archive;
        model_.CreateArchive(*dir_ / name, {}, settings, boost::make_shared<RecordingCallback>());
        std::wstring link = desktop + L"\\" + c.link;
        // A stale file is written first, so the test shows that CreateShortcut overwrites an
        // existing link.
        ASSERT_TRUE(WriteFileBytes(link, "stale"));   // replaced
        EXPECT_TRUE(model_.CreateShortcut());
        std::string bytes = ReadFileBytes(link);
        EXPECT_GT(bytes.size(), 20u);
        EXPECT_EQ(0, bytes.compare(0, 4, std::string("\x4c\x00\x00\x00", 4)));   // a shell link header
        ::DeleteFileW(link.c_str());
    }
    ::CoUninitialize();
}

struct ExtensionCase {
    const wchar_t* path;
    const wchar_t* format;   // null: out stays untouched
};

TEST(FindCompressor, TheLastExtensionChoosesTheWritableFormat)
{
    UseEngineBesideTests();
    // Matching ignores case, as .ZIP shows, and only the last component's last extension counts.
    // rar gives no format, dir.zip\file has no extension in its file name, and "a." ends in an
    // empty extension.
    const ExtensionCase cases[] = {
        {L"C:\\x\\a.ZIP", L"Zip"}, {L"a.7z", L"7z"},       {L"a.tar.gz", L"GZip"}, {L"a.tgz", L"GZip"},
        {L"a.bz2", L"BZip2"},     {L"a.tar", L"Tar"},      {L"backup", nullptr},  {L"a.rar", nullptr},
        {L"dir.zip\\file", nullptr}, {L"a.", nullptr},
    };
    for (const ExtensionCase& c : cases) {
        CompressorInfo out;
        out.name = L"untouched";
        FindCompressorForPath(c.path, out);
        // For a null format, the name must still read untouched.
        EXPECT_EQ(c.format ? c.format : L"untouched", out.name) << Utf8(c.path);
        if (c.format) {
            EXPECT_FALSE(out.extensions.empty());
        }
    }
}

// Stands in for an operation's logic that asks the model for its archive as it ends, which it
// may do when its callback goes with the last archive that kept it.
class AsksTheModelWhenReleased : public RecordingCallback {
public:
    AsksTheModelWhenReleased(ArchiveModel& model, int& asked, bool& sawArchive)
        : model_(model), asked_(asked), sawArchive_(sawArchive)
    {
    }
    // Runs when the last reference to the callback goes. It counts the call and notes whether the
    // model still held an archive at that moment.
    ~AsksTheModelWhenReleased() override
    {
        ++asked_;
        sawArchive_ = static_cast<bool>(model_.GetArchive());
    }

private:
    ArchiveModel& model_;
    int& asked_;
    bool& sawArchive_;
};

TEST_F(Model, AnOperationsCallbackThatGoesWithTheModelFindsTheModelWithoutArchive)
{
    int asked = 0;
    bool sawArchive = true;
    {
        ArchiveModel model;
        boost::shared_ptr<Archive> archive =
            model.OpenArchive(*dir_ / L"first.zip", boost::make_shared<RecordingCallback>(), false);
        ASSERT_TRUE(archive);
        auto callback = boost::make_shared<AsksTheModelWhenReleased>(model, asked, sawArchive);
        archive->Test(callback);   // the archive keeps the operation's callback
        ASSERT_TRUE(callback->WaitForFinish());
    }
    // The model went with the archive and the callback it kept; the archive was destroyed once.
    EXPECT_EQ(1, asked);
    // sawArchive started as true, so false shows the destructor ran and found the model without an
    // archive.
    EXPECT_FALSE(sawArchive);
}

} // namespace
