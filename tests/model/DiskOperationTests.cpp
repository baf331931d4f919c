// Operations on real archives through the model and the engine library, checked on disk
// with 7zz. Every operation must start and end its callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <sstream>

#include "foundation/ProcessWindow.h"
#include "model/ArchiveModel.h"
#include "ModelTestSupport.h"
#include "RecordingCallback.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

using namespace modeltest;
using namespace testsupport;

namespace {

// The item paths 7zz lists, with "/" turned into "\".
std::set<std::wstring> ListPaths(const std::wstring& archive)
{
    // Reads 7zz's technical listing (-slt). A failed run is flagged but still parsed, and output
    // with no dashed separator yields an empty set.
    RunResult result = Run7zz("l -slt " + ShellQuote(UnixPath(archive)));
    EXPECT_EQ(0, result.exitCode) << result.output;
    std::set<std::wstring> paths;
    // Only lines from the first dashed line on are read, so a Path line above it is not taken as
    // an item.
    size_t start = result.output.find("----------");
    if (start == std::string::npos) return paths;
    std::istringstream lines(result.output.substr(start));
    std::string line;
    while (std::getline(lines, line)) {
        // 7zz may end lines with CR LF. Without dropping the CR, each path would keep a trailing
        // carriage return.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // rfind with position 0 can only match at the start, so this is a prefix test. The path is
        // everything after the seven characters of "Path = ".
        if (line.rfind("Path = ", 0) != 0) continue;
        std::wstring path = Wide(line.substr(7));
        for (wchar_t& c : path)
            if (c == L'/') c = L'\\';
        paths.insert(path);
    }
    return paths;
}

// True when 7zz's integrity test of the archive exits with code 0.
bool TestWith7zz(const std::wstring& archive)
{
    return Run7zz("t " + ShellQuote(UnixPath(archive))).exitCode == 0;
}


class DiskOperations : public ::testing::Test {
protected:
    // Runs once for the suite. It selects the engine that sits next to the test program and
    // creates the process window instance before any test runs an operation.
    static void SetUpTestSuite()
    {
        UseEngineBesideTests();
        ProcessWindow::Instance();
    }

    void SetUp() override
    {
        // Each test gets fresh sources. src holds docs\readme.txt, docs\old\notes.txt and top.txt,
        // while new holds added.txt and a different top.txt used for replacing.
        ASSERT_TRUE(WriteFileBytes(dir_ / L"src\\docs\\readme.txt", "read me"));
        ASSERT_TRUE(WriteFileBytes(dir_ / L"src\\docs\\old\\notes.txt", "old notes"));
        ASSERT_TRUE(WriteFileBytes(dir_ / L"src\\top.txt", "top"));
        ASSERT_TRUE(WriteFileBytes(dir_ / L"new\\added.txt", "added later"));
        ASSERT_TRUE(WriteFileBytes(dir_ / L"new\\top.txt", "a newer top"));
    }

    std::wstring Make7zz(const std::wstring& name, const std::string& switches)
    {
        // 7zz runs in dir_ with the relative name src, so every item is stored under src\. The
        // path is returned even after a failed run, which EXPECT has already flagged.
        RunResult result = Run7zz("a " + switches + " " + ShellQuote(UnixPath(dir_ / name)) + " src", UnixPath(dir_.Path()));
        EXPECT_EQ(0, result.exitCode) << result.output;
        return dir_ / name;
    }

    boost::shared_ptr<Archive> Open(const std::wstring& path)
    {
        // This uses EXPECT rather than ASSERT, so a null result is still returned and each caller
        // asserts on it again.
        auto archive = model_.OpenArchive(path, boost::make_shared<RecordingCallback>(), false);
        EXPECT_TRUE(archive);
        return archive;
    }

