// The one walk over a folder tree, over real folders made partly by Linux programs: links to
// folders inside and outside the tree (the system shows a Unix link to a folder as a linked
// folder; it offers no other way to make one), a link back up the tree, and a folder whose name
// the system's paths cannot reach.
#include "FolderWalk.h"
#include "PathUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

struct Found {
    std::vector<std::wstring> paths;
    std::map<std::wstring, DWORD> attributes;
};

Found Walk(const std::wstring& folder, bool recursive)
{
    Found found;
    ScanFolder(
        folder,
        [&found](const std::wstring& path, DWORD attributes) {
            found.paths.push_back(path);
            found.attributes[path] = attributes;
        },
        recursive);
    return found;
}

std::wstring ParentOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

class FolderWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const wchar_t* file : {L"root\\a.txt", L"root\\sub\\b.txt", L"root\\sub\\deeper\\c.txt",
                                    L"root\\target\\inside.txt", L"outside\\foreign.txt"})
            ASSERT_TRUE(testsupport::WriteFileBytes(dir / file, "x"));
        // "name." lists, but a path through it loses its dot, so the folder cannot be listed.
        auto made = testsupport::RunUnix("cd " + testsupport::ShellQuote(testsupport::UnixPath(root)) +
                                         " && ln -s target link && ln -s .. up && ln -s ../../outside sub/away" +
                                         " && mkdir 'unlisted.' && touch 'unlisted./lost.txt'");
        ASSERT_EQ(0, made.exitCode) << made.output;
        for (const wchar_t* link : {L"link", L"up", L"sub\\away"}) {
            const DWORD attributes = ::GetFileAttributesW((root + L"\\" + link).c_str());
            ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
            ASSERT_TRUE(attributes & FILE_ATTRIBUTE_REPARSE_POINT) << "the system shows the Unix link as a link";
        }
        ASSERT_TRUE(IsFolderUnreadable(root + L"\\unlisted."));
    }

    TempDir dir;
    const std::wstring root = dir / L"root";
};

TEST_F(FolderWalkTest, ReportsEverythingOnceAndEntersNeitherLinksNorWhatCannotBeListed)
{
    const Found found = Walk(root, true);
    const std::vector<std::wstring>& reported = found.paths;
    const std::set<std::wstring> expected = {
        root,
        root + L"\\a.txt",
        root + L"\\sub",
        root + L"\\sub\\b.txt",
        root + L"\\sub\\deeper",
        root + L"\\sub\\deeper\\c.txt",
        root + L"\\sub\\away",   // a link out of the tree: reported, not entered
        root + L"\\target",
        root + L"\\target\\inside.txt",
        root + L"\\link",   // reported, not entered
        root + L"\\up",     // a way back up the tree: not entered either, so the walk ends
    };
    EXPECT_EQ(expected, std::set<std::wstring>(reported.begin(), reported.end()));
    EXPECT_EQ(expected.size(), reported.size()) << "nothing twice";
    for (const wchar_t* link : {L"\\link", L"\\up", L"\\sub\\away"})
        EXPECT_TRUE(IsLinkedEntry(found.attributes.at(root + link))) << "the step can tell a link";
    EXPECT_FALSE(IsLinkedEntry(found.attributes.at(root + L"\\sub")));
    EXPECT_TRUE(found.attributes.at(root + L"\\sub") & FILE_ATTRIBUTE_DIRECTORY);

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

TEST_F(FolderWalkTest, WithoutRecursionOnlyTheFolderAndItsFiles)
{
    EXPECT_EQ((std::vector<std::wstring>{root, root + L"\\a.txt"}), Walk(root, false).paths);
}

TEST_F(FolderWalkTest, AChosenFolderThatCannotBeListedReportsNothing)
{
    for (const std::wstring& folder : {root + L"\\unlisted.", root + L"\\missing", std::wstring()}) {
        int calls = 0;
        EXPECT_FALSE(ScanFolder(folder, [&calls](const std::wstring&, DWORD) { ++calls; }, true));
        EXPECT_EQ(0, calls) << testsupport::Utf8(folder);
    }
}

TEST_F(FolderWalkTest, AChosenLinkIsEnteredButNoLinkBelowIt)
{
    // sub\away leads to outside, which holds no link: the chosen link is walked as a folder.
    const std::vector<std::wstring> reported = Walk(root + L"\\sub\\away", true).paths;
    EXPECT_EQ((std::vector<std::wstring>{root + L"\\sub\\away", root + L"\\sub\\away\\foreign.txt"}), reported);
    // up leads to dir, which holds root and outside; root's own link back up is not entered again.
    const std::vector<std::wstring> fromAbove = Walk(root + L"\\up", true).paths;
    EXPECT_EQ(1, std::count(fromAbove.begin(), fromAbove.end(), root + L"\\up\\root\\up"));
    EXPECT_EQ(0, std::count_if(fromAbove.begin(), fromAbove.end(), [](const std::wstring& path) {
                  return path.find(L"\\up\\root\\up\\") != std::wstring::npos;
              }));
}

TEST_F(FolderWalkTest, ForwardSlashesInTheRootBecomeBackslashesBelowIt)
{
    std::wstring slashed = root;
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    const std::vector<std::wstring> reported = Walk(slashed, false).paths;
    EXPECT_EQ((std::vector<std::wstring>{slashed, root + L"\\a.txt"}), reported) << "the root as given";
}

TEST_F(FolderWalkTest, AnExceptionOfTheStepEndsTheWalk)
{
    struct Stop {};
    int calls = 0;
    EXPECT_THROW(ScanFolder(root,
                            [&calls](const std::wstring&, DWORD) {
                                if (++calls == 3) throw Stop();
                            },
                            true),
                 Stop);
    EXPECT_EQ(3, calls);
}

} // namespace
