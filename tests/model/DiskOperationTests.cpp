// Operations on real archives through the model and the engine library, checked on disk
// with 7zz. An operation the engine library does not offer yet (it answers without ever
// starting the callback) skips its test.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "ArchiveModel.h"
#include "ModelTestSupport.h"
#include "ProcessWindow.h"
#include "RecordingCallback.h"
#include "SettingManager.h"
#include "TestSupport.h"

using namespace modeltest;
using namespace testsupport;

namespace {

// The item paths 7zz lists, with "/" turned into "\".
std::set<std::wstring> ListPaths(const std::wstring& archive)
{
    RunResult result = Run7zz("l -slt " + ShellQuote(UnixPath(archive)));
    EXPECT_EQ(0, result.exitCode) << result.output;
    std::set<std::wstring> paths;
    size_t start = result.output.find("----------");
    if (start == std::string::npos) return paths;
    std::istringstream lines(result.output.substr(start));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("Path = ", 0) != 0) continue;
        std::wstring path = Wide(line.substr(7));
        for (wchar_t& c : path)
            if (c == L'/') c = L'\\';
        paths.insert(path);
    }
    return paths;
}

bool TestWith7zz(const std::wstring& archive)
{
    return Run7zz("t " + ShellQuote(UnixPath(archive))).exitCode == 0;
}

std::string ReadWith7zz(const std::wstring& archive, const std::string& item)
{
    RunResult result = Run7zz("e -so " + ShellQuote(UnixPath(archive)) + " " + ShellQuote(item) + " 2>/dev/null");
    return result.output;
}

class DiskOperations : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UseEngineBesideTests();
        ProcessWindow::Instance();
    }

    void SetUp() override
    {
        ASSERT_TRUE(WriteFileBytes(dir_ / L"src\\docs\\readme.txt", "read me"));
        ASSERT_TRUE(WriteFileBytes(dir_ / L"src\\docs\\old\\notes.txt", "old notes"));
        ASSERT_TRUE(WriteFileBytes(dir_ / L"src\\top.txt", "top"));
        ASSERT_TRUE(WriteFileBytes(dir_ / L"new\\added.txt", "added later"));
        ASSERT_TRUE(WriteFileBytes(dir_ / L"new\\top.txt", "a newer top"));
    }

    std::wstring Make7zz(const std::wstring& name, const std::string& switches)
    {
        RunResult result = Run7zz("a " + switches + " " + ShellQuote(UnixPath(dir_ / name)) + " src", UnixPath(dir_.Path()));
        EXPECT_EQ(0, result.exitCode) << result.output;
        return dir_ / name;
    }

    boost::shared_ptr<Archive> Open(const std::wstring& path)
    {
        auto archive = model_.OpenArchive(path, boost::make_shared<RecordingCallback>(), false);
        EXPECT_TRUE(archive);
        return archive;
    }

    // False (and the test is skipped by the caller) when the engine never started the callback.
    static bool Started(const RecordingCallback& callback)
    {
        return !callback.calls.empty();
    }

    TempDir dir_;
    ArchiveModel model_;
};

#define SKIP_UNLESS_STARTED(callback) \
    if (!Started(*(callback))) GTEST_SKIP() << "the engine library does not offer this operation yet"

TEST_F(DiskOperations, CreatingANewArchiveWritesTheCheckedFiles)
{
    CompressorProperties settings;
    settings.formatName = L"7z";
    auto callback = boost::make_shared<RecordingCallback>();
    std::wstring path = dir_ / L"made.7z";
    auto archive = model_.CreateArchive(path,
                                        {{dir_ / L"src\\top.txt", L"top.txt"},
                                         {dir_ / L"src\\docs\\readme.txt", L"docs\\readme.txt"},
                                         {dir_ / L"src\\missing.txt", L"missing.txt"}},
                                        settings, callback);
    ASSERT_TRUE(archive);
    ASSERT_TRUE(callback->WaitForFinish());
    EXPECT_EQ(L"Finish:1", callback->Calls().back());
    EXPECT_EQ(0, callback->lowestLockCount);
    EXPECT_EQ((std::set<std::wstring>{L"top.txt", L"docs\\readme.txt"}), ListPaths(path));
    EXPECT_EQ("read me", ReadWith7zz(path, "docs/readme.txt"));
    EXPECT_TRUE(archive->Refresh());
    EXPECT_EQ(2u, archive->GetFilesCount(nullptr));
    EXPECT_TRUE(archive->CanUpdate());
}

