// Adding files that move into the archive, end to end: the model's file check, the real engine
// and the add operation's own logic behind the callback that carries its calls to this (the
// GUI) thread. Only the progress window is left out.
#include <gtest/gtest.h>

#include <memory>

#include <boost/make_shared.hpp>

#include "model/ArchiveModel.h"
#include "ModelTestSupport.h"
#include "OperationLogicTest.h"
#include "progress/FileContainer.h"
#include "progress/ModifyProgressLogics.h"
#include "RecordingCallback.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

using namespace modeltest;
using namespace testsupport;

namespace {

// Saves the process-wide current directory in SetUp and puts it back in TearDown. A test below
// moves it into the temporary folder, and every later test in the process would otherwise resolve
// relative paths there.
class MovingSources : public OperationLogicTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the no-progress-dialog maker and the saved add mode are in
        // place before anything this fixture does.
        OperationLogicTest::SetUp();
        ::GetCurrentDirectoryW(MAX_PATH, previousFolder_);
    }

    // The folder is restored before the base teardown and before the members, the temporary folder
    // among them, are destroyed. That way the temporary folder is no longer current when it goes.
    void TearDown() override
    {
        ::SetCurrentDirectoryW(previousFolder_);
        OperationLogicTest::TearDown();
    }

    // Sets a file's modification time by running touch through the Unix helper on the quoted Unix
    // form of the path. The when text is pasted between single quotes without escaping, so it must
    // hold none. A failed assertion here leaves only this helper, so the test goes on after it.
    void Touch(const std::wstring& path, const char* when)
    {
        RunResult result = RunUnix("touch -d '" + std::string(when) + "' " + ShellQuote(UnixPath(path)));
        ASSERT_EQ(0, result.exitCode) << result.output;
    }

private:
    // Filled by SetUp and read back by TearDown.
    wchar_t previousFolder_[MAX_PATH] = {};
};

TEST_F(MovingSources, FreshenAndMoveDeletesTheStoredSourceKeepsTheSkippedOneAndNeverAFileNamedLikeTheItem)
{
    // The archive holds dir\a.txt newer than its source and dir\b.txt older than its source.
    ASSERT_TRUE(WriteFileBytes(dir_ / L"stage\\dir\\a.txt", "archived a"));
    ASSERT_TRUE(WriteFileBytes(dir_ / L"stage\\dir\\b.txt", "archived b"));
    Touch(dir_ / L"stage\\dir\\a.txt", "2024-06-01 12:00");
    Touch(dir_ / L"stage\\dir\\b.txt", "2020-01-01 12:00");
    // Run from stage with a relative target, so the archive lands at dir_\moved.7z and its items
    // are stored as dir/a.txt and dir/b.txt.
    RunResult made = Run7zz("a -t7z ../moved.7z dir", UnixPath(dir_ / L"stage"));
    ASSERT_EQ(0, made.exitCode) << made.output;
    const std::wstring archivePath = dir_ / L"moved.7z";

    const std::wstring olderSource = dir_ / L"src\\a.txt";
    const std::wstring newerSource = dir_ / L"src\\b.txt";
    ASSERT_TRUE(WriteFileBytes(olderSource, "older a"));
    ASSERT_TRUE(WriteFileBytes(newerSource, "newer b"));
    Touch(olderSource, "2019-01-01 12:00");
    Touch(newerSource, "2025-01-01 12:00");

    // A file unrelated to the operation that bears the item's path below the current folder.
    const std::wstring bystander = dir_ / L"cwd\\dir\\a.txt";
    // With cwd made current, the item name dir\a.txt read as a relative path names this bystander.
    // Its unchanged content shows that no deletion resolved an item name against the current
    // folder.
    ASSERT_TRUE(WriteFileBytes(bystander, "unrelated"));
    ASSERT_TRUE(::SetCurrentDirectoryW((dir_ / L"cwd").c_str()));

    // The mode is given by its number; the expectations below, a skipped older source and a moved
    // newer one, are what that number is checked against.
    GetSettingManager()->GetArchiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(4));
    auto archive = model_.OpenArchive(archivePath, boost::make_shared<RecordingCallback>(), false);
    ASSERT_TRUE(archive);

    CompressorProperties settings;
    settings.formatName = L"7z";
    archive->AddFiles({{olderSource, L"dir\\a.txt"}, {newerSource, L"dir\\b.txt"}}, false, settings, Callback(),
                      true, false);
    ASSERT_TRUE(WaitForCompletion());
    // A predicate that never holds makes this pump the whole 200 ms, so a second completion queued
    // after the first would still arrive and fail the count below.
    PumpUntil([] { return false; }, 200);

    EXPECT_EQ(1, completions_);
    EXPECT_TRUE(succeeded_);
    EXPECT_TRUE(Exists(olderSource)) << "left out, it stays: the archive does not hold its content";
    EXPECT_FALSE(Exists(newerSource)) << "the replacing source moves";
    EXPECT_EQ("unrelated", ReadFileBytes(bystander));
    EXPECT_EQ("archived a", ItemWith7zz(archivePath, "dir/a.txt"));
    EXPECT_EQ("newer b", ItemWith7zz(archivePath, "dir/b.txt"));
    // 7zz's test command exits with zero only if the updated archive reads back whole.
    EXPECT_EQ(0, Run7zz("t " + ShellQuote(UnixPath(archivePath))).exitCode);
}

