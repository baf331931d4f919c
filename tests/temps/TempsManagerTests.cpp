// The temporary files manager over real folders, with the real folder monitor, and a handler
// that answers its questions as a test says. A test waits until the monitor has reported its
// changes, then does what the main window does when it is activated; reports the test makes up
// itself are for files outside the watched folder, which the monitor never reports.
#include "ChangeReports.h"
#include "PathUtils.h"
#include "settings/SettingManager.h"
#include "temps/TempPaths.h"
#include "temps/TempsManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <set>

using tempstest::ChangeReports;
using testsupport::TempDir;

namespace {

class FakeTempsHandler : public ITempsManagerHandler {
public:
    struct WriteBackCall {
        std::wstring path;
        std::wstring pathInArchive;
        std::wstring password;
    };

    int AskUpdate(const std::wstring& path) override
    {
        asked.push_back(path);
        if (duringAsk) duringAsk();
        if (answers.empty()) return WriteBack;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool UpdateArchive(const std::wstring& path, const std::wstring& pathInArchive,
                       const std::wstring& password) override
    {
        written.push_back({path, pathInArchive, password});
        if (duringWriteBack) duringWriteBack();
        return writeBackRuns;
    }
    void ReportTempFolderError(const std::wstring& folder) override { folderErrors.push_back(folder); }
    void ReportKeptFiles(const std::wstring& folder) override { keptFolders.push_back(folder); }

    std::deque<int> answers;   // WriteBack when empty
    std::vector<std::wstring> asked;
    std::vector<WriteBackCall> written;
    std::vector<std::wstring> folderErrors;
    std::vector<std::wstring> keptFolders;
    bool writeBackRuns = true;
    std::function<void()> duringAsk;
    std::function<void()> duringWriteBack;
};

Settings::Folders& Folders()
{
    return GetSettingManager()->GetFolders();
}

bool IsFolder(const std::wstring& path)
{
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

class TempsManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousTemporary_ = Folders().temporaryFolder.Get();
        AssignWithoutSaving(Folders().temporaryFolder, dir.Path() + L"\\temp");
        manager.reset(new TempsManager());
        reports.Attach(*manager);
        manager->SetHandler(&handler);
        manager->OpenTempFolder();
        ASSERT_FALSE(manager->GetTempFolder().empty());
    }

    void TearDown() override
    {
        manager.reset();
        AssignWithoutSaving(Folders().temporaryFolder, previousTemporary_);
    }

    // A file "extracted for viewing" into the archive's folder and registered; the watch of the
    // folder is out when the registration returns.
    std::wstring Extract(const std::wstring& name, const std::wstring& password = std::wstring())
    {
        return Register(manager->GetTempFolder() + L"\\view\\" + name, password);
    }

    // A registered file outside the watched folder: only the reports the test makes up name it.
    std::wstring Unwatched(const std::wstring& name)
    {
        return Register(dir.Path() + L"\\unwatched\\" + name, std::wstring());
    }

    std::wstring Register(const std::wstring& path, const std::wstring& password)
    {
        EXPECT_TRUE(testsupport::WriteFileBytes(path, "extracted"));
        manager->RegisterFile(path, L"docs/" + path.substr(path.find_last_of(L'\\') + 1), password);
        registered_ = ::GetTickCount();
        return path;
    }

    // A change this soon after a registration is taken for the extraction's own writing: the
    // tests' changes come after the last registration's settling time.
    void PassSettlingTime()
    {
        while (::GetTickCount() - registered_ <= TempsManager::ExtractionSettleMs) ::Sleep(10);
    }

    // Waits until the monitor has reported every change made so far in the file's folder.
    void Flush(const std::wstring& path) { ASSERT_TRUE(reports.Flush(ChangeReports::FolderOf(path))); }

    // What the main window does when it is activated, once every change of the file has been
    // reported: true when that asked the handler once more.
    bool AsksOnActivation(const std::wstring& path)
    {
        Flush(path);
        const size_t before = handler.asked.size();
        manager->CheckModifiedFiles();
        return handler.asked.size() == before + 1;
    }

