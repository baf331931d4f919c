#include <gtest/gtest.h>

#include "FileTestHelpers.h"
#include "TestSupport.h"

using namespace filetests;
using testsupport::TempDir;

namespace {

// A folder name of 50 characters: a few levels of it pass the classic 260-character limit.
const std::wstring kLongLevel(50, L'L');

// Each level adds a backslash and 51 characters (50 letters plus a one-digit index), so 8 levels
// add 8 × 52 = 416 characters. The result is past 400 whatever the base is.
std::wstring LongChain(const std::wstring& base, int levels) {
    std::wstring path = base;
    for (int i = 0; i < levels; ++i) path += L"\\" + kLongLevel + std::to_wstring(i);
    return path;
}

TEST(ToLongPath, PrefixesTheFullPath) {
    // A relative path is expected to expand against the current directory, so the expectation is
    // read at run time and not written in.
    const std::wstring cwd = CurrentDirectory();
    struct Case { std::wstring path; std::wstring expected; } cases[] = {
        {L"\\\\?\\relative\\x", L"\\\\?\\relative\\x"},                  // already long: unchanged, even relative
        {L"\\\\?\\unc\\server\\share", L"\\\\?\\unc\\server\\share"},    // prefix compared without case
        {L"\\\\?\\UNC\\server\\share\\a", L"\\\\?\\UNC\\server\\share\\a"},
        {L"\\\\server\\share\\dir", L"\\\\?\\UNC\\server\\share\\dir"},   // network path
        {L"//server/share/dir", L"\\\\?\\UNC\\server\\share\\dir"},
        {L"C:/a/b/../c", L"\\\\?\\C:\\a\\c"},
        {L"C:\\", L"\\\\?\\C:\\"},
        {L"rel\\file.txt", L"\\\\?\\" + cwd + L"\\rel\\file.txt"},        // relative: the full form
        {L"", L""},                                                      // no full form: empty
    };
    // Streaming the input names the failing case.
    for (const Case& c : cases) EXPECT_EQ(c.expected, ToLongPath(c.path)) << c.path;
}

TEST(WithoutLongPathPrefix, GivesThePathAUserReads) {
    // At 300 characters the name is past the classic limit, which shows the prefix is removed
    // whatever the length.
    const std::wstring longName(300, L'n');
    struct Case { std::wstring path; std::wstring expected; } cases[] = {
        {L"\\\\?\\C:\\t\\a.txt", L"C:\\t\\a.txt"},
        {L"\\\\?\\UNC\\server\\share\\a", L"\\\\server\\share\\a"},
        {L"\\\\?\\unc\\server\\share", L"\\\\server\\share"},           // prefix compared without case
        {L"\\\\?\\C:\\" + longName, L"C:\\" + longName},                // whatever its length
        {L"C:\\t\\a.txt", L"C:\\t\\a.txt"},
        {L"\\\\server\\share\\a", L"\\\\server\\share\\a"},
        {L"\\\\?", L"\\\\?"},                                            // not a whole prefix
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, WithoutLongPathPrefix(c.path)) << c.path;
}

TEST(CreateDirectoryTree, CreatesEveryMissingLevel) {
    TempDir dir;
    // Slashes and backslashes are mixed so that both have to count as separators when the levels
    // are made.
    const std::wstring deep = dir / L"a\\b/c\\d";
    EXPECT_TRUE(CreateDirectoryTree(deep));
    EXPECT_TRUE(IsFolder(dir / L"a\\b\\c\\d"));
    // A tree that already exists still counts as success.
    EXPECT_TRUE(CreateDirectoryTree(deep));                  // already there
    EXPECT_TRUE(CreateDirectoryTree(dir.Path() + L"\\x\\")); // trailing separator
    EXPECT_TRUE(IsFolder(dir / L"x"));
    EXPECT_TRUE(CreateDirectoryTree(L"\\\\?\\" + dir.Path() + L"\\y\\z"));
    EXPECT_TRUE(IsFolder(dir / L"y\\z"));
}

TEST(CreateDirectoryTree, FailsThroughAFile) {
    TempDir dir;
    ASSERT_TRUE(MakeFile(dir / L"file.txt"));
    EXPECT_FALSE(CreateDirectoryTree(dir / L"file.txt\\sub\\deeper"));
    // An empty path fails instead of succeeding with nothing to create.
    EXPECT_FALSE(CreateDirectoryTree(L""));
}

TEST(CreateDirectoryTree, PastTheClassicPathLimit) {
    TempDir dir;
    const std::wstring deep = LongChain(dir.Path(), 8);
    ASSERT_GT(deep.size(), 400u);
    EXPECT_TRUE(CreateDirectoryTree(deep));
    EXPECT_TRUE(IsFolder(deep));
    ASSERT_TRUE(MakeFile(deep + L"\\file.txt"));
    // Removing the first level takes all eight levels and the file with them, through paths the
    // classic limit cannot reach.
    EXPECT_TRUE(DeleteDirectoryTree(dir / (kLongLevel + L"0")));
    EXPECT_FALSE(Exists(dir / (kLongLevel + L"0")));
}

// A network share served by the compatibility layer from a local folder:
// its prefix maps \\server\share through dosdevices\unc\server\share.
class NetworkShare : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t prefix[MAX_PATH * 2];
        const DWORD n = GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH * 2);
        // A result of zero means the variable is unset, and n >= the buffer size means its value
        // did not fit, so either way the test is skipped.
        if (n == 0 || n >= MAX_PATH * 2) GTEST_SKIP() << "needs a Wine prefix to serve a share";
        // The process id makes the server name unique, so concurrent runs do not share a
        // dosdevices entry.
        server_ = L"ravo" + std::to_wstring(GetCurrentProcessId());
        serverDir_ = testsupport::Utf8(std::wstring(prefix, n)) + "/dosdevices/unc/" + testsupport::Utf8(server_);
        const std::string share = testsupport::UnixPath(folder_.Path());
        // mkdir -p makes the server folder, and the symbolic link named share inside it points at
        // the temporary folder.
        const auto r = testsupport::RunUnix("mkdir -p " + testsupport::ShellQuote(serverDir_) + " && ln -s " +
                                            testsupport::ShellQuote(share) + " " +
                                            testsupport::ShellQuote(serverDir_ + "/share"));
        ASSERT_EQ(0, r.exitCode) << r.output;
    }
    void TearDown() override {
        // An empty serverDir_ means SetUp skipped before it created anything, so there is nothing
        // to remove.
        if (serverDir_.empty()) return;
        // rm -rf removes the link, not the folder it points to, so TempDir can still clean up.
        // rmdir removes the parent unc folder only if it is empty, and its error is silenced.
        testsupport::RunUnix("rm -rf " + testsupport::ShellQuote(serverDir_) + "; rmdir " +
                             testsupport::ShellQuote(serverDir_.substr(0, serverDir_.rfind('/'))) + " 2>/dev/null");
    }
    std::wstring Share() const { return L"\\\\" + server_ + L"\\share"; }

    TempDir folder_;
    std::wstring server_;
    std::string serverDir_;
};

TEST_F(NetworkShare, TreesAreCreatedAndRemovedBelowTheShare) {
    const std::wstring tree = Share() + L"\\a\\b\\c";
    // A network path becomes the UNC form of the long prefix, with the leading double backslash
    // dropped.
    EXPECT_EQ(L"\\\\?\\UNC\\" + server_ + L"\\share\\a\\b\\c", ToLongPath(tree));
    EXPECT_TRUE(CreateDirectoryTree(tree));
    EXPECT_TRUE(IsFolder(folder_ / L"a\\b\\c"));
    EXPECT_TRUE(CreateDirectoryTree(tree));
    ASSERT_TRUE(MakeFile(tree + L"\\file.txt"));
    EXPECT_TRUE(DeleteDirectoryTree(Share() + L"\\a"));
    EXPECT_FALSE(Exists(folder_ / L"a"));
    EXPECT_TRUE(IsFolder(folder_.Path()));   // the share itself stays
}

} // namespace