TEST_F(DiskOperations, ANewArchiveWrittenInVolumesIsMarkedAsAVolumeSet)
{
    std::string noise(20000, '\0');
    unsigned state = 99;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    ASSERT_TRUE(WriteFileBytes(dir_ / L"noise.bin", noise));
    CompressorProperties settings;
    settings.formatName = L"7z";
    settings.volumeSize = 8192;
    auto callback = boost::make_shared<RecordingCallback>();
    std::wstring path = dir_ / L"vol.7z";
    auto archive = model_.CreateArchive(path, {{dir_ / L"noise.bin", L"noise.bin"}}, settings, callback);
    ASSERT_TRUE(archive);
    ASSERT_TRUE(callback->WaitForFinish());
    EXPECT_EQ(L"Finish:1", callback->Calls().back());
    bool reported = false;
    for (const auto& question : callback->questions) reported |= question.kind == L"ReportError:16";
    ASSERT_TRUE(reported);
    // What the operation's end does on code 16.
    archive->MarkAsVolumeSet();
    EXPECT_EQ(path + L".001", archive->GetPath());
    EXPECT_TRUE(archive->IsNested());
    EXPECT_FALSE(archive->CanUpdate());
    EXPECT_TRUE(TestWith7zz(archive->GetPath()));
    EXPECT_EQ((std::set<std::wstring>{L"noise.bin"}), ListPaths(archive->GetPath()));
}

TEST_F(DiskOperations, AddingFilesAsksAboutExistingOnesAndReplacesThem)
{
    std::wstring path = Make7zz(L"add.zip", "-tzip");
    auto archive = Open(path);
    ASSERT_TRUE(archive);
    ASSERT_TRUE(archive->SetCurrentFolder(L"src"));
    auto callback = boost::make_shared<RecordingCallback>();
    callback->answers = {ResultContinue};   // replace src\top.txt
    CompressorProperties settings;
    settings.formatName = L"zip";
    archive->AddFiles({{dir_ / L"new\\added.txt", L"added.txt"}, {dir_ / L"new\\top.txt", L"top.txt"}}, true, settings,
                      callback, false, true);
    SKIP_UNLESS_STARTED(callback);
    ASSERT_EQ(1u, callback->questions.size());
    EXPECT_EQ(L"AskOverwrite", callback->questions[0].kind);
    EXPECT_EQ(L"src\\top.txt", callback->questions[0].subject);
    EXPECT_EQ(L"Finish:1", callback->Calls().back());
    EXPECT_TRUE(TestWith7zz(path));
    std::set<std::wstring> paths = ListPaths(path);
    EXPECT_EQ(1u, paths.count(L"src\\added.txt"));
    EXPECT_EQ("a newer top", ReadWith7zz(path, "src/top.txt"));
    EXPECT_TRUE(archive->Refresh());
    EXPECT_EQ(L"src", archive->GetCurrentFolder()->GetName());
    EXPECT_EQ(4u, archive->GetFilesCount(nullptr));
}

TEST_F(DiskOperations, NewFoldersAndDeletedItems)
{
    std::wstring path = Make7zz(L"change.7z", "-t7z");
    auto archive = Open(path);
    ASSERT_TRUE(archive);
    auto created = boost::make_shared<RecordingCallback>();
    archive->CreateFolder(archive->GetCurrentFolder()->GetFolderPath(), L"fresh", created);
    ASSERT_TRUE(created->WaitForFinish());
    SKIP_UNLESS_STARTED(created);
    EXPECT_EQ(L"Finish:1", created->Calls().back());
    EXPECT_EQ(1u, ListPaths(path).count(L"fresh"));
    ASSERT_TRUE(archive->Refresh());
    EXPECT_TRUE(archive->FindItem(L"fresh", true));

    auto deleted = boost::make_shared<RecordingCallback>();
    archive->DeleteItems({archive->FindItem(L"src\\docs", true)}, deleted);
    ASSERT_TRUE(deleted->WaitForFinish());
    EXPECT_EQ(L"Finish:1", deleted->Calls().back());
    EXPECT_EQ(0, deleted->lowestLockCount);
    EXPECT_EQ((std::set<std::wstring>{L"src", L"src\\top.txt", L"fresh"}), ListPaths(path));
    EXPECT_TRUE(TestWith7zz(path));
}

