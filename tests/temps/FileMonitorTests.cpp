// The folder monitor with real folders and real changes: made by this process, by a Linux
// process, renames, nested watches, and the way it stops.
#include "MonitorRecorder.h"
#include "temps/FileMonitor.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using tempstest::MonitorEvent;
using tempstest::MonitorRecorder;
using testsupport::TempDir;

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class FileMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, monitor.SetHandler(&recorder)); }

    // Starts a watch and waits until its first read is out, so changes from now on are seen.
    void WatchAndWait(const std::wstring& folder, bool subtree)
    {
        size_t before = recorder.Count(L"watch");
        ASSERT_EQ(CFileMonitor::WatchStarted, monitor.Watch(folder, subtree));
        ASSERT_TRUE(recorder.WaitFor(L"watch", before + 1));
    }

    TempDir dir;
    MonitorRecorder recorder;
    CFileMonitor monitor;
};

TEST_F(FileMonitorTest, RefusesWhatIsNoFolderOrIsWatchedAlready)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"file.txt", "x"));
    ASSERT_TRUE(testsupport::MakeDirs(dir / L"Folder"));
    WatchAndWait(dir / L"Folder", false);

    struct Case {
        const char* what;
        std::wstring path;
    } cases[] = {
        {"a file", dir / L"file.txt"},
        {"a missing path", dir / L"missing"},
        {"the same folder", dir / L"Folder"},
        {"in other letter case", dir / L"FOLDER"},
        {"with a trailing backslash", dir / L"Folder\\"},
        {"with forward slashes", dir.Path() + L"/Folder/"},
    };
    for (const Case& c : cases) {
        recorder.Clear();
        EXPECT_EQ(CFileMonitor::WatchRefused, monitor.Watch(c.path, true)) << c.what;
        EXPECT_EQ(1u, recorder.Count(L"failed")) << c.what;
    }
    EXPECT_TRUE(monitor.IsWatching(dir / L"folder\\"));

    recorder.Clear();
    EXPECT_EQ(CFileMonitor::UnwatchNotWatched, monitor.Unwatch(dir / L"missing"));
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_EQ(-1, monitor.SetHandler(&recorder));
}

// A watch only posts its start to the monitor thread; waiting for its first read makes a
// change right after it seen.
TEST_F(FileMonitorTest, AChangeRightAfterTheWaitForTheFirstReadIsSeen)
{
    ASSERT_EQ(CFileMonitor::WatchStarted, monitor.Watch(dir.Path(), false));
    ASSERT_TRUE(monitor.WaitUntilReading(dir.Path(), std::chrono::seconds(20)));
    EXPECT_EQ(1u, recorder.Count(L"watch")) << "the read was out before the wait returned";
    const std::wstring path = dir / L"right-after.txt";
    ASSERT_TRUE(testsupport::WriteFileBytes(path, "x"));
    EXPECT_TRUE(recorder.WaitUntil([&](const std::vector<MonitorEvent>& events) {
        for (const auto& event : events)
            if (event.kind == L"changed" && event.path == path) return true;
        return false;
    }));
    // Nothing to wait for: not watched, or watched no more.
    EXPECT_FALSE(monitor.WaitUntilReading(dir / L"never-watched", std::chrono::seconds(20)));
    ASSERT_EQ(CFileMonitor::UnwatchDone, monitor.Unwatch(dir.Path()));
    EXPECT_FALSE(monitor.WaitUntilReading(dir.Path(), std::chrono::seconds(20)));
}

TEST_F(FileMonitorTest, ReportsEachChangedFileByItsOwnNameOnTheNamedThread)
{
    WatchAndWait(dir.Path(), true);
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"})
        ASSERT_TRUE(testsupport::WriteFileBytes(dir / name, "content"));
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) {
        std::wstring path = dir / name;
        EXPECT_TRUE(recorder.WaitUntil([&](const std::vector<MonitorEvent>& events) {
            for (const auto& event : events)
                if (event.kind == L"changed" && event.path == path) return true;
            return false;
        })) << testsupport::Utf8(path);
    }

    DWORD monitorThread = 0;
    for (const auto& event : recorder.Events()) {
        if (event.kind == L"started") monitorThread = event.threadId;
        if (event.kind == L"changed") {
            EXPECT_EQ(dir.Path(), event.folder);
            EXPECT_TRUE(event.action >= 1 && event.action <= 3);
            EXPECT_EQ(monitorThread, event.threadId);
        }
    }
    EXPECT_NE(0u, monitorThread);
    EXPECT_NE(::GetCurrentThreadId(), monitorThread);
    EXPECT_EQ(L"SpyFolder Thread", recorder.StartedThreadName());
    EXPECT_STREQ("SpyFolder Thread", CFileMonitor::ThreadName());
}

