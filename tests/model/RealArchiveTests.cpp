// Real archives made by 7zz, opened through the engine library into the tree.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "foundation/ProcessWindow.h"
#include "model/ArchiveModel.h"
#include "ModelTestSupport.h"
#include "RecordingCallback.h"
#include "TestSupport.h"

using namespace modeltest;
using namespace testsupport;

namespace {

// Files and sizes as 7zz lists them.
struct Listing {
    // files counts only items that are not folders, and size is the sum of their Size values.
    uint32_t files = 0;
    uint64_t size = 0;
};

// Runs 7zz's technical listing of the archive and totals it. Each item starts with a "Path = "
// line, and its Size and folder lines follow before the next item starts.
Listing ListWith7zz(const std::wstring& archive)
{
    RunResult result = Run7zz("l -slt " + ShellQuote(UnixPath(archive)));
    EXPECT_EQ(0, result.exitCode) << result.output;
    Listing listing;
    // Parsing starts at the first line of dashes, so nothing ahead of it is read as an item.
    std::istringstream lines(result.output.substr(result.output.find("----------")));
    std::string line;
    bool folder = false;
    uint64_t size = 0;
    bool inItem = false;
    // Folds the item just read into the totals and resets the per-item state. It runs at each new
    // Path line and once after the loop, so the last item counts too. For example, an item with
    // "Size = 1000" adds 1 file and 1000 bytes, while an item with "Folder = +" adds nothing.
    auto close = [&] {
        if (inItem && !folder) {
            ++listing.files;
            listing.size += size;
        }
        inItem = false;
        folder = false;
        size = 0;
    };
    while (std::getline(lines, line)) {
        // The output may end lines with a carriage return, and the exact comparisons below would
        // fail with it left on.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // rfind(prefix, 0) == 0 is true only when the line starts with the prefix.
        if (line.rfind("Path = ", 0) == 0) {
            close();
            inItem = true;
        } else if (line.rfind("Size = ", 0) == 0) {
            // 7 is the length of "Size = ", so only the number is parsed.
            size = std::stoull(line.substr(7));
        } else if (line == "Folder = +" || line.rfind("Attributes = D", 0) == 0) {
            folder = true;
        }
    }
    close();
    return listing;
}

// Packed sizes above 0 as 7zz lists them, by path: an item listed without one (or a folder's 0)
// is absent.
std::map<std::wstring, uint64_t> PackedSizesWith7zz(const std::wstring& archive)
{
    // Path keeps 7zz's own spelling, which may use forward slashes. This is why the solid-block
    // test looks up both spellings.
    RunResult result = Run7zz("l -slt " + ShellQuote(UnixPath(archive)));
    EXPECT_EQ(0, result.exitCode) << result.output;
    std::map<std::wstring, uint64_t> packed;
    std::istringstream lines(result.output.substr(result.output.find("----------")));
    std::string line, path;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("Path = ", 0) == 0) path = line.substr(7);
        else if (line.rfind("Packed Size = ", 0) == 0 && line.size() > 14 && std::stoull(line.substr(14)) > 0)
            packed[Wide(path)] = std::stoull(line.substr(14));
    }
    return packed;
}

// One temporary folder is shared by the whole suite: it is created in SetUpTestSuite and deleted
// in TearDownTestSuite. Archives made by Make are kept in it and reused by name.
class RealArchives : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UseEngineBesideTests();
        ProcessWindow::Instance();
        dir_ = new TempDir();
        // The tree holds four files: readme.txt (1000 bytes), notes.txt (10 bytes), top.bin (3000
        // bytes) and x.txt (1 byte). There is also one empty folder, so docs totals 1010 bytes.
        Write(L"data\\docs\\readme.txt", std::string(1000, 'a'));
        Write(L"data\\docs\\old\\notes.txt", "some notes");
        Write(L"data\\top.bin", Noise(3000));
        Write(L"data\\Docs2\\x.txt", "x");
        MakeDirs(*dir_ / L"data\\empty");
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static void Write(const std::wstring& relative, const std::string& bytes)
    {
        // ASSERT_TRUE inside a helper returns only from Write and not from the calling test,
        // though the failure is still recorded.
        ASSERT_TRUE(WriteFileBytes(*dir_ / relative, bytes));
    }
    static std::string Noise(size_t size)
    {
        // The bytes come from a fixed-seed linear congruential sequence, so every run writes
        // identical content.
        std::string noise(size, '\0');
        unsigned state = 777;
        for (char& c : noise) {
            state = state * 1103515245u + 12345u;
            // The cast keeps the low 8 bits of state >> 16, that is, bits 16 to 23 of the state.
            c = static_cast<char>(state >> 16);
        }
        return noise;
    }
    static std::wstring Make(const std::wstring& name, const std::string& switches, const std::string& what = "data")
    {
        std::wstring path = *dir_ / name;
        // 7zz runs only when no file of that name exists yet, so an archive is built once per
        // suite and later tests reuse it. The relative "data" paths are stored as given, e.g.
        // data/docs/readme.txt.
        if (!FileExists(path)) {
            RunResult result = Run7zz("a " + switches + " " + ShellQuote(UnixPath(path)) + " " + what, UnixPath(dir_->Path()));
            EXPECT_EQ(0, result.exitCode) << result.output;
        }
        return path;
    }
    // Also true for a folder, since it only checks that attributes can be read.
    static bool FileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    // Owned by the suite. It is null before SetUpTestSuite and after TearDownTestSuite.
    static TempDir* dir_;
};

