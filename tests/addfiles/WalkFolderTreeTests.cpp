// The walk behind every recursive scan of files to add, over real folders made partly by Linux
// programs: links to folders (Wine shows a Unix link as a linked folder), a link back up the
// tree, and a folder whose name the system's paths cannot reach.
#include "WalkFolderTree.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

std::vector<std::wstring> Walk(const std::wstring& folder, bool recurse)
{
    std::vector<std::wstring> reported;
    WalkFolderTree(folder, [&reported](const std::wstring& path) { reported.push_back(path); }, recurse);
    return reported;
}

std::wstring ParentOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

class WalkFolderTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const wchar_t* file : {L"root\\a.txt", L"root\\sub\\b.txt", L"root\\sub\\deeper\\c.txt",
                                    L"root\\target\\inside.txt"})
            ASSERT_TRUE(testsupport::WriteFileBytes(dir / file, "x"));
        // "name." lists, but a path through it loses its dot, so the folder cannot be listed.
        auto made = testsupport::RunUnix("cd " + testsupport::ShellQuote(testsupport::UnixPath(root)) +
                                         " && ln -s target link && ln -s .. up && mkdir 'unlisted.' && " +
                                         "touch 'unlisted./lost.txt'");
        ASSERT_EQ(0, made.exitCode) << made.output;
        for (const wchar_t* link : {L"link", L"up"}) {
            const DWORD attributes = ::GetFileAttributesW((root + L"\\" + link).c_str());
            ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
            ASSERT_TRUE(attributes & FILE_ATTRIBUTE_REPARSE_POINT) << "the system shows the Unix link as a link";
        }
        ASSERT_TRUE(IsFolderUnreadable(root + L"\\unlisted."));
    }

    TempDir dir;
    const std::wstring root = dir / L"root";
};

TEST_F(WalkFolderTreeTest, ReportsEverythingOnceAndEntersNeitherLinksNorWhatCannotBeListed)
{
    const std::vector<std::wstring> reported = Walk(root, true);
    const std::set<std::wstring> expected = {
        root,
        root + L"\\a.txt",
        root + L"\\sub",
        root + L"\\sub\\b.txt",
        root + L"\\sub\\deeper",
        root + L"\\sub\\deeper\\c.txt",
        root + L"\\target",
        root + L"\\target\\inside.txt",
        root + L"\\link",   // reported, not entered
        root + L"\\up",     // a way back up the tree: not entered either, so the walk ends
    };
    EXPECT_EQ(expected, std::set<std::wstring>(reported.begin(), reported.end()));
    EXPECT_EQ(expected.size(), reported.size()) << "nothing twice";

    // Depth first: the folder comes first, every entry after its folder, and the contents of a
    // folder follow one another, with no entry of another folder between them.
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(root, reported.front());
    for (size_t index = 1; index < reported.size(); ++index) {
        const std::wstring parent = ParentOf(reported[index]);
        auto parentAt = std::find(reported.begin(), reported.end(), parent);
        ASSERT_NE(reported.end(), parentAt) << testsupport::Utf8(reported[index]);
        EXPECT_LT(static_cast<size_t>(parentAt - reported.begin()), index) << testsupport::Utf8(reported[index]);
    }
    std::set<std::wstring> finished;
    for (size_t index = 1; index < reported.size(); ++index) {
        const std::wstring parent = ParentOf(reported[index]);
        EXPECT_FALSE(finished.count(parent)) << "the contents of " << testsupport::Utf8(parent) << " are split";
        if (index + 1 < reported.size() && ParentOf(reported[index + 1]) != parent) finished.insert(parent);
    }
}

TEST_F(WalkFolderTreeTest, WithoutRecursionOnlyTheFolderAndItsFiles)
{
    EXPECT_EQ((std::vector<std::wstring>{root, root + L"\\a.txt"}), Walk(root, false));
}

TEST_F(WalkFolderTreeTest, AChosenFolderThatCannotBeListedReportsNothing)
{
    EXPECT_TRUE(Walk(root + L"\\unlisted.", true).empty());
    EXPECT_TRUE(Walk(root + L"\\missing", true).empty());
}

} // namespace
