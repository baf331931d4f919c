// Self-extractors of every format the program writes, run unattended as their own processes:
// the files come out byte for byte with their names, folders and times; passwords, damaged
// archives and a module without an archive end with an error code and no false success.
#include "SfxTestSupport.h"

#include <gtest/gtest.h>

using namespace sfxtest;
using testsupport::ShellQuote;
using testsupport::UnixPath;
using testsupport::Utf8;

namespace {

// The UTC times that SetUp stamps on every file and every folder, to compare with what extraction
// restores.
const uint64_t kFileTime = FileTimeOf(2001, 2, 3, 4, 5, 6);
const uint64_t kFolderTime = FileTimeOf(2002, 3, 4, 5, 6, 7);
// A relative path with non-ASCII characters, used to check that each format keeps such names
// intact.
const wchar_t kUnicodeFile[] = L"sub\\\x00fcn\x00ef \x2713 \x6587\x5b57.txt";

class SfxExtractTest : public ::testing::Test {
protected:
    // Builds data/ with a short text file, an empty file, a 300000-byte random file, a read-only
    // file, empty folders and the Unicode-named file. replace(3, 1, "/") turns the backslash after
    // "sub" into a slash for the shell. touch then fixes every time, files and folders apart
    // (-mindepth 1 leaves data itself alone), so the times can be compared with kFileTime and
    // kFolderTime.
    void SetUp() override
    {
        const std::string root = UnixPath(dir_.Path());
        Shell("cd " + ShellQuote(root) +
              " && mkdir -p data/sub/deeper data/empty"
              " && printf 'hello\\n' > data/a.txt && : > data/zero.txt"
              " && head -c 300000 /dev/urandom > data/sub/b.bin && printf 'keep\\n' > data/readonly.txt"
              " && printf 'unicode name\\n' > " + ShellQuote("data/" + Utf8(kUnicodeFile).replace(3, 1, "/")) +
              " && find data -type f -exec touch -d '2001-02-03 04:05:06 UTC' {} +"
              " && find data -mindepth 1 -type d -exec touch -d '2002-03-04 05:06:07 UTC' {} +"
              " && chmod a-w data/readonly.txt");
    }

    std::wstring Path(const std::wstring& relative) const { return dir_ / relative; }

    // Runs 7zz in the data folder with the arguments; the archive lands in the fixture's root.
    void Make(const std::string& arguments)
    {
        // 7zz runs with data/ as its working folder, so "." in the arguments is the whole tree and
        // "../name" writes into the fixture root; the output is only shown when 7zz fails.
        testsupport::RunResult result = testsupport::Run7zz(arguments, UnixPath(dir_ / L"data"));
        ASSERT_EQ(result.exitCode, 0) << arguments << "\n" << result.output;
    }

    // Every entry of the expected tree is in the actual one with the same kind, bytes and time.
    static void ExpectSameTree(const Tree& expected, const Tree& actual, bool checkFolderTimes = true)
    {
        // Comparing sizes first, together with the lookup of each expected path, means both trees
        // hold exactly the same paths.
        ASSERT_EQ(expected.size(), actual.size());
        for (const auto& [path, entry] : expected) {
            auto found = actual.find(path);
            ASSERT_NE(found, actual.end()) << Utf8(path);
            EXPECT_EQ(entry.isFolder, found->second.isFolder) << Utf8(path);
            EXPECT_TRUE(entry.bytes == found->second.bytes) << Utf8(path);
            // Every call in this file keeps the default, so folder times are compared too.
            if (!entry.isFolder || checkFolderTimes) {
                EXPECT_EQ(entry.modified, found->second.modified) << Utf8(path);
            }
            // For files only the read-only bit is compared, and all other attribute bits are
            // ignored.
            if (!entry.isFolder) {
                EXPECT_EQ(entry.attributes & FILE_ATTRIBUTE_READONLY, found->second.attributes & FILE_ATTRIBUTE_READONLY)
                    << Utf8(path);
            }
        }
    }