TEST_F(FileMonitorTest, SeesChangesInSubfoldersAndFromALinuxProcess)
{
    ASSERT_TRUE(testsupport::MakeDirs(dir / L"sub\\deeper"));
    WatchAndWait(dir.Path(), true);
    std::wstring path = dir / L"sub\\deeper\\edited.txt";
    std::string unixPath = testsupport::UnixPath(path);
    auto run = testsupport::RunUnix("printf 'from linux' > " + testsupport::ShellQuote(unixPath));
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_TRUE(recorder.WaitUntil(
        [&](const std::vector<MonitorEvent>& events) {
            for (const auto& event : events)
                if (event.kind == L"changed" && event.path == path) return true;
            return false;
        },
        std::chrono::milliseconds(15000)));
}

TEST_F(FileMonitorTest, ARenameIsOneReportWithBothNames)
{
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"old.txt", "x"));
    WatchAndWait(dir.Path(), false);
    ASSERT_TRUE(::MoveFileW((dir / L"old.txt").c_str(), (dir / L"new.txt").c_str()));
    ASSERT_TRUE(recorder.WaitFor(L"renamed"));
    // Once the watch has stopped, whatever it was going to report for the rename has come.
    ASSERT_EQ(CFileMonitor::UnwatchDone, monitor.Unwatch(dir.Path()));

    auto events = recorder.Events();
    size_t renames = 0;
    for (const auto& event : events) {
        if (event.kind == L"renamed") {
            ++renames;
            EXPECT_EQ(dir / L"old.txt", event.path);
            EXPECT_EQ(dir / L"new.txt", event.newPath);
        }
        EXPECT_FALSE(event.kind == L"changed" && (event.path == dir / L"old.txt" || event.path == dir / L"new.txt"))
            << testsupport::Utf8(event.path);
    }
    EXPECT_EQ(1u, renames);
}

TEST_F(FileMonitorTest, AFolderInsideASubtreeWatchIsReportedOnlyOnce)
{
    ASSERT_TRUE(testsupport::MakeDirs(dir / L"a"));
    WatchAndWait(dir.Path(), true);
    WatchAndWait(dir / L"a", false);
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"a\\inner.txt", "x"));
    ASSERT_TRUE(recorder.WaitFor(L"changed"));
    // Once both watches have stopped, whatever they were going to report has come.
    ASSERT_EQ(0, monitor.StopAll());
    for (const auto& event : recorder.Events()) {
        if (event.kind == L"changed") { EXPECT_EQ(dir.Path(), event.folder); }
    }
}

TEST_F(FileMonitorTest, ANeighbourWhoseNameBeginsLikeAWatchedFolderReportsItself)
{
    ASSERT_TRUE(testsupport::MakeDirs(dir / L"a"));
    ASSERT_TRUE(testsupport::MakeDirs(dir / L"ab"));
    WatchAndWait(dir / L"a", true);
    WatchAndWait(dir / L"ab", false);
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"ab\\inner.txt", "x"));
    EXPECT_TRUE(recorder.WaitUntil([&](const std::vector<MonitorEvent>& events) {
        for (const auto& event : events)
            if (event.kind == L"changed" && event.folder == dir / L"ab") return true;
        return false;
    }));
}

TEST_F(FileMonitorTest, AFolderInsideAPlainWatchReportsItself)
{
    ASSERT_TRUE(testsupport::MakeDirs(dir / L"a"));
    WatchAndWait(dir.Path(), false);
    WatchAndWait(dir / L"a", false);
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"a\\inner.txt", "x"));
    EXPECT_TRUE(recorder.WaitUntil([&](const std::vector<MonitorEvent>& events) {
        for (const auto& event : events)
            if (event.kind == L"changed" && event.folder == dir / L"a" && event.path == dir / L"a\\inner.txt")
                return true;
        return false;
    }));
}