TempDir* RealArchives::dir_ = nullptr;

struct FormatCase {
    const wchar_t* name;
    const char* switches;
    const wchar_t* compressor;   // null: the format cannot be written
};

// Each case archives the same data tree with 7zz in one format and checks the opened model against
// 7zz's own listing of it. Nothing is compared with hand-written totals except the docs folder.
TEST_F(RealArchives, OpenedArchivesMatchTheListingOf7zz)
{
    const FormatCase cases[] = {
        {L"tree.zip", "-tzip", L"Zip"},
        {L"tree.7z", "-t7z", L"7z"},
        {L"tree.tar", "-ttar", L"Tar"},
    };
    for (const FormatCase& c : cases) {
        // Tags every failure in this iteration with the archive's name.
        SCOPED_TRACE(Utf8(c.name));
        std::wstring path = Make(c.name, c.switches);
        Listing expected = ListWith7zz(path);
        ArchiveModel model;
        auto callback = boost::make_shared<RecordingCallback>();
        auto archive = model.OpenArchive(path, callback, false);
        ASSERT_TRUE(archive);
        // lowestLockCount only moves when a Finish takes the lock count below its lowest value. So
        // 0 means no Finish arrived without an earlier Start.
        EXPECT_EQ(0, callback->lowestLockCount);
        EXPECT_EQ(expected.files, archive->GetFilesCount(nullptr));
        EXPECT_EQ(expected.size, archive->GetFilesSize(nullptr));
        // Four items: the four files written in setup.
        EXPECT_EQ(4u, archive->GetAllFiles().size());
        // A packed total may go up to 4096 bytes over the unpacked total, for formats that store
        // data without shrinking it.
        EXPECT_LE(archive->GetPackedFilesSize(nullptr), archive->GetFilesSize(nullptr) + 4096);
        EXPECT_TRUE(archive->HasFolders());
        EXPECT_TRUE(archive->CanUpdate());
        EXPECT_FALSE(archive->IsNested());

        ASSERT_TRUE(archive->SetCurrentFolder(L"data\\docs"));
        auto docs = archive->GetCurrentFolder();
        EXPECT_EQ(L"docs", docs->GetName());
        EXPECT_EQ(2u, archive->GetFilesCount(docs));
        // 1000 bytes from readme.txt plus 10 from notes.txt.
        EXPECT_EQ(1010u, archive->GetFilesSize(docs));
        // The path is spelt in upper case, so this lookup matches data\docs regardless of case.
        auto readme = archive->FindItem(L"DATA\\DOCS\\readme.txt", false);
        ASSERT_TRUE(readme);
        EXPECT_EQ(1000u, readme->GetSize());
        // A real file has its engine index; -1 is kept for folders that no record names.
        EXPECT_NE(-1, readme->GetIndex());
        auto data = boost::dynamic_pointer_cast<ArchiveFolder>(archive->FindItem(L"data", true));
        EXPECT_EQ(L"docs\\readme.txt", archive->GetRelativePath(readme, data));
        auto empty = archive->FindItem(L"data\\empty", true);
        ASSERT_TRUE(empty);
        EXPECT_EQ(L"empty", empty->GetName());

        CompressorInfo info;
        ASSERT_TRUE(archive->GetCompressorInfo(info));
        // EXPECT_EQ compares the wide string contents of the expected name with info.name.
        EXPECT_EQ(c.compressor, info.name);

        // Staying in docs across a refresh.
        EXPECT_TRUE(archive->Refresh());
        EXPECT_EQ(L"docs", archive->GetCurrentFolder()->GetName());
        // Refresh rebuilds the tree, so the current folder is found again by path as a new object
        // with the same name.
        EXPECT_NE(docs, archive->GetCurrentFolder());
    }
}