    // No file that differs from the original, and no leftover temporary file.
    void ExpectOnlyIntactFiles(const std::wstring& dest)
    {
        Tree source = ReadTree(Path(L"data"));
        // Folders pass, and so do files never written, so a partial extraction is accepted; a file
        // whose bytes differ from the source, or a file with no source at all, fails.
        for (const auto& [path, entry] : ReadTree(dest)) {
            if (entry.isFolder) continue;
            auto original = source.find(path);
            ASSERT_NE(original, source.end()) << "unexpected file " << Utf8(path);
            EXPECT_TRUE(original->second.bytes == entry.bytes) << "damaged file kept: " << Utf8(path);
        }
    }

    testsupport::TempDir dir_;
};

// The label doubles as the archive's extension and as the instance name, and the arguments make
// 7zz write ../payload.<label>.
struct TreeFormat {
    const char* name;
    const char* arguments;
};

class SfxTreeFormatTest : public SfxExtractTest, public ::testing::WithParamInterface<TreeFormat> {};

// BuildSfx turns the archive into payload.exe, which then extracts into a folder whose name
// contains a space, which is why the -o argument is quoted.
TEST_P(SfxTreeFormatTest, ReproducesTheTreeWithNamesFoldersAndTimes)
{
    Make(GetParam().arguments);
    const std::wstring exe = Path(L"payload.exe");
    const std::wstring dest = Path(L"out folder");
    std::string archive = std::string("payload.") + GetParam().name;
    BuildSfx(Path(testsupport::Wide(archive)), exe);

    SfxRun run = RunSfx(exe, L"-y \"-o" + dest + L"\"");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);

    // These checks make sure the source tree really has what the comparison relies on, namely the
    // Unicode file, the stamped times and the read-only bit, so a match cannot come from a tree
    // that lacks them.
    Tree expected = ReadTree(Path(L"data"));
    ASSERT_TRUE(expected.count(kUnicodeFile));
    ASSERT_EQ(expected.at(L"a.txt").modified, kFileTime);
    ASSERT_EQ(expected.at(L"sub").modified, kFolderTime);
    ASSERT_TRUE(expected.at(L"readonly.txt").attributes & FILE_ATTRIBUTE_READONLY);
    ExpectSameTree(expected, ReadTree(dest));
}

INSTANTIATE_TEST_SUITE_P(Formats, SfxTreeFormatTest,
                         ::testing::Values(TreeFormat{"7z", "a -t7z ../payload.7z ."},
                                           TreeFormat{"zip", "a -tzip ../payload.zip ."},
                                           TreeFormat{"tar", "a -ttar ../payload.tar ."},
                                           TreeFormat{"solid7z", "a -t7z -ms=on -mx=9 ../payload.solid7z ."}),
                         [](const auto& info) { return std::string(info.param.name); });

// The way the program makes a self-extractor: the archive writer gets a stream that already
// holds the module, so a zip's offsets count from the start of the program file.
TEST_F(SfxExtractTest, ArchiveWrittenBehindTheModuleByTheWriter)
{
    // The module path is given in Unix form because it goes into a 7zz command line, where -sfx
    // makes 7zz write the executable itself instead of BuildSfx appending the archive.
    const std::string module = UnixPath(testsupport::BinDir() + L"\\Ravo.sfx");
    for (const char* type : {"7z", "zip"}) {
        const std::wstring exe = Path(testsupport::Wide(std::string("written-") + type + ".exe"));
        Make(std::string("a -t") + type + " " + ShellQuote("-sfx" + module) + " " + ShellQuote(UnixPath(exe)) + " .");
        const std::wstring dest = Path(testsupport::Wide(std::string("out-") + type));
        SfxRun run = RunSfx(exe, L"-y \"-o" + dest + L"\"");
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0u) << type;
        ExpectSameTree(ReadTree(Path(L"data")), ReadTree(dest));
    }
}