TEST_F(MovingSources, ANewArchiveOfAFolderWithLinksHoldsNothingFromBehindThemAndMovingDeletesNothingThere)
{
    // src holds a file of its own, links to folders outside it (one full, one empty) and a link
    // back up. The system offers no call that makes a link here; a Unix link shows as one.
    ASSERT_TRUE(WriteFileBytes(dir_ / L"src\\own.txt", "own"));
    ASSERT_TRUE(WriteFileBytes(dir_ / L"outside\\foreign.txt", "foreign"));
    ASSERT_TRUE(MakeDirs(dir_ / L"outside\\empty"));
    RunResult linked = RunUnix("ln -s ../outside away && ln -s ../outside/empty hollow && ln -s .. up",
                               UnixPath(dir_ / L"src"));
    ASSERT_EQ(0, linked.exitCode) << linked.output;

    struct Case {
        int addMode;
        const wchar_t* archive;
    } cases[] = {{0, L"copied.7z"}, {1, L"moved.7z"}};
    // Copying runs first because the moving case removes own.txt, which the copying case still
    // needs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addMode);
        GetSettingManager()->GetArchiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(c.addMode));
        // Reset so WaitForCompletion waits for this case's end rather than returning at once on
        // the count the previous case left.
        completions_ = 0;
        FileContainer files;
        CreateFileContainer(dir_ / L"src", files, true, boost::shared_ptr<IClientCallback>());
        // A walk that followed up would list the tree again and again; ten is only a bound, not an
        // exact count.
        ASSERT_LT(files.size(), 10u) << "the link back up does not repeat the tree";

        CompressorProperties settings;
        settings.formatName = L"7z";
        const std::wstring archivePath = dir_ / c.archive;
        ASSERT_TRUE(model_.CreateArchive(archivePath, files, settings, Callback<CreateProgressLogic>()));
        ASSERT_TRUE(WaitForCompletion());
        EXPECT_TRUE(succeeded_);

        RunResult listing = Run7zz("l -ba -slt " + ShellQuote(UnixPath(archivePath)));
        ASSERT_EQ(0, listing.exitCode) << listing.output;
        EXPECT_NE(std::string::npos, listing.output.find("Path = src/own.txt")) << listing.output;
        EXPECT_EQ(std::string::npos, listing.output.find("foreign")) << listing.output;
        // No path below up means the walk did not pass through the link back to the parent.
        EXPECT_EQ(std::string::npos, listing.output.find("src/up/")) << listing.output;
        EXPECT_EQ("own", ItemWith7zz(archivePath, "src/own.txt"));

        EXPECT_EQ("foreign", ReadFileBytes(dir_ / L"outside\\foreign.txt"));
        EXPECT_TRUE(Exists(dir_ / L"outside\\empty")) << "an empty folder behind a link stays too";
        EXPECT_EQ(c.addMode == 1, !Exists(dir_ / L"src\\own.txt")) << "only a move takes the source's own file";
    }
}

TEST_F(MovingSources, ACreationWhoseFilesAreAllGoneLeavesTheOpenArchiveOpen)
{
    ASSERT_TRUE(WriteFileBytes(dir_ / L"stage\\kept.txt", "kept"));
    RunResult made = Run7zz("a -t7z ../open.7z kept.txt", UnixPath(dir_ / L"stage"));
    ASSERT_EQ(0, made.exitCode) << made.output;
    const boost::shared_ptr<Archive> open = model_.OpenArchive(dir_ / L"open.7z", nullptr, false);
    ASSERT_TRUE(open);

    CompressorProperties settings;
    settings.formatName = L"7z";
    // With only a missing file to add, CreateArchive hands back the archive already open, and the
    // operation still completes once, as a failure.
    EXPECT_EQ(open, model_.CreateArchive(dir_ / L"new.7z", {{dir_ / L"gone.txt", L"gone.txt"}}, settings,
                                         Callback<CreateProgressLogic>()));
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ(1, completions_);
    EXPECT_FALSE(succeeded_);
    EXPECT_EQ(open, model_.GetArchive()) << "nothing was written, so the archive open before stays";
    EXPECT_FALSE(Exists(dir_ / L"new.7z"));
}

TEST_F(MovingSources, MovingAFolderIntoAnArchiveInsideItKeepsTheArchive)
{
    ASSERT_TRUE(WriteFileBytes(dir_ / L"src\\a.txt", "alpha"));
    ASSERT_TRUE(WriteFileBytes(dir_ / L"stage\\old.txt", "old"));
    // The archive is made inside src, the folder that is then added whole with the moving mode, so
    // the archive file lies within what the walk covers.
    RunResult made = Run7zz("a -t7z ../src/inside.7z old.txt", UnixPath(dir_ / L"stage"));
    ASSERT_EQ(0, made.exitCode) << made.output;
    const std::wstring archivePath = dir_ / L"src\\inside.7z";

    GetSettingManager()->GetArchiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(1));
    auto archive = model_.OpenArchive(archivePath, nullptr, false);
    ASSERT_TRUE(archive);
    FileContainer files;
    CreateFileContainer(dir_ / L"src", files, true, boost::shared_ptr<IClientCallback>());
    CompressorProperties settings;
    settings.formatName = L"7z";
    archive->AddFiles(files, true, settings, Callback(), true, false);
    ASSERT_TRUE(WaitForCompletion());

    EXPECT_TRUE(succeeded_);
    ASSERT_TRUE(Exists(archivePath)) << "the archive is no source of its own";
    EXPECT_EQ("alpha", ItemWith7zz(archivePath, "src/a.txt"));
    EXPECT_EQ("old", ItemWith7zz(archivePath, "old.txt"));
    EXPECT_EQ(std::string::npos, Run7zz("l -ba " + ShellQuote(UnixPath(archivePath))).output.find("inside.7z"));
    EXPECT_FALSE(Exists(dir_ / L"src\\a.txt")) << "the file it took moved";
}

} // namespace