    TempDir dir_;
    ArchiveModel model_;
};

// src\missing.txt does not exist on disk. It is left out, and the operation still finishes with 1
// and two files.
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
    EXPECT_EQ("read me", ItemWith7zz(path, "docs/readme.txt"));
    // Refresh rereads the new archive, which now lists the two written files and accepts updates.
    EXPECT_TRUE(archive->Refresh());
    EXPECT_EQ(2u, archive->GetFilesCount(nullptr));
    EXPECT_TRUE(archive->CanUpdate());
}

TEST_F(DiskOperations, ANewArchiveWrittenInVolumesIsMarkedAsAVolumeSet)
{
    // Builds 20000 pseudo-random bytes from a linear congruential step, keeping bits 16 to 23 of
    // each state. These barely compress, so the 8192-byte volume size forces several volumes.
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
    // Writing in volumes must reach the callback as ReportError with code 16.
    for (const auto& question : callback->questions) reported |= question.kind == L"ReportError:16";
    ASSERT_TRUE(reported);
    // What the operation's end does on code 16.
    archive->MarkAsVolumeSet();
    // Once marked, the archive points at the first volume (the path plus .001), counts as nested
    // and accepts no updates. 7zz reads the whole set from that volume.
    EXPECT_EQ(path + L".001", archive->GetPath());
    EXPECT_TRUE(archive->IsNested());
    EXPECT_FALSE(archive->CanUpdate());
    EXPECT_TRUE(TestWith7zz(archive->GetPath()));
    EXPECT_EQ((std::set<std::wstring>{L"noise.bin"}), ListPaths(archive->GetPath()));
}

TEST_F(DiskOperations, AddingFilesAsksAboutExistingOnesAndReplacesThem)
{
    // With src as the current folder, the given names land under src\. Only top.txt meets an
    // existing item, and the single answer replaces it.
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
    ASSERT_TRUE(callback->WaitForFinish());
    // added.txt is new and raises no question. The one AskOverwrite names the item's path inside
    // the archive.
    ASSERT_EQ(1u, callback->questions.size());
    EXPECT_EQ(L"AskOverwrite", callback->questions[0].kind);
    EXPECT_EQ(L"src\\top.txt", callback->questions[0].subject);
    EXPECT_EQ(L"Finish:1", callback->Calls().back());
    EXPECT_TRUE(TestWith7zz(path));
    std::set<std::wstring> paths = ListPaths(path);
    EXPECT_EQ(1u, paths.count(L"src\\added.txt"));
    EXPECT_EQ("a newer top", ItemWith7zz(path, "src/top.txt"));
    EXPECT_TRUE(archive->Refresh());
    EXPECT_EQ(L"src", archive->GetCurrentFolder()->GetName());
    // The refresh keeps src as the current folder. The four files are readme.txt, notes.txt,
    // top.txt and added.txt.
    EXPECT_EQ(4u, archive->GetFilesCount(nullptr));
}

