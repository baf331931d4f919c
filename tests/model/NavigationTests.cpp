// Navigation and queries over a tree: the current folder, searches by path, relative
// paths, counts and sizes.
#include <gtest/gtest.h>

#include "ScriptedArchive.h"

using namespace modeltest;

namespace {

// a\b\c.txt (listed a, a\b), ab\, docs\README, top.txt (100 packed to 40), e\ (empty folder)
std::vector<ArchItemProperties> SampleRecords()
{
    // Indexes follow the list order. ab and docs have no record of their own, so their folders
    // exist only through their files; e is a folder record with nothing below it. ab\z.txt packs
    // to more than its size (50 to 60).
    return {
        Record(L"a", true),                       // 0
        Record(L"a\\b", true),                    // 1
        Record(L"a\\b\\c.txt", false, 300, 100),  // 2
        Record(L"ab\\z.txt", false, 50, 60),      // 3
        Record(L"docs\\README", false, 7, 7),     // 4
        Record(L"top.txt", false, 100, 40),       // 5
        Record(L"e", true),                       // 6
    };
}

struct SetFolderCase {
    const wchar_t* path;
    const wchar_t* expected;   // folder path of the new current folder; null: not found
};

TEST(Navigation, SetCurrentFolderByPathFromTheRoot)
{
    // A leading or trailing backslash and a leading slash are dropped, but a slash between names
    // is no separator here, and names match with case. Folders without a record report a folder
    // path with a leading backslash (\ab, \docs); a folder with a record reports none (a).
    const SetFolderCase cases[] = {
        {L"", L""},       {L"\\", L""},     {L"/", L""},
        {L"a\\b", L"a\\b"}, {L"\\a\\b\\", L"a\\b"}, {L"/a\\b", L"a\\b"},
        {L"a/b", nullptr}, {L"A\\b", nullptr}, {L"ab", L"\\ab"}, {L"a", L"a"},
        {L"docs", L"\\docs"}, {L"missing", nullptr}, {L"top.txt", nullptr},
    };
    auto opened = OpenScripted(SampleRecords());
    Archive& archive = *opened.archive;
    for (const SetFolderCase& c : cases) {
        // Each case starts from the root, and on a failed search the current folder stays where it
        // was.
        archive.SetCurrentFolder(archive.GetRootFolder());
        bool found = archive.SetCurrentFolder(c.path);
        EXPECT_EQ(c.expected != nullptr, found) << testing::PrintToString(std::wstring(c.path));
        if (c.expected) EXPECT_EQ(c.expected, archive.GetCurrentFolder()->GetFolderPath());
        else EXPECT_EQ(archive.GetRootFolder(), archive.GetCurrentFolder());
    }
    // Searches start at the current folder, whose own name begins the candidates: from a
    // folder other than the root nothing is found.
    ASSERT_TRUE(archive.SetCurrentFolder(L"a"));
    auto a = archive.GetCurrentFolder();
    EXPECT_FALSE(archive.SetCurrentFolder(L"a\\b"));
    EXPECT_EQ(a, archive.GetCurrentFolder());
    // By item: folders only.
    EXPECT_FALSE(archive.SetCurrentFolder(archive.FindItem(L"top.txt", false)));
    EXPECT_EQ(a, archive.GetCurrentFolder());
    EXPECT_TRUE(archive.SetCurrentFolder(archive.FindItem(L"docs", true)));
    EXPECT_EQ(L"docs", archive.GetCurrentFolder()->GetName());
}

struct FindCase {
    const wchar_t* path;
    bool foldersOnly;
    const wchar_t* expected;   // name of the item found; "\" the root; null nothing
};

TEST(Navigation, FindItemGivesTheDeepestItemAlongThePath)
{
    // Traced: folders match without case (DOCS, A\B), but the file README matches only with its
    // case, so docs\readme stops at docs. A slash separates names here. A missing first name gives
    // nothing rather than the root, and a name after a file (top.txt\more) ends the search at the
    // file.
    const FindCase cases[] = {
        {L"", false, L"\\"},           {L"DOCS", true, L"docs"},     {L"docs\\readme", false, L"docs"},
        {L"docs\\README", false, L"README"}, {L"docs\\README", true, L"docs"}, {L"a\\x", false, L"a"},
        {L"a/b/c.txt", false, L"c.txt"}, {L"nothing\\here", false, nullptr}, {L"top.txt\\more", false, L"top.txt"},
        {L"A\\B", true, L"b"},
    };
    auto opened = OpenScripted(SampleRecords());
    for (const FindCase& c : cases) {
        auto found = opened.archive->FindItem(c.path, c.foldersOnly);
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(c.expected, found->GetName());
    }
}

TEST(Navigation, RelativePathsCountsSizesAndFlags)
{
    auto opened = OpenScripted(SampleRecords());
    Archive& archive = *opened.archive;
    auto root = archive.GetRootFolder();
    auto a = SubFolder(root, L"a");
    auto b = SubFolder(a, L"b");
    auto c = Child(b, L"c.txt");
    // Relative to a, the path drops a's own part; relative to null, the full path comes back. b
    // relative to itself gives its own name, not an empty string. README lies outside a and under
    // a folder without a record, and its result begins with two backslashes.
    EXPECT_EQ(L"b\\c.txt", archive.GetRelativePath(c, a));
    EXPECT_EQ(L"a\\b\\c.txt", archive.GetRelativePath(c, nullptr));
    EXPECT_EQ(L"b", archive.GetRelativePath(b, b));
    EXPECT_EQ(L"\\\\docs\\README", archive.GetRelativePath(Child(SubFolder(root, L"docs"), L"README"), a));

    // Counts and sizes reach into subfolders: four files in all, and c.txt counts under a through
    // b. 457 = 300 + 50 + 7 + 100 and 207 = 100 + 60 + 7 + 40; the size under a is c.txt's 300.
    EXPECT_EQ(4u, archive.GetFilesCount(nullptr));
    EXPECT_EQ(1u, archive.GetFilesCount(a));
    EXPECT_EQ(0u, archive.GetFilesCount(SubFolder(root, L"e")));
    EXPECT_EQ(457u, archive.GetFilesSize(nullptr));
    EXPECT_EQ(207u, archive.GetPackedFilesSize(nullptr));
    EXPECT_EQ(300u, archive.GetFilesSize(a));
    EXPECT_EQ(CompressionRatio(207, 457), archive.GetCompressionRatio());
    EXPECT_EQ(4u, archive.GetAllFiles().size());
    EXPECT_EQ(5u, archive.GetItems(root).size());   // a, ab, docs, top.txt, e
    EXPECT_TRUE(archive.GetItems(c).empty());
    EXPECT_FALSE(archive.IsEmpty());
    EXPECT_TRUE(archive.HasFolders());
    EXPECT_EQ(L"C:\\archives\\test.zip", archive.GetPath());
    EXPECT_EQ(L"test.zip", archive.GetFileName());
    EXPECT_EQ(L"C:\\archives", archive.GetFolder());

    auto onlyFolder = OpenScripted({Record(L"lonely", true)});
    // A lone folder record makes the archive non-empty though it holds no file.
    EXPECT_FALSE(onlyFolder.archive->IsEmpty());
    EXPECT_TRUE(onlyFolder.archive->HasFolders());
    EXPECT_EQ(0u, onlyFolder.archive->GetFilesCount(nullptr));

    auto swelling = OpenScripted({Record(L"x", false, 10, 20)});
    // Packing 10 into 20 is a growth, and the ratio is then 0.
    EXPECT_EQ(0, swelling.archive->GetCompressionRatio());
    auto flat = OpenScripted({Record(L"x"), Record(L"y")});
    // Records made without the folder flag are files, so there are no folders.
    EXPECT_FALSE(flat.archive->HasFolders());
}

} // namespace
