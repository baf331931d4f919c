/*
 * Builds a tree under data in a temporary folder and records each item in expected_ as it is
 * written, so tests can compare an archive's listing against it. The tree holds a file with a
 * non-ASCII name, an empty folder, a twelve-level chain of folders, an incompressible file, a
 * read-only file and a file with a fixed time. The constructor writes everything first and only
 * then sets the time and mode through the Unix shell. Make7zz runs the Linux 7zz in the root.
 */
#include "ArchiveFixture.h"

#include <gtest/gtest.h>

using namespace testsupport;

const wchar_t* const ArchiveFixture::kUnicodeName = L"data\\\x00dcn\x00efc\x00f6d\x00e9 \x0436 \x65e5\x672c.txt";
const wchar_t* const ArchiveFixture::kReadOnlyFile = L"data\\readonly.txt";
const wchar_t* const ArchiveFixture::kTimedFile = L"data\\timed.txt";
const char* const ArchiveFixture::kTimedFileTime = "2001-02-03 04:05:06 UTC";
// 2001-02-03T04:05:06Z in 100 ns units since 1601-01-01
const uint64_t ArchiveFixture::kTimedFileFileTime = 126256467060000000ull;

ArchiveFixture::ArchiveFixture() {
    AddFolder(L"data");
    AddFile(L"data\\a.txt", "hello archive");
    AddFile(kUnicodeName, "unicode name");
    AddFolder(L"data\\empty");
    std::wstring deep = L"data";
    // Each pass appends one level, so after level 2 deep is data\level1\level2, and after the loop
    // it ends in \level12; each level is recorded as a folder.
    for (int level = 1; level <= 12; ++level) {
        deep += L"\\level" + std::to_wstring(level);
        AddFolder(deep);
    }
    AddFile(deep + L"\\deep.bin", std::string(3000, 'x'));
    AddFile(kReadOnlyFile, "read only");
    AddFile(kTimedFile, "old file");
    // A file that does not compress, so that volume sets get several volumes.
    std::string noise(6000, '\0');
    // A fixed-seed linear congruential step; bits 16 and up of each state fill one byte, so the
    // 6000 bytes are the same on every run.
    unsigned state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    AddFile(L"data\\noise.bin", noise);

    // Runs after the files are written, since writing would reset the time and mode 444 would
    // block the write; a non-zero exit only records a failure and construction goes on.
    auto touch = RunUnix("touch -d " + ShellQuote(kTimedFileTime) + " " + ShellQuote(UnixPath(Path(kTimedFile))));
    EXPECT_EQ(0, touch.exitCode) << touch.output;
    auto chmod = RunUnix("chmod 444 " + ShellQuote(UnixPath(Path(kReadOnlyFile))));
    EXPECT_EQ(0, chmod.exitCode) << chmod.output;
}

ArchiveFixture::~ArchiveFixture() {
    // Writable again, so that the folder can be removed.
    RunUnix("chmod -R u+w " + ShellQuote(UnixPath(Root())));
}

void ArchiveFixture::AddFile(const std::wstring& relative, const std::string& bytes) {
    EXPECT_TRUE(WriteFileBytes(Path(relative), bytes));
    // A later call for the same path replaces its entry; files record their byte count, folders 0.
    expected_[relative] = ExpectedItem{false, bytes.size()};
}

void ArchiveFixture::AddFolder(const std::wstring& relative) {
    EXPECT_TRUE(MakeDirs(Path(relative)));
    expected_[relative] = ExpectedItem{true, 0};
}

void ArchiveFixture::Make7zz(const std::string& arguments) const {
    auto result = Run7zz(arguments, UnixPath(Root()));
    // On failure ASSERT_EQ returns only from this function, so a caller that must stop has to
    // check for a fatal failure itself.
    ASSERT_EQ(0, result.exitCode) << arguments << "\n" << result.output;
}