TEST_F(DiskOperations, ClashesAndLongDiskPathsAreAskedAboutAndOnlyKeptFilesAreWritten)
{
    // 260 n characters make the disk path longer than 255, and the operation reports that path
    // instead of writing it.
    const std::wstring longPath = dir_ / (L"deep\\" + std::wstring(260, L'n') + L".txt");
    ASSERT_LT(255u, longPath.size());
    const std::wstring file = dir_ / L"new\\added.txt";
    struct Case {
        const char* name;
        std::deque<ECallbackResult> answers;   // for the two clashes, then the long path
        bool written;
    } cases[] = {
        {"left out", {ResultContinue, ResultContinue, ResultSkip}, true},
        {"stopped at the long path", {ResultContinue, ResultContinue, ResultAbort}, false},
        {"stopped at a clash", {ResultAbort}, false},
    };
    // Each case builds clash.7z again, because the previous one is deleted at the end of the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring path = Make7zz(L"clash.7z", "-t7z");
        std::set<std::wstring> before = ListPaths(path);
        ASSERT_EQ(1u, before.count(L"src\\docs"));
        ASSERT_EQ(1u, before.count(L"src\\top.txt"));
        auto archive = Open(path);
        ASSERT_TRUE(archive);
        auto callback = boost::make_shared<RecordingCallback>();
        callback->answers = c.answers;
        CompressorProperties settings;
        settings.formatName = L"7z";
        // Of the five entries, only fresh.txt and later.txt can be written. Two clash with items
        // the archive lists, and one names an over-long disk path. later.txt comes after every
        // question, so an abort must stop it too.
        archive->AddFiles({{file, L"src\\fresh.txt"},
                           {file, L"src\\docs"},             // a file where a listed folder stands
                           {file, L"src\\top.txt\\y.txt"},   // a folder needed where a file stands
                           {longPath, L"long.txt"},
                           {file, L"src\\later.txt"}},
                          true, settings, callback, false, false);
        ASSERT_TRUE(callback->WaitForFinish());
        std::vector<std::wstring> calls = callback->Calls();
        // Exactly one Finish is sent, carrying 1 only when the kept files were written. An abort
        // at either point leaves the archive as it was.
        EXPECT_EQ(1, std::count(calls.begin(), calls.end(), c.written ? L"Finish:1" : L"Finish:0"));
        EXPECT_EQ(1u, std::count_if(calls.begin(), calls.end(),
                                    [](const std::wstring& call) { return call.rfind(L"Finish", 0) == 0; }));
        EXPECT_EQ(0, callback->lowestLockCount);

        // There is one question per answer. An abort at the first clash ends the asking, so the
        // later questions are never posed.
        const size_t asked = c.answers.size();
        ASSERT_EQ(asked, callback->questions.size());
        // The two clashes share one report code, and the long path has a different one.
        const wchar_t* kinds[] = {L"ReportError:18", L"ReportError:18", L"ReportError:17"};
        // The clashes name the archive's items, the long path the file on disk.
        const std::wstring subjects[] = {L"src\\docs", L"src\\top.txt", longPath};
        for (size_t i = 0; i < asked; ++i) {
            EXPECT_EQ(kinds[i], callback->questions[i].kind);
            EXPECT_EQ(subjects[i], callback->questions[i].subject);
        }

        EXPECT_TRUE(TestWith7zz(path));
        // Aborted cases expect the listing from before the add. A skip keeps the two plain new
        // files.
        std::set<std::wstring> expected = before;
        if (c.written) {
            expected.insert(L"src\\fresh.txt");
            expected.insert(L"src\\later.txt");
        }
        EXPECT_EQ(expected, ListPaths(path));
        if (c.written) EXPECT_EQ("added later", ItemWith7zz(path, "src/fresh.txt"));
        // The archive is released and closed in the model before its file is deleted, so the next
        // case starts from a new clash.7z.
        archive.reset();
        model_.CloseArchive();
        ::DeleteFileW(path.c_str());
    }
}