TEST_F(RealArchives, FoldersAreImpliedByItemPaths)
{
    // Only file paths are stored: every folder comes from the paths.
    std::wstring path = Make(L"files-only.zip", "-tzip", "data/docs/old/notes.txt data/Docs2/x.txt");
    ArchiveModel model;
    auto archive = model.OpenArchive(path, boost::make_shared<RecordingCallback>(), false);
    ASSERT_TRUE(archive);
    auto old = archive->FindItem(L"data\\docs\\old", true);
    ASSERT_TRUE(old);
    EXPECT_EQ(-1, old->GetIndex());
    // An implied folder's path is its parent's path, then "\", then its name: "" gives "\data",
    // then "\data\docs", then "\data\docs\old".
    EXPECT_EQ(L"\\data\\docs\\old", old->GetFolderPath());
    EXPECT_EQ(2u, archive->GetFilesCount(nullptr));
    // data holds docs and Docs2.
    EXPECT_EQ(2u, archive->GetItems(archive->FindItem(L"data", true)).size());
}

TEST_F(RealArchives, VolumeSetsAndReadOnlyFormats)
{
    // -mx0 stores the 4011 bytes of the tree uncompressed and -v2k splits them into 2 KB volumes,
    // so 7zz writes parts.7z.001 and onwards. The first of these is what gets opened.
    std::wstring volumes = Make(L"parts.7z", "-t7z -mx0 -v2k");
    ArchiveModel model;
    auto archive = model.OpenArchive(volumes + L".001", boost::make_shared<RecordingCallback>(), false);
    ASSERT_TRUE(archive);
    EXPECT_TRUE(archive->IsNested());
    EXPECT_FALSE(archive->CanUpdate());
    EXPECT_EQ(4u, archive->GetFilesCount(nullptr));

    std::wstring xz = Make(L"single.xz", "-txz", "data/top.bin");
    auto compressed = model.OpenArchive(xz, boost::make_shared<RecordingCallback>(), false);
    ASSERT_TRUE(compressed);
    CompressorInfo untouched;
    untouched.name = L"untouched";
    // A single-stream xz archive has no compressor info to report, and the failed call must leave
    // the given struct unchanged.
    EXPECT_FALSE(compressed->GetCompressorInfo(untouched));
    EXPECT_EQ(L"untouched", untouched.name);
    EXPECT_EQ(1u, compressed->GetFilesCount(nullptr));
}

TEST_F(RealArchives, FilesOfASolidBlockAfterItsFirstHaveNoKnownPackedSize)
{
    // One block for the three files of docs, packed by 7zz: the block's packed size is listed
    // with its first file only.
    Write(L"solid\\docs\\a.txt", std::string(20000, 'a'));
    Write(L"solid\\docs\\b.txt", std::string(30000, 'b'));
    Write(L"solid\\docs\\c.txt", std::string(40000, 'c'));
    const std::wstring path = Make(L"solid.7z", "-t7z -ms=on -mx5", "solid");
    const std::map<std::wstring, uint64_t> listed = PackedSizesWith7zz(path);
    // Only the first file of the block is listed with a packed size above 0.
    ASSERT_EQ(1u, listed.size()) << "7zz lists the packed size of the block's first file alone";

    ArchiveModel model;
    auto archive = model.OpenArchive(path, boost::make_shared<RecordingCallback>(), false);
    ASSERT_TRUE(archive);
    int known = 0;
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) {
        SCOPED_TRACE(Utf8(name));
        const std::wstring itemPath = std::wstring(L"solid\\docs\\") + name;
        auto item = archive->FindItem(itemPath, false);
        ArchiveFile* file = CastToArchiveFile(item.get());
        ASSERT_TRUE(file);
        // Tries 7zz's slash spelling first, then the backslash form.
        auto first = listed.find(std::wstring(L"solid/docs/") + name);
        if (first == listed.end()) first = listed.find(itemPath);
        if (first != listed.end()) {
            ++known;
            EXPECT_TRUE(file->HasPackedSize());
            EXPECT_EQ(first->second, file->GetPackedSize());
            // The ratio comes from the listed packed size and the file's unpacked size.
            EXPECT_EQ(CompressionRatio(first->second, file->GetSize()), file->GetCompressionRatio());
        } else {
            EXPECT_FALSE(file->HasPackedSize());
            EXPECT_EQ(0, file->GetCompressionRatio()) << "no saving is claimed for a packed size not known";
        }
    }
    // Exactly one of the three files carries a known packed size.
    EXPECT_EQ(1, known);
    // The whole archive holds every block's first file: its packed total is complete.
    EXPECT_EQ(listed.begin()->second, archive->GetPackedFilesSize(nullptr));
}

} // namespace