    void Edit(const std::wstring& path, const std::string& content)
    {
        ASSERT_TRUE(testsupport::WriteFileBytes(path, content));
    }

public:
    TempDir dir;
    FakeTempsHandler handler;
    ChangeReports reports;
    std::unique_ptr<TempsManager> manager;

private:
    std::wstring previousTemporary_;
    DWORD registered_ = 0;
};

TEST_F(TempsManagerTest, KeepsARunFolderAndAFolderPerOpenArchive)
{
    const std::wstring base = dir.Path() + L"\\temp\\Ravo";
    std::wstring run = manager->GetRunTempFolder();
    std::wstring archive = manager->GetTempFolder();
    EXPECT_EQ(base + L"\\Ravo", run.substr(0, base.size() + 5));
    EXPECT_EQ(base + L"\\Ravo", archive.substr(0, base.size() + 5));
    EXPECT_NE(run, archive);
    EXPECT_TRUE(IsFolder(run));
    EXPECT_TRUE(IsFolder(archive));
    EXPECT_TRUE(handler.folderErrors.empty());

    std::wstring unique = manager->GetUniqueTempPath();
    EXPECT_EQ(archive + L"\\Ravo", unique.substr(0, archive.size() + 5));
    EXPECT_FALSE(FileExists(unique));
    EXPECT_EQ(L"a b.txt", manager->GetTempFileName(L"a b.txt"));

    // Another archive: a new folder; the previous one goes when it holds no changed file.
    Extract(L"plain.txt");
    manager->OpenTempFolder();
    EXPECT_NE(archive, manager->GetTempFolder());
    EXPECT_FALSE(FileExists(archive));

    archive = manager->GetTempFolder();
    manager->CloseTempFolder();
    EXPECT_FALSE(FileExists(archive));
    EXPECT_TRUE(manager->GetTempFolder().empty());
    EXPECT_TRUE(manager->GetUniqueTempPath().empty());

    manager.reset();
    EXPECT_FALSE(FileExists(run));
}

// Nothing is made for a unique name; a name that has been made is never given again.
TEST_F(TempsManagerTest, UniqueNamesStayUniqueOnceMade)
{
    std::set<std::wstring> names;
    for (int made = 0; made < 20; ++made) {
        const std::wstring name = manager->GetUniqueTempPath();
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(manager->GetTempFolder() + L"\\", name.substr(0, manager->GetTempFolder().size() + 1));
        EXPECT_FALSE(FileExists(name));
        EXPECT_TRUE(names.insert(name).second) << testsupport::Utf8(name);
        ASSERT_TRUE(::CreateDirectoryW(name.c_str(), nullptr));
    }
}

TEST_F(TempsManagerTest, OffersASavedFileOnceAndAgainAfterTheNextSave)
{
    std::wstring path = Extract(L"report.txt", L"secret");
    PassSettlingTime();
    Edit(path, "first save");
    Edit(path, "second save");
    Edit(path, "third save");
    // The user comes back to the main window after the saves.
    ASSERT_TRUE(AsksOnActivation(path));
    EXPECT_EQ(path, handler.asked[0]);
    ASSERT_EQ(1u, handler.written.size());
    EXPECT_EQ(path, handler.written[0].path);
    EXPECT_EQ(L"docs/report.txt", handler.written[0].pathInArchive);
    EXPECT_EQ(L"secret", handler.written[0].password);
    EXPECT_FALSE(AsksOnActivation(path)) << "three saves before coming back give one question";
    // A report of those saves that comes only after the file went back asks nothing either.
    manager->OnFileChanged(manager->GetTempFolder(), path, FILE_ACTION_MODIFIED);
    EXPECT_FALSE(AsksOnActivation(path));

    Edit(path, "fourth save");
    ASSERT_TRUE(AsksOnActivation(path));
    EXPECT_EQ(2u, handler.written.size());
}

// Later viewings extract into new folders of the watched folder, also nested ones made in
// one go; their files are watched as well.
TEST_F(TempsManagerTest, FilesInFoldersMadeAfterTheWatchStartedAreOffered)
{
    Extract(L"first.txt");
    std::wstring nested = Register(manager->GetUniqueTempPath() + L"\\deep\\deeper\\later.txt", L"");
    PassSettlingTime();
    Edit(nested, "edited");
    ASSERT_TRUE(AsksOnActivation(nested));
    EXPECT_EQ(nested, handler.asked[0]);
}

TEST_F(TempsManagerTest, AChangeRightAfterTheRegistrationIsTheExtractionItself)
{
    const DWORD before = ::GetTickCount();
    const std::wstring quick = Unwatched(L"quick.txt");
    const std::wstring folder = ChangeReports::FolderOf(quick);
    Edit(quick, "still extracting");
    manager->OnFileChanged(folder, quick, FILE_ACTION_MODIFIED);
    // Only a machine that got here within the settling time shows the settling time itself.
    const bool withinSettlingTime = ::GetTickCount() - before <= TempsManager::ExtractionSettleMs;
    manager->CheckModifiedFiles();
    if (withinSettlingTime) {
        EXPECT_TRUE(handler.asked.empty());
    }
    handler = FakeTempsHandler();

    // A late report of the extraction's own writing finds the file as it was extracted.
    const std::wstring quiet = Unwatched(L"quiet.txt");
    PassSettlingTime();
    manager->OnFileChanged(folder, quiet, FILE_ACTION_MODIFIED);
    ASSERT_TRUE(testsupport::WriteFileBytes(folder + L"\\other.txt", "x"));
    manager->OnFileChanged(folder, folder + L"\\other.txt", FILE_ACTION_MODIFIED);
    manager->CheckModifiedFiles();
    EXPECT_TRUE(handler.asked.empty()) << "unchanged files and files nobody registered are not offered";

    Edit(quiet, "edited");
    manager->OnFileChanged(folder, quiet, FILE_ACTION_MODIFIED);
    manager->CheckModifiedFiles();
    ASSERT_EQ(1u, handler.asked.size());
    ASSERT_EQ(1u, handler.written.size());
    EXPECT_EQ(L"", handler.written[0].password);
}

TEST_F(TempsManagerTest, AfterNoTheFileIsNeverOfferedAgain)
{
    std::wstring path = Extract(L"declined.txt");
    PassSettlingTime();
    handler.answers = {ITempsManagerHandler::StopWatching};
    // The editor saves again while the question is open, and the monitor reports it.
    handler.duringAsk = [&] {
        Edit(path, "changed while asking");
        Flush(path);
    };
    Edit(path, "changed");
    ASSERT_TRUE(AsksOnActivation(path));
    EXPECT_TRUE(handler.written.empty());
    Edit(path, "changed again");
    EXPECT_FALSE(AsksOnActivation(path));

    // The file was declined, so closing may delete it.
    std::wstring folder = manager->GetTempFolder();
    manager->CloseTempFolder();
    EXPECT_FALSE(FileExists(folder));
}

TEST_F(TempsManagerTest, TwoChangedFilesAreAskedOnTwoActivationsInTheirOrder)
{
    std::wstring a = Unwatched(L"a.txt");
    std::wstring b = Unwatched(L"b.txt");
    PassSettlingTime();
    Edit(a, "saved");
    Edit(b, "saved");
    const std::wstring folder = ChangeReports::FolderOf(a);
    manager->OnFileChanged(folder, b, FILE_ACTION_MODIFIED);
    manager->OnFileRenamed(folder, folder + L"\\a.tmp", a);

    // A question's box runs a message loop, and the main window may be activated meanwhile:
    // no second question opens over the first.
    handler.duringAsk = [this] { manager->CheckModifiedFiles(); };
    manager->CheckModifiedFiles();
    ASSERT_EQ(1u, handler.asked.size());
    EXPECT_EQ(b, handler.asked[0]);
    manager->CheckModifiedFiles();
    ASSERT_EQ(2u, handler.asked.size());
    EXPECT_EQ(a, handler.asked[1]);
    manager->CheckModifiedFiles();
    EXPECT_EQ(2u, handler.asked.size());
}

TEST_F(TempsManagerTest, AskingAboutAllChangedFilesAsksEachOnce)
{
    std::wstring a = Unwatched(L"a.txt");
    std::wstring b = Unwatched(L"b.txt");
    std::wstring c = Unwatched(L"c.txt");
    PassSettlingTime();
    const std::wstring folder = ChangeReports::FolderOf(a);
    for (const auto& path : {a, c, b}) {
        Edit(path, "saved");
        manager->OnFileChanged(folder, path, FILE_ACTION_MODIFIED);
    }
    manager->CheckAllModifiedFiles();
    EXPECT_EQ((std::vector<std::wstring>{a, c, b}), handler.asked);
    EXPECT_EQ(3u, handler.written.size());
    manager->CheckAllModifiedFiles();
    EXPECT_EQ(3u, handler.asked.size());
}

TEST_F(TempsManagerTest, AnEditorThatSavesThroughARenameIsOfferedLikeADirectSave)
{
    std::wstring path = Extract(L"document.txt");
    PassSettlingTime();
    std::wstring temporary = manager->GetTempFolder() + L"\\view\\~document.tmp";
    ASSERT_TRUE(testsupport::WriteFileBytes(temporary, "saved by the editor"));
    // Some editors first move the old file aside.
    ASSERT_TRUE(::MoveFileExW(path.c_str(), (path + L".bak").c_str(), MOVEFILE_REPLACE_EXISTING));
    ASSERT_TRUE(::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
    ASSERT_TRUE(AsksOnActivation(path));
    EXPECT_EQ(path, handler.asked[0]);
    EXPECT_FALSE(AsksOnActivation(path));

    // The same from a Linux program, which replaces the file by renaming onto it.
    std::string unixTemporary = testsupport::UnixPath(temporary);
    auto run = testsupport::RunUnix("printf 'saved on linux' > " + testsupport::ShellQuote(unixTemporary) +
                                    " && mv -f " + testsupport::ShellQuote(unixTemporary) + " " +
                                    testsupport::ShellQuote(testsupport::UnixPath(path)));
    ASSERT_EQ(0, run.exitCode) << run.output;
    ASSERT_TRUE(AsksOnActivation(path));
    EXPECT_EQ(path, handler.asked[1]);
    EXPECT_EQ("saved on linux", testsupport::ReadFileBytes(path));
}

TEST_F(TempsManagerTest, AFileThatIsGoneIsNotOffered)
{
    std::wstring gone = Unwatched(L"gone.txt");
    std::wstring kept = Unwatched(L"kept.txt");
    PassSettlingTime();
    for (const auto& path : {gone, kept}) {
        Edit(path, "saved");
        manager->OnFileChanged(ChangeReports::FolderOf(path), path, FILE_ACTION_MODIFIED);
    }
    ASSERT_TRUE(::DeleteFileW(gone.c_str()));
    manager->CheckModifiedFiles();
    EXPECT_EQ((std::vector<std::wstring>{kept}), handler.asked);
}

// Before the archive's folder goes, a changed file is offered once more. What the user chose
// not to write back, or what could not be written back, stays on disk and the folder is named.
TEST_F(TempsManagerTest, ChangedFilesAreOfferedBeforeTheFolderGoesAndKeptWhenNotWrittenBack)
{
    const int none = -1;
    struct Case {
        const char* what;
        bool close;      // else another archive is opened
        int before;      // the answer on an earlier activation (a write-back then fails), or none
        int answer;      // the answer before the folder goes
        bool writeBackRuns;
        bool askedAgain;
        bool kept;
    } cases[] = {
        {"closing, written back", true, none, ITempsManagerHandler::WriteBack, true, true, false},
        {"opening another, written back", false, none, ITempsManagerHandler::WriteBack, true, true, false},
        {"closing, write-back fails", true, none, ITempsManagerHandler::WriteBack, false, true, true},
        {"opening another, write-back fails", false, none, ITempsManagerHandler::WriteBack, false, true, true},
        {"closing, box closed", true, none, ITempsManagerHandler::KeepWatching, true, true, true},
        {"opening another, declined", false, none, ITempsManagerHandler::StopWatching, true, true, false},
        {"closing, put off before, written back now", true, ITempsManagerHandler::KeepWatching,
         ITempsManagerHandler::WriteBack, true, true, false},
        {"closing, put off before and again", true, ITempsManagerHandler::KeepWatching,
         ITempsManagerHandler::KeepWatching, true, true, true},
        {"closing, failed before", true, ITempsManagerHandler::WriteBack, ITempsManagerHandler::WriteBack, false,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handler = FakeTempsHandler();
        manager->OpenTempFolder();
        const std::wstring folder = manager->GetTempFolder();
        std::wstring path = Extract(L"edited.txt");
        std::wstring untouched = Extract(L"untouched.txt");
        PassSettlingTime();
        Edit(path, "user's edit");
        Flush(path);
        handler.writeBackRuns = c.writeBackRuns;
        if (c.before != none) {
            handler.answers = {c.before};
            manager->CheckModifiedFiles();
            ASSERT_EQ(1u, handler.asked.size());
            // A report of the same save that comes only after the answer is no new change.
            manager->OnFileChanged(folder, path, FILE_ACTION_MODIFIED);
        }
        handler.answers = {c.answer};
        if (c.close)
            manager->CloseTempFolder();
        else
            manager->OpenTempFolder();

        const size_t asked = (c.before != none ? 1 : 0) + (c.askedAgain ? 1 : 0);
        EXPECT_EQ(std::vector<std::wstring>(asked, path), handler.asked) << "only the changed file is offered";
        EXPECT_EQ(c.kept ? "user's edit" : "", testsupport::ReadFileBytes(path));
        EXPECT_EQ(c.kept, FileExists(untouched)) << "the whole folder stays or goes";
        EXPECT_EQ(c.kept ? std::vector<std::wstring>{folder} : std::vector<std::wstring>(), handler.keptFolders);
        EXPECT_EQ(!c.close, !manager->GetTempFolder().empty());
        if (c.kept) testsupport::RunUnix("rm -rf " + testsupport::ShellQuote(testsupport::UnixPath(folder)));
    }
}

// At the end of the program the handler may be gone: nothing is asked or reported, and the
// changed file stays.
TEST_F(TempsManagerTest, AtTheEndOfTheProgramAChangedFileStaysWithoutAQuestion)
{
    std::wstring path = Extract(L"unasked.txt");
    PassSettlingTime();
    Edit(path, "user's edit");
    Flush(path);
    manager.reset();
    EXPECT_EQ("user's edit", testsupport::ReadFileBytes(path));
    EXPECT_TRUE(handler.asked.empty());
    EXPECT_TRUE(handler.keptFolders.empty());
}

TEST_F(TempsManagerTest, AnUnregisteredFileIsNoLongerOfferedButAChangeBeforeStays)
{
    std::wstring dropped = Unwatched(L"dropped.txt");
    std::wstring watched = Unwatched(L"watched.txt");
    std::wstring pending = Unwatched(L"pending.txt");
    PassSettlingTime();
    const std::wstring folder = ChangeReports::FolderOf(dropped);
    for (const auto& path : {dropped, watched, pending}) Edit(path, "saved");
    manager->OnFileChanged(folder, pending, FILE_ACTION_MODIFIED);
    manager->UnregisterFile(dropped);
    manager->UnregisterFile(pending);
    manager->UnregisterFile(folder + L"\\view\\never-registered.txt");
    for (const auto& path : {dropped, watched}) manager->OnFileChanged(folder, path, FILE_ACTION_MODIFIED);
    manager->CheckAllModifiedFiles();
    EXPECT_EQ((std::vector<std::wstring>{pending, watched}), handler.asked);
}

TEST_F(TempsManagerTest, AnUnregisteredFileIsNoLongerOfferedThroughTheMonitor)
{
    std::wstring dropped = Extract(L"dropped.txt");
    std::wstring watched = Extract(L"watched.txt");
    manager->UnregisterFile(dropped);
    PassSettlingTime();
    Edit(dropped, "saved after the unregistration");
    Edit(watched, "saved");
    ASSERT_TRUE(AsksOnActivation(watched));
    EXPECT_EQ((std::vector<std::wstring>{watched}), handler.asked);
    EXPECT_FALSE(AsksOnActivation(watched));
}

// A question the user closes without an answer leaves the file watched: nothing is asked until
// the file changes again, and then it is asked again.
TEST_F(TempsManagerTest, AfterAPutOffQuestionTheNextChangeAsksAgain)
{
    std::wstring path = Extract(L"later.txt");
    PassSettlingTime();
    handler.answers = {ITempsManagerHandler::KeepWatching};
    Edit(path, "first save");
    ASSERT_TRUE(AsksOnActivation(path));
    EXPECT_TRUE(handler.written.empty());
    EXPECT_FALSE(AsksOnActivation(path)) << "no change, no question";
    // A report of the put-off save that comes only after the answer is no new change.
    manager->OnFileChanged(manager->GetTempFolder(), path, FILE_ACTION_MODIFIED);
    EXPECT_FALSE(AsksOnActivation(path));

    Edit(path, "second save");
    ASSERT_TRUE(AsksOnActivation(path));
    EXPECT_EQ(path, handler.asked[1]);
    ASSERT_EQ(1u, handler.written.size());
    EXPECT_EQ(path, handler.written[0].path);
    // Late reports of the save find the file as it went back: no question.
    manager->OnFileChanged(manager->GetTempFolder(), path, FILE_ACTION_MODIFIED);
    EXPECT_FALSE(AsksOnActivation(path));
    EXPECT_EQ(2u, handler.asked.size());

    // Written back: closing deletes the folder without a word.
    const std::wstring folder = manager->GetTempFolder();
    manager->CloseTempFolder();
    EXPECT_FALSE(FileExists(folder));
    EXPECT_TRUE(handler.keptFolders.empty());
    EXPECT_EQ(2u, handler.asked.size());
}

TEST_F(TempsManagerTest, AFileWhoseWriteBackCannotRunIsKept)
{
    std::wstring path = Extract(L"unsaved.txt");
    PassSettlingTime();
    Edit(path, "user's edit");
    handler.writeBackRuns = false;
    ASSERT_TRUE(AsksOnActivation(path));
    ASSERT_EQ(1u, handler.written.size());
    manager->CloseTempFolder();
    EXPECT_EQ("user's edit", testsupport::ReadFileBytes(path));

    // Once a write-back has run, closing deletes the folder.
    manager->OpenTempFolder();
    std::wstring saved = Extract(L"saved.txt");
    PassSettlingTime();
    Edit(saved, "user's edit");
    handler.writeBackRuns = true;
    ASSERT_TRUE(AsksOnActivation(saved));
    std::wstring folder = manager->GetTempFolder();
    manager->CloseTempFolder();
    EXPECT_FALSE(FileExists(folder));
}

// The write-back finds the archive gone and closes the archive's folder from inside the
// handler, while the editor saves again and the monitor thread reports it: nothing waits for
// the manager's lock, and the file the user chose to save is still there afterwards.
TEST_F(TempsManagerTest, AWriteBackThatClosesTheFolderKeepsTheFileAndDoesNotDeadlock)
{
    std::wstring path = Extract(L"edited.txt");
    PassSettlingTime();
    Edit(path, "user's edit");
    handler.duringWriteBack = [&] {
        Edit(path, "user's second edit");
        Flush(path);   // the monitor thread has taken the save meanwhile
        manager->CloseTempFolder();
    };
    const std::wstring folder = manager->GetTempFolder();
    ASSERT_TRUE(AsksOnActivation(path));
    ASSERT_EQ(1u, handler.written.size());
    EXPECT_EQ(1u, handler.asked.size()) << "the close inside the write-back asks nothing again";
    EXPECT_TRUE(manager->GetTempFolder().empty());
    EXPECT_EQ("user's second edit", testsupport::ReadFileBytes(path));
    EXPECT_EQ((std::vector<std::wstring>{folder}), handler.keptFolders);
}

TEST(TempsManagerFolders, AFolderThatCannotBeMadeIsReportedAndNothingIsMade)
{
    TempDir dir;
    ASSERT_TRUE(testsupport::WriteFileBytes(dir / L"file", "x"));
    std::wstring previous = Folders().temporaryFolder.Get();
    std::wstring impossible = dir / L"file\\temp";
    AssignWithoutSaving(Folders().temporaryFolder, impossible);
    {
        FakeTempsHandler handler;
        TempsManager manager;
        manager.SetHandler(&handler);
        EXPECT_EQ((std::vector<std::wstring>{impossible}), handler.folderErrors);
        EXPECT_TRUE(manager.GetRunTempFolder().empty());

        manager.OpenTempFolder();
        EXPECT_EQ(2u, handler.folderErrors.size());
        EXPECT_TRUE(manager.GetTempFolder().empty());
        EXPECT_TRUE(manager.GetUniqueTempPath().empty());
        manager.RegisterFile(dir / L"file", L"file", L"");
        manager.CheckModifiedFiles();
        manager.CloseTempFolder();
        EXPECT_TRUE(handler.asked.empty());
    }
    AssignWithoutSaving(Folders().temporaryFolder, previous);
}

TEST(TempsManagerInstance, IsOneObjectForTheWholeProcess)
{
    ITempsManager* first = TempsManager::Instance();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, TempsManager::Instance());
}

TEST(TempPaths, ComparesElementByElementAndLettersExactly)
{
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    } cases[] = {
        {L"C:\\t\\a.txt", L"C:\\t\\a.txt", true},
        {L"C:\\t\\a.txt", L"C:/t/a.txt", true},
        {L"C:\\t\\\\a.txt", L"C:\\t\\a.txt", true},
        {L"C:\\t\\a.txt", L"C:\\T\\a.txt", false},
        {L"C:\\t\\a.txt", L"C:\\t\\a.txt2", false},
        {L"\\\\srv\\share\\a", L"\\srv\\share\\a", false},
        // The engine names extracted files with the long-path prefix; the monitor does not.
        {L"\\\\?\\C:\\t\\a.txt", L"C:\\t\\a.txt", true},
        {L"\\\\?\\UNC\\srv\\share\\a", L"\\\\srv\\share\\a", true},
        {L"\\\\?\\UNC\\srv\\share\\a", L"\\srv\\share\\a", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.same, IsSamePath(c.a, c.b)) << testsupport::Utf8(c.a) << " / " << testsupport::Utf8(c.b);
}

} // namespace