TEST_F(DiskOperations, NewFoldersAndDeletedItems)
{
    std::wstring path = Make7zz(L"change.7z", "-t7z");
    auto archive = Open(path);
    ASSERT_TRUE(archive);
    auto created = boost::make_shared<RecordingCallback>();
    // The folder is created at the current folder's path, which is the root right after opening,
    // so fresh appears at the top level.
    archive->CreateFolder(archive->GetCurrentFolder()->GetFolderPath(), L"fresh", created);
    ASSERT_TRUE(created->WaitForFinish());
    EXPECT_EQ(L"Start", created->Calls().front());
    EXPECT_EQ(L"Finish:1", created->Calls().back());
    EXPECT_EQ(1u, ListPaths(path).count(L"fresh"));
    ASSERT_TRUE(archive->Refresh());
    EXPECT_TRUE(archive->FindItem(L"fresh", true));

    auto deleted = boost::make_shared<RecordingCallback>();
    // Deleting src\docs removes everything under it, leaving only src, src\top.txt and fresh.
    archive->DeleteItems({archive->FindItem(L"src\\docs", true)}, deleted);
    ASSERT_TRUE(deleted->WaitForFinish());
    EXPECT_EQ(L"Finish:1", deleted->Calls().back());
    EXPECT_EQ(0, deleted->lowestLockCount);
    EXPECT_EQ((std::set<std::wstring>{L"src", L"src\\top.txt", L"fresh"}), ListPaths(path));
    EXPECT_TRUE(TestWith7zz(path));

    // The refresh that ends a successful delete shows the archive as it now is.
    ASSERT_TRUE(archive->SetCurrentFolder(L"src\\docs"));
    // The current folder was just set to the deleted src\docs. After this refresh, the archive
    // shows the root instead.
    ASSERT_TRUE(archive->Refresh());
    std::set<std::wstring> files;
    for (const auto& file : archive->GetAllFiles()) files.insert(file->GetFullPath());
    EXPECT_EQ((std::set<std::wstring>{L"src\\top.txt"}), files);
    // The deepest folder on the way is all that is left of src\docs.
    EXPECT_EQ(L"src", archive->FindItem(L"src\\docs", true)->GetName());
    EXPECT_EQ(L"fresh", archive->FindItem(L"fresh", true)->GetName());
    EXPECT_EQ(archive->GetRootFolder(), archive->GetCurrentFolder());
}

TEST_F(DiskOperations, SelfExtractorAndVolumes)
{
    // -mx0 stores items without compression.
    std::wstring path = Make7zz(L"whole.7z", "-t7z -mx0");
    auto archive = Open(path);
    ASSERT_TRUE(archive);

    auto sfx = boost::make_shared<RecordingCallback>();
    // The self-extractor must list the same items as the archive it was made from.
    archive->MakeSfx(dir_ / L"whole.exe", sfx);
    ASSERT_TRUE(sfx->WaitForFinish());
    EXPECT_EQ(L"Finish:1", sfx->Calls().back());
    EXPECT_EQ(ListPaths(path), ListPaths(dir_ / L"whole.exe"));

    auto split = boost::make_shared<RecordingCallback>();
    // Splitting into 200-byte parts gives a parts.7z.001 that 7zz can test, plus at least a second
    // part on disk.
    archive->Split(200, dir_ / L"parts.7z", split);
    ASSERT_TRUE(split->WaitForFinish());
    EXPECT_EQ(L"Finish:1", split->Calls().back());
    EXPECT_TRUE(TestWith7zz(dir_ / L"parts.7z.001"));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((dir_ / L"parts.7z.002").c_str()));
}