// The read of a stopped folder is cancelled and must come back through the port before the
// folder's record goes: Unwatch returns once it has, well before its fallback wait, and the
// folder's handle is closed then.
TEST_F(FileMonitorTest, UnwatchReturnsOnceTheCancelledReadHasComeBack)
{
    ASSERT_TRUE(testsupport::MakeDirs(dir / L"watched"));
    WatchAndWait(dir / L"watched", true);

    auto start = Clock::now();
    EXPECT_EQ(CFileMonitor::UnwatchDone, monitor.Unwatch(dir / L"watched"));
    EXPECT_LT(MillisecondsSince(start), 4000);
    EXPECT_FALSE(monitor.IsWatching(dir / L"watched"));
    EXPECT_EQ(1u, recorder.Count(L"removed"));
    // Nothing of the folder is held open any more.
    EXPECT_TRUE(::RemoveDirectoryW((dir / L"watched").c_str()));
}

TEST_F(FileMonitorTest, StopAllEndsTheThreadAndTheNextWatchStartsANewOne)
{
    EXPECT_EQ(0, monitor.StopAll());   // nothing watched: returns at once
    EXPECT_EQ(0u, recorder.Count(L"started"));

    ASSERT_TRUE(testsupport::MakeDirs(dir / L"one"));
    ASSERT_TRUE(testsupport::MakeDirs(dir / L"two"));
    WatchAndWait(dir / L"one", true);
    WatchAndWait(dir / L"two", true);
    auto start = Clock::now();
    EXPECT_EQ(0, monitor.StopAll());
    EXPECT_LT(MillisecondsSince(start), 4000);
    EXPECT_EQ(1u, recorder.Count(L"stopped"));
    EXPECT_EQ(2u, recorder.Count(L"removed"));
    EXPECT_FALSE(monitor.IsWatching(dir / L"one"));

    WatchAndWait(dir / L"one", true);
    EXPECT_EQ(2u, recorder.Count(L"started"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"one\\again.txt", "x"));
    EXPECT_TRUE(recorder.WaitFor(L"changed"));
}

// Stopping and starting over and over while a writer keeps changing files: every stop comes
// back, and no completion reaches a record that is gone. The stop comes while the start is still
// on its way to the monitor thread, once the first read is out, or once changes have come in.
TEST_F(FileMonitorTest, StopsCleanlyWhileChangesKeepArriving)
{
    ASSERT_TRUE(testsupport::MakeDirs(dir / L"busy\\sub"));
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        int round = 0;
        while (writing) {
            testsupport::WriteFileBytes(dir / (L"busy\\sub\\f" + std::to_wstring(round % 7) + L".txt"),
                                        std::string(100 + round % 300, 'x'));
            ++round;
        }
    });
    for (int cycle = 0; cycle < 15; ++cycle) {
        const size_t changes = recorder.Count(L"changed");
        ASSERT_EQ(CFileMonitor::WatchStarted, monitor.Watch(dir / L"busy", true));
        if (cycle % 3 >= 1) {
            EXPECT_TRUE(monitor.WaitUntilReading(dir / L"busy", std::chrono::seconds(20)));
        }
        if (cycle % 3 == 2) {
            EXPECT_TRUE(recorder.WaitFor(L"changed", changes + 1));
        }
        auto start = Clock::now();
        if (cycle % 2)
            EXPECT_EQ(0, monitor.StopAll());
        else
            EXPECT_EQ(CFileMonitor::UnwatchDone, monitor.Unwatch(dir / L"busy"));
        EXPECT_LT(MillisecondsSince(start), 4000) << "cycle " << cycle;
    }
    writing = false;
    writer.join();
    EXPECT_GT(recorder.Count(L"changed"), 0u);
}