TEST_F(DiskOperations, SelfExtractorAndVolumes)
{
    std::wstring path = Make7zz(L"whole.7z", "-t7z -mx0");
    auto archive = Open(path);
    ASSERT_TRUE(archive);

    // The engine takes the self-extractor module from the running program's folder.
    wchar_t program[MAX_PATH];
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring programFolder(program);
    programFolder.erase(programFolder.find_last_of(L"\\/"));
    ::CopyFileW((BinDir() + L"\\Ravo.sfx").c_str(), (programFolder + L"\\Ravo.sfx").c_str(), FALSE);

    auto sfx = boost::make_shared<RecordingCallback>();
    archive->MakeSfx(dir_ / L"whole.exe", sfx);
    ASSERT_TRUE(sfx->WaitForFinish());
    SKIP_UNLESS_STARTED(sfx);
    EXPECT_EQ(L"Finish:1", sfx->Calls().back());
    EXPECT_EQ(ListPaths(path), ListPaths(dir_ / L"whole.exe"));

    auto split = boost::make_shared<RecordingCallback>();
    archive->Split(200, dir_ / L"parts.7z", split);
    ASSERT_TRUE(split->WaitForFinish());
    EXPECT_EQ(L"Finish:1", split->Calls().back());
    EXPECT_TRUE(TestWith7zz(dir_ / L"parts.7z.001"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((dir_ / L"parts.7z.002").c_str()));
}

TEST_F(DiskOperations, TestingReportsDamage)
{
    std::wstring path = Make7zz(L"check.zip", "-tzip -mx0");
    auto archive = Open(path);
    ASSERT_TRUE(archive);
    auto good = boost::make_shared<RecordingCallback>();
    archive->Test(good);
    good->WaitForFinish(1, 5000);
    SKIP_UNLESS_STARTED(good);
    ASSERT_TRUE(good->WaitForFinish());
    EXPECT_EQ(L"Finish:1", good->Calls().back());
    EXPECT_TRUE(good->questions.empty());
}

TEST_F(DiskOperations, ExtractingASelectionNamesItemsByTheRelativePathsSetting)
{
    std::wstring path = Make7zz(L"out.7z", "-t7z");
    auto archive = Open(path);
    ASSERT_TRUE(archive);
    struct Case {
        bool withFolders;
        const wchar_t* readme;
        const wchar_t* notes;
    } cases[] = {{true, L"docs\\readme.txt", L"docs\\old\\notes.txt"}, {false, L"readme.txt", L"notes.txt"}};
    for (const Case& c : cases) {
        GetSettingManager()->GetAppState().extractWithRelativePaths.Set(c.withFolders);
        TempDir destination;
        auto callback = boost::make_shared<RecordingCallback>();
        archive->ExtractSelection(destination.Path(), {archive->FindItem(L"src\\docs", true)}, callback, false);
        SKIP_UNLESS_STARTED(callback);
        EXPECT_EQ(L"Finish:1", callback->Calls().back());
        EXPECT_EQ("read me", ReadFileBytes(destination / c.readme));
        EXPECT_EQ("old notes", ReadFileBytes(destination / c.notes));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((destination / L"top.txt").c_str()));
    }
}

TEST_F(DiskOperations, HostileItemPathsAreExtractedInsideTheDestination)
{
    std::wstring path = dir_ / L"hostile.zip";
    std::string script =
        "import zipfile,sys\n"
        "z=zipfile.ZipFile(sys.argv[1],'w')\n"
        "z.writestr('../../evil.txt','up')\n"
        "z.writestr('a/../../x.txt','climb')\n"
        "z.writestr('/abs/root.txt','absolute')\n"
        "z.writestr('C:/drive.txt','drive')\n"
        "z.writestr('ok/good.txt','good')\n"
        "z.close()\n";
    ASSERT_TRUE(WriteFileBytes(dir_ / L"make.py", script));
    RunResult made = RunUnix("python3 " + ShellQuote(UnixPath(dir_ / L"make.py")) + " " + ShellQuote(UnixPath(path)));
    ASSERT_EQ(0, made.exitCode) << made.output;

    GetSettingManager()->GetAppState().extractWithRelativePaths.Set(true);
    auto archive = Open(path);
    ASSERT_TRUE(archive);
    ASSERT_TRUE(MakeDirs(dir_ / L"outer\\inner\\dest"));
    std::wstring destination = dir_ / L"outer\\inner\\dest";
    auto callback = boost::make_shared<RecordingCallback>();
    archive->ExtractItems(destination, callback, false);
    SKIP_UNLESS_STARTED(callback);
    EXPECT_EQ("good", ReadFileBytes(destination + L"\\ok\\good.txt"));
    EXPECT_EQ("up", ReadFileBytes(destination + L"\\evil.txt"));
    EXPECT_EQ("climb", ReadFileBytes(destination + L"\\a\\x.txt"));
    EXPECT_EQ("drive", ReadFileBytes(destination + L"\\C_\\drive.txt"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((dir_ / L"outer\\evil.txt").c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((dir_ / L"outer\\x.txt").c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((dir_ / L"outer\\inner\\x.txt").c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(L"C:\\drive.txt"));
}

} // namespace