TEST_F(DiskOperations, TestingReportsDamage)
{
    // Both a zip and a 7z are stored with -mx0, so the text "read me" appears in the archive bytes
    // as written and can be found and changed.
    struct Case {
        const wchar_t* name;
        const char* switches;
    } cases[] = {{L"check.zip", "-tzip -mx0"}, {L"check.7z", "-t7z -mx0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        std::wstring path = Make7zz(c.name, c.switches);
        auto archive = Open(path);
        ASSERT_TRUE(archive);
        auto good = boost::make_shared<RecordingCallback>();
        archive->Test(good);
        ASSERT_TRUE(good->WaitForFinish());
        EXPECT_EQ(L"Start", good->Calls().front());
        EXPECT_EQ(L"Finish:1", good->Calls().back());
        EXPECT_TRUE(good->questions.empty());
        archive.reset();
        model_.CloseArchive();

        // One byte of the stored text of docs\readme.txt changed in place.
        std::string bytes = ReadFileBytes(path);
        size_t at = bytes.find("read me");
        ASSERT_NE(std::string::npos, at);
        // at + 3 is the d of "read", so the stored text becomes "reaD me" and keeps its length.
        bytes[at + 3] = 'D';
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        ASSERT_FALSE(TestWith7zz(path)) << "the damage is real";

        archive = Open(path);
        ASSERT_TRUE(archive);
        auto damaged = boost::make_shared<RecordingCallback>();
        archive->Test(damaged);
        ASSERT_TRUE(damaged->WaitForFinish());
        std::vector<std::wstring> calls = damaged->Calls();
        // The engine ends a test that ran to its end with true; the damage reaches the user
        // through the report of the item.
        EXPECT_EQ(1, std::count_if(calls.begin(), calls.end(),
                                   [](const std::wstring& call) { return call.rfind(L"Finish", 0) == 0; }));
        bool reported = false;
        for (const auto& question : damaged->questions) {
            // Only ReportError with code 1 or 3 counts, and each such report must name readme.txt.
            if (question.kind != L"ReportError:1" && question.kind != L"ReportError:3") continue;
            reported = true;
            EXPECT_NE(std::wstring::npos, question.subject.find(L"readme.txt")) << Utf8(question.subject);
        }
        EXPECT_TRUE(reported) << "a data or CRC error for the damaged item";
        archive.reset();
        model_.CloseArchive();
    }
}

TEST_F(DiskOperations, MergingAVolumeSetWritesOneArchive)
{
    // 6000 pseudo-random bytes, stored by -mx0 in 2 KiB volumes (-v2k), give at least three parts,
    // which the next check confirms.
    std::string noise(6000, '\0');
    unsigned state = 7;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    ASSERT_TRUE(WriteFileBytes(dir_ / L"src\\noise.bin", noise));
    Make7zz(L"vols.7z", "-t7z -mx0 -v2k");
    ASSERT_TRUE(::GetFileAttributesW((dir_ / L"vols.7z.003").c_str()) != INVALID_FILE_ATTRIBUTES);
    std::set<std::wstring> listed = ListPaths(dir_ / L"vols.7z.001");

    auto archive = Open(dir_ / L"vols.7z.001");
    ASSERT_TRUE(archive);
    // Opened from its first part, the set counts as nested.
    EXPECT_TRUE(archive->IsNested());
    auto merge = boost::make_shared<RecordingCallback>();
    const std::wstring merged = dir_ / L"merged.7z";
    // A split size of 0 merges the set. It yields one merged.7z with the set's items and the noise
    // intact, and no .001 file beside it.
    archive->Split(0, merged, merge);
    ASSERT_TRUE(merge->WaitForFinish());
    EXPECT_EQ(L"Start", merge->Calls().front());
    EXPECT_EQ(L"Finish:1", merge->Calls().back());
    EXPECT_TRUE(TestWith7zz(merged));
    EXPECT_EQ(listed, ListPaths(merged));
    EXPECT_EQ(noise, ItemWith7zz(merged, "src/noise.bin"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((merged + L".001").c_str()));
}

TEST_F(DiskOperations, TheCompressionRatioAgreesWithTheSizes7zzLists)
{
    std::string text;
    // 400 lines cycling through seven variants compress well, so zip at -mx9 packs them to far
    // below their size.
    for (int line = 0; line < 400; ++line) text += "a line that packs well, " + std::to_string(line % 7) + "\r\n";
    ASSERT_TRUE(WriteFileBytes(dir_ / L"src\\docs\\long.txt", text));
    std::wstring path = Make7zz(L"ratio.zip", "-tzip -mx9");

    // Sizes and packed sizes of the files, as 7zz reports them.
    RunResult listing = Run7zz("l -slt " + ShellQuote(UnixPath(path)));
    ASSERT_EQ(0, listing.exitCode);
    uint64_t size = 0, packed = 0;
    size_t files = 0;
    std::istringstream lines(listing.output.substr(listing.output.find("----------")));
    std::string line;
    uint64_t itemSize = 0, itemPacked = 0;
    bool itemIsFolder = true;   // nothing before the first item
    // Each item's Size and Packed Size are collected until the next Path line. There, flush adds
    // the finished item if it was a file and resets for the new one.
    auto flush = [&] {
        if (!itemIsFolder) {
            size += itemSize;
            packed += itemPacked;
            ++files;
        }
        itemSize = itemPacked = 0;
        // Each new item is treated as a file until its Folder line says +.
        itemIsFolder = false;
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("Path = ", 0) == 0) flush();
        else if (line.rfind("Size = ", 0) == 0) itemSize = std::stoull(line.substr(7));
        else if (line.rfind("Packed Size = ", 0) == 0) itemPacked = std::stoull(line.substr(14));
        else if (line.rfind("Folder = ", 0) == 0) itemIsFolder = line.substr(9) == "+";
    }
    // The last item has no following Path line, so one more flush adds it.
    flush();
    // The four files are readme.txt, notes.txt, long.txt and top.txt; folders are left out.
    ASSERT_EQ(4u, files);
    ASSERT_LT(packed, size);

    auto archive = Open(path);
    ASSERT_TRUE(archive);
    EXPECT_EQ(files, archive->GetFilesCount(nullptr));
    EXPECT_EQ(size, archive->GetFilesSize(nullptr));
    EXPECT_EQ(packed, archive->GetPackedFilesSize(nullptr));
    // The saving to the nearest percent.
    const int32_t expected = static_cast<int32_t>(std::lround(static_cast<double>(size - packed) * 100.0 / size));
    EXPECT_EQ(expected, archive->GetCompressionRatio());
    EXPECT_GT(archive->GetCompressionRatio(), 50);
}

// With relative paths on, items keep their path from the selected folder down, so docs\... appears
// without src. With relative paths off, every file lands directly in the destination.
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
        ASSERT_TRUE(callback->WaitForFinish());
        EXPECT_EQ(L"Finish:1", callback->Calls().back());
        EXPECT_EQ("read me", ReadFileBytes(destination / c.readme));
        EXPECT_EQ("old notes", ReadFileBytes(destination / c.notes));
        // top.txt lies outside the selection and must not be extracted.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((destination / L"top.txt").c_str()));
    }
}