// A watched folder that another program removes: the watch fails (its read comes back with an
// error), the folder stays known until it is unwatched, the other watches go on, and both
// Unwatch and StopAll still come back at once.
TEST_F(FileMonitorTest, AWatchedFolderRemovedFromLinuxFailsAndStillStopsAtOnce)
{
    struct Case {
        const char* what;
        bool stopAll;        // else Unwatch of the failed folder first
        bool withContents;   // an empty folder may go without any report of a change
    } cases[] = {{"unwatched", false, true}, {"all stopped", true, true}, {"empty, unwatched", false, false},
                 {"empty, all stopped", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.Clear();
        const std::wstring doomed = dir / (L"doomed" + std::to_wstring(&c - cases));
        const std::wstring other = dir / L"other";
        ASSERT_TRUE(testsupport::MakeDirs(c.withContents ? doomed + L"\\inner" : doomed));
        ASSERT_TRUE(testsupport::MakeDirs(other));
        WatchAndWait(doomed, true);
        WatchAndWait(other, false);

        auto removed = testsupport::RunUnix("rm -rf " + testsupport::ShellQuote(testsupport::UnixPath(doomed)));
        ASSERT_EQ(0, removed.exitCode) << removed.output;
        ASSERT_TRUE(recorder.WaitUntil(
            [&](const std::vector<MonitorEvent>& events) {
                for (const auto& event : events)
                    if (event.kind == L"failed" && event.folder == doomed) return true;
                return false;
            },
            std::chrono::milliseconds(15000)));
        EXPECT_TRUE(monitor.IsWatching(doomed)) << "a failed watch stays until it is stopped";

        // The thread serves the other folder as before.
        ASSERT_TRUE(testsupport::WriteFileBytes(other + L"\\after.txt", "x"));
        EXPECT_TRUE(recorder.WaitUntil([&](const std::vector<MonitorEvent>& events) {
            for (const auto& event : events)
                if (event.kind == L"changed" && event.path == other + L"\\after.txt") return true;
            return false;
        }));

        auto start = Clock::now();
        if (c.stopAll) {
            EXPECT_EQ(0, monitor.StopAll());
            EXPECT_EQ(1u, recorder.Count(L"stopped"));
        } else {
            EXPECT_EQ(CFileMonitor::UnwatchDone, monitor.Unwatch(doomed));
            EXPECT_EQ(CFileMonitor::UnwatchNotWatched, monitor.Unwatch(doomed));
            EXPECT_EQ(CFileMonitor::UnwatchDone, monitor.Unwatch(other));
        }
        EXPECT_LT(MillisecondsSince(start), 4000);
        EXPECT_EQ(2u, recorder.Count(L"removed"));
        EXPECT_FALSE(monitor.IsWatching(doomed));
        EXPECT_EQ(1u, recorder.Count(L"failed"));

        // A folder made again under the same name can be watched afresh.
        ASSERT_TRUE(testsupport::MakeDirs(doomed));
        WatchAndWait(doomed, true);
        ASSERT_TRUE(testsupport::WriteFileBytes(doomed + L"\\new.txt", "x"));
        EXPECT_TRUE(recorder.WaitFor(L"changed", 2));
        EXPECT_EQ(0, monitor.StopAll());
    }
}

TEST(FileMonitorLifetime, AMonitorThatNeverWatchedStartsNoThread)
{
    MonitorRecorder recorder;
    {
        CFileMonitor monitor;
        monitor.SetHandler(&recorder);
    }
    EXPECT_TRUE(recorder.Events().empty());
}

TEST(FileMonitorLifetime, DestroyingAWatchingMonitorStopsItsThread)
{
    TempDir dir;
    MonitorRecorder recorder;
    {
        CFileMonitor monitor;
        monitor.SetHandler(&recorder);
        ASSERT_EQ(CFileMonitor::WatchStarted, monitor.Watch(dir.Path(), true));
        ASSERT_TRUE(recorder.WaitFor(L"watch"));
    }
    EXPECT_EQ(1u, recorder.Count(L"stopped"));
    EXPECT_EQ(1u, recorder.Count(L"removed"));
}

TEST(FileMonitorPaths, NormalFormUsesBackslashesWithoutTrailingOnes)
{
    EXPECT_EQ(L"C:\\a\\b", CFileMonitor::NormalizePath(L"C:/a/b//"));
    EXPECT_EQ(L"C:\\a", CFileMonitor::NormalizePath(L"C:\\a\\"));
    EXPECT_EQ(L"\\\\server\\share", CFileMonitor::NormalizePath(L"//server/share/"));
}

} // namespace