// In the first run, files already at the destination are replaced so the trees match exactly, and
// that includes the one marked read-only and the one with longer old content. In the second run
// the destination is an existing file, so the run must fail with 2 and leave that file untouched.
TEST_F(SfxExtractTest, ExistingFilesAreReplacedAndAFileInThePlaceOfTheFolderFails)
{
    Make("a -t7z ../payload.7z .");
    BuildSfx(Path(L"payload.7z"), Path(L"payload.exe"));

    const std::wstring dest = Path(L"out");
    ASSERT_TRUE(testsupport::WriteFileBytes(dest + L"\\readonly.txt", "older and longer content"));
    ASSERT_TRUE(testsupport::WriteFileBytes(dest + L"\\a.txt", "old"));
    SetFileAttributesW((dest + L"\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    SfxRun run = RunSfx(Path(L"payload.exe"), L"-y \"-o" + dest + L"\"");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    ExpectSameTree(ReadTree(Path(L"data")), ReadTree(dest));

    ASSERT_TRUE(testsupport::WriteFileBytes(Path(L"blocked"), "a file, not a folder"));
    run = RunSfx(Path(L"payload.exe"), L"-y \"-o" + Path(L"blocked") + L"\"");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_EQ(testsupport::ReadFileBytes(Path(L"blocked")), "a file, not a folder");
}

TEST_F(SfxExtractTest, SingleStreamFormatsGiveTheirOneFile)
{
    // Both streams hold sub/b.bin, but the extracted name below is just b.bin, without its folder.
    Make("a -tgzip ../stream.gz sub/b.bin");
    Make("a -tbzip2 ../stream.bz2 sub/b.bin");
    const std::string original = testsupport::ReadFileBytes(Path(L"data\\sub\\b.bin"));

    BuildSfx(Path(L"stream.gz"), Path(L"gz.exe"));
    SfxRun gz = RunSfx(Path(L"gz.exe"), L"-y \"-o" + Path(L"gz out") + L"\"");
    ASSERT_TRUE(gz.finished);
    EXPECT_EQ(gz.exitCode, 0u);
    Tree gzTree = ReadTree(Path(L"gz out"));
    ASSERT_EQ(gzTree.size(), 1u);
    ASSERT_TRUE(gzTree.count(L"b.bin"));   // the name the gzip header keeps
    EXPECT_TRUE(gzTree.at(L"b.bin").bytes == original);
    // gzip also restores the modification time, while no time is checked for bzip2.
    EXPECT_EQ(gzTree.at(L"b.bin").modified, kFileTime);

    // bzip2 keeps no name: the file takes the self-extractor's name.
    BuildSfx(Path(L"stream.bz2"), Path(L"bz.exe"));
    SfxRun bz = RunSfx(Path(L"bz.exe"), L"-y \"-o" + Path(L"bz out") + L"\"");
    ASSERT_TRUE(bz.finished);
    EXPECT_EQ(bz.exitCode, 0u);
    Tree bzTree = ReadTree(Path(L"bz out"));
    ASSERT_EQ(bzTree.size(), 1u);
    // The program bz.exe gives the file name bz, which is its name without the extension.
    ASSERT_TRUE(bzTree.count(L"bz"));
    EXPECT_TRUE(bzTree.at(L"bz").bytes == original);
}

// Without -o, output goes into a folder beside the program named after it: "My Files.exe" extracts
// into "My Files".
TEST_F(SfxExtractTest, WithoutAFolderGoesBesideTheProgramUnderItsName)
{
    Make("a -t7z ../payload.7z .");
    BuildSfx(Path(L"payload.7z"), Path(L"My Files.exe"));
    SfxRun run = RunSfx(Path(L"My Files.exe"), L"-y");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    ExpectSameTree(ReadTree(Path(L"data")), ReadTree(Path(L"My Files")));
}

struct PasswordCase {
    const char* name;
    const char* arguments;
};

class SfxPasswordTest : public SfxExtractTest, public ::testing::WithParamInterface<PasswordCase> {};

// Each attempt gets a fresh folder, out1 to out4. With -y nothing is prompted, so no password, a
// wrong one and an empty one must each end with 3. Only the right password, quoted because of its
// space, gives 0 and the full tree.
TEST_P(SfxPasswordTest, OnlyTheRightPasswordExtracts)
{
    Make(GetParam().arguments);
    BuildSfx(Path(L"secret.arc"), Path(L"secret.exe"));

    struct Attempt {
        const wchar_t* password;   // nullptr: none given
        DWORD exitCode;
    };
    const Attempt attempts[] = {{nullptr, 3}, {L"wrong", 3}, {L"", 3}, {L"s3cret pw", 0}};
    int n = 0;
    for (const Attempt& attempt : attempts) {
        const std::wstring dest = Path(L"out" + std::to_wstring(++n));
        std::wstring arguments = L"-y \"-o" + dest + L"\"";
        if (attempt.password) arguments += L" \"-p" + std::wstring(attempt.password) + L"\"";
        SfxRun run = RunSfx(Path(L"secret.exe"), arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, attempt.exitCode) << n;
        if (attempt.exitCode == 0) {
            ExpectSameTree(ReadTree(Path(L"data")), ReadTree(dest));
        } else {
            // A folder or an empty file holds no archive data, so only a non-empty file counts as
            // written with a wrong password.
            for (const auto& [path, entry] : ReadTree(dest))
                EXPECT_TRUE(entry.isFolder || entry.bytes.empty()) << "written with a wrong password: " << Utf8(path);
        }
    }
}

// The three cases are encrypted 7z headers, 7z data only, and zip AES, all with the same password;
// with -mhe=on even the item list needs it.
INSTANTIATE_TEST_SUITE_P(
    Encryption, SfxPasswordTest,
    ::testing::Values(PasswordCase{"SevenZipHeaders", "a -t7z -mhe=on '-ps3cret pw' ../secret.arc ."},
                      PasswordCase{"SevenZipData", "a -t7z '-ps3cret pw' ../secret.arc ."},
                      PasswordCase{"ZipAes", "a -tzip -mem=AES256 '-ps3cret pw' ../secret.arc ."}),
    [](const auto& info) { return std::string(info.param.name); });

// An archive made by 7zz, and the shell command that damages it before BuildSfx runs.
struct DamageCase {
    const char* name;
    const char* arguments;
    const char* damage;   // shell command run on the archive x.arc in the root
};

class SfxDamageTest : public SfxExtractTest, public ::testing::WithParamInterface<DamageCase> {};

// Any nonzero exit code is accepted, because the demand is no false success and no kept file that
// differs from the source.
TEST_P(SfxDamageTest, FailsWithAnErrorCodeAndKeepsNoDamagedFile)
{
    Make(GetParam().arguments);
    Shell("cd " + ShellQuote(UnixPath(dir_.Path())) + " && " + GetParam().damage);
    BuildSfx(Path(L"x.arc"), Path(L"damaged.exe"));
    const std::wstring dest = Path(L"out");
    SfxRun run = RunSfx(Path(L"damaged.exe"), L"-y \"-o" + dest + L"\"");
    ASSERT_TRUE(run.finished);
    EXPECT_NE(run.exitCode, 0u);
    ExpectOnlyIntactFiles(dest);
}

// TRUNCATE cuts x.arc to two thirds of its size, so 300 bytes become 200. FLIP writes four bytes
// at the middle offset in place, and conv=notrunc keeps the length.
#define TRUNCATE "s=$(stat -c %s x.arc) && truncate -s $((s * 2 / 3)) x.arc"
#define FLIP "s=$(stat -c %s x.arc) && printf '\\377\\000\\377\\000' | dd of=x.arc bs=1 seek=$((s / 2)) conv=notrunc status=none"

INSTANTIATE_TEST_SUITE_P(
    Archives, SfxDamageTest,
    ::testing::Values(DamageCase{"SevenZipTruncated", "a -t7z ../x.arc .", TRUNCATE},
                      DamageCase{"SevenZipFlipped", "a -t7z ../x.arc .", FLIP},
                      DamageCase{"ZipTruncated", "a -tzip ../x.arc .", TRUNCATE},
                      DamageCase{"ZipFlipped", "a -tzip ../x.arc .", FLIP},
                      DamageCase{"TarTruncated", "a -ttar ../x.arc .", TRUNCATE},
                      DamageCase{"GzipTruncated", "a -tgzip ../x.arc sub/b.bin", TRUNCATE},
                      DamageCase{"GzipFlipped", "a -tgzip ../x.arc sub/b.bin", FLIP},
                      DamageCase{"Bzip2Truncated", "a -tbzip2 ../x.arc sub/b.bin", TRUNCATE},
                      DamageCase{"Bzip2Flipped", "a -tbzip2 ../x.arc sub/b.bin", FLIP}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SfxExtractTest, DamagedEncryptedFileIsDamageNotAWrongPassword)
{
    // -ms=off makes the archive non-solid. The bytes flipped in the middle spoil one file,
    // sub\b.bin, while the others still decrypt, so the run must end with item errors (1) and not
    // a password error (3).
    Make("a -t7z -ms=off -pletmein ../x.arc .");
    // FLIP is joined to " && " by adjacent string literals.
    Shell("cd " + ShellQuote(UnixPath(dir_.Path())) + " && " FLIP);
    BuildSfx(Path(L"x.arc"), Path(L"damaged.exe"));
    const std::wstring dest = Path(L"out");
    SfxRun run = RunSfx(Path(L"damaged.exe"), L"-y -pletmein \"-o" + dest + L"\"");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1u);   // the password opened the other files
    ExpectOnlyIntactFiles(dest);
    Tree written = ReadTree(dest);
    EXPECT_TRUE(written.count(L"a.txt"));
    EXPECT_FALSE(written.count(L"sub\\b.bin"));
}

TEST_F(SfxExtractTest, NamesLongerThanTheClassicPathLimit)
{
    std::string deep;
    // Thirty segments such as "folder1000/", of 11 characters each, make 330 characters, and
    // "deep.txt" brings the total to 338 before the destination, which is more than MAX_PATH
    // (260).
    for (int i = 0; i < 30; ++i) deep += "folder" + std::to_string(1000 + i) + "/";
    deep += "deep.txt";
    // Python's zipfile writes the entry from its name alone, so no file with such a long path has
    // to exist before the archive is made.
    testsupport::WriteFileBytes(Path(L"make.py"), "import sys, zipfile\n"
                                                  "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                                  "    z.writestr(sys.argv[2], 'deep down')\n");
    Shell("python3 " + ShellQuote(UnixPath(Path(L"make.py"))) + " " + ShellQuote(UnixPath(Path(L"long.zip"))) + " " +
          ShellQuote(deep));
    BuildSfx(Path(L"long.zip"), Path(L"long.exe"));
    const std::wstring dest = Path(L"out");
    SfxRun run = RunSfx(Path(L"long.exe"), L"-y \"-o" + dest + L"\"");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0u);
    std::wstring file = L"\\\\?\\" + dest + L"\\" + testsupport::Wide(deep);
    for (wchar_t& c : file)
        if (c == L'/') c = L'\\';
    ASSERT_GT(file.size(), size_t(MAX_PATH));
    EXPECT_EQ(testsupport::ReadFileBytes(file), "deep down");
}

TEST_F(SfxExtractTest, ModuleWithoutArchiveFailsAndWritesNothing)
{
    // bare.exe is the module with nothing behind it, and junk.exe has 5000 bytes behind it that
    // are no archive. Both must exit with 2 without even creating the destination folder.
    ASSERT_TRUE(CopyFileW((testsupport::BinDir() + L"\\Ravo.sfx").c_str(), Path(L"bare.exe").c_str(), FALSE));
    testsupport::WriteFileBytes(Path(L"junk.bin"), std::string(5000, 'j'));
    BuildSfx(Path(L"junk.bin"), Path(L"junk.exe"));
    for (const wchar_t* exe : {L"bare.exe", L"junk.exe"}) {
        SfxRun run = RunSfx(Path(exe), L"-y \"-o" + Path(L"out") + L"\"");
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 2u) << Utf8(exe);
        EXPECT_EQ(GetFileAttributesW(Path(L"out").c_str()), INVALID_FILE_ATTRIBUTES) << Utf8(exe);
    }
}

TEST_F(SfxExtractTest, UnknownSwitchIsRefusedWithoutAWindowWhenUnattended)
{
    Make("a -t7z ../payload.7z .");
    BuildSfx(Path(L"payload.7z"), Path(L"payload.exe"));
    // -q is unknown and -y makes the run unattended, so the program must exit with 5 without
    // opening a window or creating out.
    SfxRun run = RunSfx(Path(L"payload.exe"), L"-q -y \"-o" + Path(L"out") + L"\"", 30000);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 5u);
    EXPECT_EQ(GetFileAttributesW(Path(L"out").c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