TEST_F(DiskOperations, HostileItemPathsAreExtractedInsideTheDestination)
{
    std::wstring path = dir_ / L"hostile.zip";
    // Python's zipfile writes names that climb with .., start at the root or carry a drive letter,
    // alongside one plain entry.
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

    // Relative paths are on, so the folders in item names are recreated inside the destination.
    GetSettingManager()->GetAppState().extractWithRelativePaths.Set(true);
    auto archive = Open(path);
    ASSERT_TRUE(archive);
    // dest sits two folders deep, so a climb of one or two levels would land in inner or outer,
    // and the checks below look there.
    ASSERT_TRUE(MakeDirs(dir_ / L"outer\\inner\\dest"));
    std::wstring destination = dir_ / L"outer\\inner\\dest";
    auto callback = boost::make_shared<RecordingCallback>();
    archive->ExtractItems(destination, callback, false);
    ASSERT_TRUE(callback->WaitForFinish());
    EXPECT_EQ(L"Finish:1", callback->Calls().back());
    EXPECT_EQ("good", ReadFileBytes(destination + L"\\ok\\good.txt"));
    EXPECT_EQ("up", ReadFileBytes(destination + L"\\evil.txt"));
    EXPECT_EQ("climb", ReadFileBytes(destination + L"\\a\\x.txt"));
    EXPECT_EQ("drive", ReadFileBytes(destination + L"\\drive.txt"));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((dir_ / L"outer\\evil.txt").c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((dir_ / L"outer\\x.txt").c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((dir_ / L"outer\\inner\\x.txt").c_str()));
    // Nothing may be written at the root of the C: drive either.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(L"C:\\drive.txt"));
}

} // namespace
