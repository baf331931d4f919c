/*
 * Checks that DeleteDirectoryTree removes a folder with everything in it and the folder itself,
 * and that it reports false for an empty or missing path. A read-only file makes it stop and leave
 * the file in place. It must handle nesting past the classic path limit and must never reach
 * through links to folders outside the tree, which the fixture checks by reading the outside files
 * after each removal.
 */
#include <gtest/gtest.h>

#include "FileTestHelpers.h"
#include "TestSupport.h"

using namespace filetests;
using testsupport::TempDir;

namespace {

TEST(DeleteDirectoryTree, RemovesFilesFoldersAndTheRoot) {
    TempDir dir;
    const std::wstring root = dir / L"tree";
    // CreateDirectoryTree makes every missing parent, so each call builds a whole chain.
    ASSERT_TRUE(CreateDirectoryTree(root + L"\\empty"));
    ASSERT_TRUE(CreateDirectoryTree(root + L"\\sub\\deeper\\deepest"));
    ASSERT_TRUE(MakeFile(root + L"\\top.txt"));
    ASSERT_TRUE(MakeFile(root + L"\\sub\\\u00E9t\u00E9 \u65E5\u672C.txt"));
    ASSERT_TRUE(MakeFile(root + L"\\sub\\deeper\\deepest\\x.bin", std::string(1000, 'x')));
    // The hidden file shows that the hidden attribute, unlike read-only, does not stop the
    // removal.
    ASSERT_TRUE(MakeFile(root + L"\\sub\\hidden.txt", "h", FILE_ATTRIBUTE_HIDDEN));

    EXPECT_TRUE(DeleteDirectoryTree(root));
    EXPECT_FALSE(Exists(root));
    // Only the named root goes; its parent folder stays.
    EXPECT_TRUE(IsFolder(dir.Path()));
}

TEST(DeleteDirectoryTree, NothingToRemove) {
    TempDir dir;
    EXPECT_FALSE(DeleteDirectoryTree(L""));
    EXPECT_FALSE(DeleteDirectoryTree(dir / L"missing"));
    ASSERT_TRUE(CreateDirectoryW((dir / L"empty").c_str(), nullptr));
    EXPECT_TRUE(DeleteDirectoryTree(dir / L"empty"));
    EXPECT_FALSE(Exists(dir / L"empty"));
}

TEST(DeleteDirectoryTree, ReadOnlyFileStopsTheRemoval) {
    TempDir dir;
    const std::wstring root = dir / L"tree";
    ASSERT_TRUE(CreateDirectoryTree(root + L"\\sub"));
    ASSERT_TRUE(MakeFile(root + L"\\sub\\locked.txt", "keep", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(MakeFile(root + L"\\sub\\plain.txt"));

    EXPECT_FALSE(DeleteDirectoryTree(root));
    EXPECT_TRUE(Exists(root + L"\\sub\\locked.txt"));   // not made writable behind the user's back
    EXPECT_TRUE(IsFolder(root));

    SetFileAttributesW((root + L"\\sub\\locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    // Once the attribute is cleared, the same call succeeds, which shows the earlier failure came
    // from that attribute alone.
    EXPECT_TRUE(DeleteDirectoryTree(root));
    EXPECT_FALSE(Exists(root));
}

TEST(DeleteDirectoryTree, NestingDeeperThanTheClassicPathLimit) {
    TempDir dir;
    std::wstring path = dir / L"deep";
    // 150 levels of "\d" add 300 characters on top of the temporary path, well beyond the 260 of
    // MAX_PATH.
    for (int i = 0; i < 150; ++i) path += L"\\d";
    ASSERT_TRUE(CreateDirectoryTree(path));
    ASSERT_TRUE(MakeFile(path + L"\\leaf.txt"));
    EXPECT_TRUE(DeleteDirectoryTree(dir / L"deep"));
    EXPECT_FALSE(Exists(dir / L"deep"));
}

bool IsLinkPresent(const std::wstring& path) {
    const DWORD a = Attributes(path);
    // The validity check must come first: INVALID_FILE_ATTRIBUTES has every bit set, so a missing
    // path would otherwise pass as a link.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A link to a folder outside the tree, made with the system call where it is
// available, otherwise as a symbolic link of the host file system (which the
// compatibility layer reports as a reparse point).
bool MakeFolderLink(const std::wstring& link, const std::wstring& target) {
    // The system call can report success yet leave an unreadable link, so the link's attributes
    // are read before accepting it.
    if (CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) &&
        GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const auto r = testsupport::RunUnix("ln -s " + testsupport::ShellQuote(testsupport::UnixPath(target)) + " " +
                                        testsupport::ShellQuote(testsupport::UnixPath(link)));
    // The host link only counts when the Windows side sees it as a reparse point.
    return r.exitCode == 0 && IsLinkPresent(link);
}

// Links are removed on the host side at the end, so no cleanup follows them either.
class TreeWithLinks : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = dir_ / L"tree";
        outside_ = dir_ / L"outside";
        ASSERT_TRUE(CreateDirectoryTree(root_ + L"\\sub"));
        ASSERT_TRUE(MakeFile(root_ + L"\\sub\\inside.txt"));
        ASSERT_TRUE(CreateDirectoryTree(outside_ + L"\\full\\nested"));
        ASSERT_TRUE(MakeFile(outside_ + L"\\full\\precious.txt", "precious"));
        ASSERT_TRUE(MakeFile(outside_ + L"\\full\\nested\\also.txt", "also"));
        ASSERT_TRUE(CreateDirectoryTree(outside_ + L"\\empty"));
    }
    void TearDown() override {
        // rm -rf on the host removes links without entering them, so the outside folders are not
        // deleted through a link.
        testsupport::RunUnix("rm -rf " + testsupport::ShellQuote(testsupport::UnixPath(dir_.Path())) + "/*");
    }
    void ExpectOutsideUntouched() {
        EXPECT_EQ("precious", testsupport::ReadFileBytes(outside_ + L"\\full\\precious.txt"));
        EXPECT_EQ("also", testsupport::ReadFileBytes(outside_ + L"\\full\\nested\\also.txt"));
        EXPECT_TRUE(IsFolder(outside_ + L"\\empty"));
    }

    TempDir dir_;
    std::wstring root_;
    std::wstring outside_;
};

TEST_F(TreeWithLinks, LinksInsideTheTreeAreNeverFollowed) {
    const std::wstring toFull = root_ + L"\\sub\\link-to-full";
    const std::wstring toEmpty = root_ + L"\\link-to-empty";
    ASSERT_TRUE(MakeFolderLink(toFull, outside_ + L"\\full"));
    ASSERT_TRUE(MakeFolderLink(toEmpty, outside_ + L"\\empty"));

    // Either outcome is allowed. What matters is that the outside stays whole and that the result
    // matches what is left on disk.
    const bool removed = DeleteDirectoryTree(root_);
    ExpectOutsideUntouched();
    // Where a link can be removed as a link the whole tree goes; where the system would only
    // reach through it, the removal stops at the link and reports failure.
    EXPECT_EQ(removed, !Exists(root_));
    if (!removed) {
        EXPECT_TRUE(IsLinkPresent(toFull) || IsLinkPresent(toEmpty));
    }
}

TEST_F(TreeWithLinks, RootThatIsALinkLeavesItsTargetAlone) {
    const std::wstring link = dir_ / L"root-link";
    ASSERT_TRUE(MakeFolderLink(link, outside_ + L"\\full"));
    const bool removed = DeleteDirectoryTree(link);
    ExpectOutsideUntouched();
    // Either the link is gone and the call reports success, or the link remains and it reports
    // failure.
    EXPECT_EQ(removed, !IsLinkPresent(link));

    const std::wstring emptyLink = dir_ / L"empty-link";
    ASSERT_TRUE(MakeFolderLink(emptyLink, outside_ + L"\\empty"));
    // The result is ignored here; only the untouched target is checked.
    DeleteDirectoryTree(emptyLink);
    ExpectOutsideUntouched();
}

} // namespace
