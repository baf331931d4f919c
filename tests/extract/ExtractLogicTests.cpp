// The extract dialog's rules without a window, and the plan of a batch extraction, in tables.
#include "application/ExtractCommands.h"
#include "dialogs/extract/ExtractDlgLogic.h"
#include "model/Archive.h"
#include "model/ArchiveItem.h"
#include "model/ArchiveModel.h"
#include "Tarnel.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using testsupport::ShellQuote;
using testsupport::UnixPath;

namespace {

// Gathers the items' names and sorts them, so the tests compare sets and not the order the scope
// logic returns. In std::wstring order "a.txt" < "a.txt.bak" < "ab", because '.' sorts before 'b'.
std::vector<std::wstring> Names(const ExtractItems& items)
{
    std::vector<std::wstring> names;
    for (const auto& item : items) names.push_back(item->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

// A view over a real archive: its selection and list are what the test sets.
class ArchiveSource : public IExtractSource {
public:
    // Each override hands back the field as the test last set it; nothing is computed or filtered
    // here.
    ExtractItems GetSelectedItems() override { return selected; }
    ExtractItems GetListItems() override { return listed; }
    std::wstring GetCurrentFolderPath() override { return folderPath; }
    boost::shared_ptr<Archive> GetArchive() override { return archive; }

    ExtractItems selected;
    ExtractItems listed;
    // Starts at the root path, which the folder-contents tests replace with the shown folder's
    // path.
    std::wstring folderPath = L"\\";
    // Empty until ScopeItems::SetUp opens the archive it builds.
    boost::shared_ptr<Archive> archive;
};

// Returns the first child whose name matches exactly (case counts), or an empty pointer when none
// does; callers ASSERT_TRUE on the result before using it.
boost::shared_ptr<ArchiveItem> Child(const boost::shared_ptr<ArchiveItem>& folder, const std::wstring& name)
{
    for (const auto& child : folder->GetChildren())
        if (child->GetName() == name) return child;
    return boost::shared_ptr<ArchiveItem>();
}

} // namespace

TEST(ExtractDialogRules, TheDialogOpensOnTheScopeThatTheViewSuggests)
{
    struct Case {
        bool flat;
        bool setting;
        bool selection;
        const wchar_t* folder;
        int scope;
        bool folderScope;
        bool inSubfolder;
        bool useDir;
    };
    // Row 4's folder of three separators is expected to act like the root (ExtractAll, not in a
    // subfolder). Row 5 shows that a flat view with the setting on and nothing selected opens on
    // ExtractAll with the folder scope disallowed and useDirFromRootNames set.
    const Case cases[] = {
        {false, true, true, L"\\", ExtractSelected, true, false, false},
        {false, true, false, L"\\docs", ExtractFolderContents, true, true, false},
        {false, false, false, L"\\", ExtractAll, true, false, false},
        {false, true, false, L"\\\\\\", ExtractAll, true, false, false},
        {true, true, false, L"\\", ExtractAll, false, false, true},
        {true, false, true, L"\\", ExtractSelected, false, false, false},
    };
    for (const Case& c : cases) {
        // Labels any failure in the loop with the row's folder, converted to UTF-8 for gtest.
        SCOPED_TRACE(testsupport::Utf8(c.folder));
        ExtractDialogOptions options = extractdlg::MakeOptions(c.flat, c.setting, c.selection, c.folder);
        EXPECT_EQ(c.scope, extractdlg::InitialScope(options));
        EXPECT_EQ(c.folderScope, options.folderScopeAllowed);
        EXPECT_EQ(c.inSubfolder, options.inSubfolder);
        EXPECT_EQ(c.useDir, options.useDirFromRootNames);
        EXPECT_EQ(c.flat, options.flatView);
    }
}

TEST(ExtractDialogRules, RecentFoldersKeepOneEntryPerFolderWhateverItsCaseWithTheNewestFirst)
{
    typedef std::vector<std::wstring> List;
    struct Case {
        List before;
        std::wstring destination;
        List after;
    };
    // Slashes come back as backslashes ("D:/Out" becomes "D:\Out"). A folder already listed under
    // any case is dropped and the new spelling goes first. In the last row, adding "C:\A" to
    // {"C:\a", "c:\A"} removes only "C:\a", giving {"C:\A", "c:\A"}.
    const Case cases[] = {
        {{}, L"D:/Out", {L"D:\\Out"}},
        {{L"D:\\Out", L"C:\\a"}, L"d:\\out", {L"d:\\out", L"C:\\a"}},
        {{L"C:\\a", L"D:\\Out"}, L"D:/OUT", {L"D:\\OUT", L"C:\\a"}},
        {{L"C:\\a", L"C:\\b"}, L"C:\\c", {L"C:\\c", L"C:\\a", L"C:\\b"}},
        {{L"C:\\a", L"c:\\A"}, L"C:\\A", {L"C:\\A", L"c:\\A"}},   // only the first equal one goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(c.destination));
        EXPECT_EQ(c.after, extractdlg::AddRecentFolder(c.before, c.destination));
    }
    List many;
    // Forty distinct folders, each added at the front, so the newest ("C:\f39") leads and all
    // forty remain.
    for (int i = 0; i < 40; ++i) many = extractdlg::AddRecentFolder(many, L"C:\\f" + std::to_wstring(i));
    EXPECT_EQ(40u, many.size());   // never capped
    EXPECT_EQ(L"C:\\f39", many.front());

    // The match ignores case and must end at a separator: "C:\Use" is not a parent of "C:\Users".
    // An empty folder matches nothing, and a child is not a parent of its own parent.
    EXPECT_TRUE(extractdlg::IsFolderOrParentOf(L"C:\\Users", L"c:\\users\\me\\Temp"));
    EXPECT_TRUE(extractdlg::IsFolderOrParentOf(L"C:\\", L"C:\\a"));
    EXPECT_TRUE(extractdlg::IsFolderOrParentOf(L"D:\\Out", L"d:\\out"));
    EXPECT_FALSE(extractdlg::IsFolderOrParentOf(L"C:\\Use", L"C:\\Users"));
    EXPECT_FALSE(extractdlg::IsFolderOrParentOf(L"", L"C:\\a"));
    EXPECT_FALSE(extractdlg::IsFolderOrParentOf(L"C:\\a\\b", L"C:\\a"));

    // With no recent folders the default becomes the only entry, even when it is empty; a
    // non-empty list comes back unchanged and the default is ignored.
    EXPECT_EQ(List{L"C:\\Docs"}, extractdlg::RecentFoldersOrDefault({}, L"C:\\Docs"));
    EXPECT_EQ(List{L""}, extractdlg::RecentFoldersOrDefault({}, L""));
    EXPECT_EQ((List{L"X:\\1", L"X:\\2"}), extractdlg::RecentFoldersOrDefault({L"X:\\1", L"X:\\2"}, L"C:\\Docs"));
}

TEST(ExtractDialogRules, TheOverwriteBoxesWriteTheExtractionsFlags)
{
    // The second box counts only while the first is checked.
    extractdlg::OverwriteBoxes boxes;
    // A fresh set of boxes has newer-only disabled. Checking newer-only while overwrite is clear
    // has no effect. Clearing overwrite also clears and disables newer-only.
    EXPECT_FALSE(boxes.newerOnlyEnabled);
    boxes.SetNewerOnly(true);
    EXPECT_FALSE(boxes.newerOnly);
    boxes.SetOverwrite(true);
    EXPECT_TRUE(boxes.newerOnlyEnabled);
    boxes.SetNewerOnly(true);
    EXPECT_TRUE(boxes.newerOnly);
    boxes.SetOverwrite(false);
    EXPECT_FALSE(boxes.newerOnly);
    EXPECT_FALSE(boxes.newerOnlyEnabled);

    struct Case {
        bool overwrite;
        bool newerOnly;
        bool ask;
        bool overwriteFlag;
        bool skipExisting;
    };
    // Overwrite with newer-only sets both overwriteWithoutAsking and skipExisting. Newer-only
    // without overwrite gives the same flags as no answers at all: ask first.
    const Case cases[] = {
        {false, false, true, false, false},
        {true, false, false, true, false},
        {true, true, false, true, true},
        {false, true, true, false, false},
    };
    for (const Case& c : cases) {
        extractdlg::OverwriteFlags flags = extractdlg::FlagsFromAnswers(c.overwrite, c.newerOnly);
        EXPECT_EQ(c.ask, flags.askBeforeOverwrite);
        EXPECT_EQ(c.overwriteFlag, flags.overwriteWithoutAsking);
        EXPECT_EQ(c.skipExisting, flags.skipExisting);
    }

    // Only the pair (true, false) yields false.
    EXPECT_TRUE(extractdlg::IsUseDirFromRootNames(false, false));
    EXPECT_TRUE(extractdlg::IsUseDirFromRootNames(false, true));
    EXPECT_TRUE(extractdlg::IsUseDirFromRootNames(true, true));
    EXPECT_FALSE(extractdlg::IsUseDirFromRootNames(true, false));
}

TEST(ExtractDialogRules, AStoredRectangleIsFittedIntoTheWorkArea)
{
    const RECT work{0, 0, 1000, 700};
    struct Case {
        RECT in;
        RECT out;
    };
    // Rectangles that stick out are shifted back with their size kept. {900,600,1200,900} is 300
    // by 300, so it ends at the work area's right and bottom: {700,400,1000,700}. One larger than
    // the work area is cut down to it. A top of -30 with height 130 becomes 0..130.
    const Case cases[] = {
        {{10, 10, 300, 200}, {10, 10, 300, 200}},
        {{-50, 20, 250, 220}, {0, 20, 300, 220}},
        {{900, 600, 1200, 900}, {700, 400, 1000, 700}},
        {{-100, -100, 1500, 900}, {0, 0, 1000, 700}},
        {{200, -30, 400, 100}, {200, 0, 400, 130}},
    };
    for (const Case& c : cases) {
        RECT out = extractdlg::FitRectToWorkArea(c.in, work);
        EXPECT_EQ(c.out.left, out.left);
        EXPECT_EQ(c.out.top, out.top);
        EXPECT_EQ(c.out.right, out.right);
        EXPECT_EQ(c.out.bottom, out.bottom);
    }
    // All-zero rectangles count as empty; one with right 10 does not, though its height is zero.
    EXPECT_TRUE(extractdlg::IsStoredRectEmpty({}));
    EXPECT_TRUE(extractdlg::IsStoredRectEmpty({0, 0, 0, 0}));
    EXPECT_FALSE(extractdlg::IsStoredRectEmpty({0, 0, 10, 0}));

    // A 100-character text is cut to 79 characters; short text passes through as it is.
    EXPECT_EQ(std::wstring(79, L'x'), extractdlg::ToolTipText(std::wstring(100, L'x')));
    EXPECT_EQ(L"short", extractdlg::ToolTipText(L"short"));
}

TEST(BatchExtraction, ArchivesAndDestinationsStayPairedWhenRepeatsAreDropped)
{
    typedef std::vector<std::wstring> List;
    struct Case {
        const char* name;
        List destinations;
        List archives;
        List plannedDestinations;
        List plannedArchives;
        bool ask;
    };
    // A single destination serves every archive. A repeat right after its archive is dropped
    // together with its own destination ("Da2"), while repeats that are not adjacent stay. Names
    // are compared case-sensitively. With no destinations the plan asks for one but still removes
    // repeats. Two destinations for three archives keep only two pairs.
    const Case cases[] = {
        {"one folder for all", {L"D"}, {L"a", L"b", L"c"}, {L"D", L"D", L"D"}, {L"a", L"b", L"c"}, false},
        {"one folder for one", {L"D"}, {L"a"}, {L"D"}, {L"a"}, false},
        {"a repeat drops its own destination", {L"Da", L"Da2", L"Db"}, {L"a", L"a", L"b"}, {L"Da", L"Db"},
         {L"a", L"b"}, false},
        {"repeats apart stay", {L"1", L"2", L"3"}, {L"a", L"b", L"a"}, {L"1", L"2", L"3"}, {L"a", L"b", L"a"}, false},
        {"case counts", {L"1", L"2"}, {L"a", L"A"}, {L"1", L"2"}, {L"a", L"A"}, false},
        {"none asks", {}, {L"a", L"a", L"b"}, {}, {L"a", L"b"}, true},
        {"no archives", {L"D"}, {}, {}, {}, false},
        {"fewer folders than archives", {L"1", L"2"}, {L"a", L"b", L"c"}, {L"1", L"2"}, {L"a", L"b"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchExtractionPlan plan = PlanBatchExtraction(c.destinations, c.archives);
        EXPECT_EQ(c.plannedArchives, plan.archives);
        EXPECT_EQ(c.plannedDestinations, plan.destinations);
        EXPECT_EQ(c.ask, plan.askDestination);
    }
}

TEST(BatchExtraction, TheFileManagerGetsTheFolderAsOneQuotedArgument)
{
    // The path is wrapped in quotes as given; the trailing backslash of "C:\" is kept right before
    // the closing quote.
    EXPECT_EQ(L"\"C:\\My Files\\out\"", FileManagerArgument(L"C:\\My Files\\out"));
    EXPECT_EQ(L"\"C:\\\"", FileManagerArgument(L"C:\\"));
}

class ScopeItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetWorkingDir(testsupport::BinDir().c_str());
        // The names are chosen to separate the mask rules: "a" against "ab", "txt" inside
        // "mytxtfile.doc", ".txt" followed by ".bak", an upper-case "y.TXT", and files two folders
        // deep.
        for (const wchar_t* name : {L"a", L"ab", L"a.txt", L"a.txt.bak", L"mytxtfile.doc", L"docs\\x.txt",
                                    L"docs\\deep\\y.TXT", L"docs\\deep\\zz.bin"})
            ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / (std::wstring(L"src\\") + name), "data"));
        // 7zz runs inside src and adds ".", so the archive's root holds src's entries (the files
        // and "docs") and not src itself; -bso0 and -bsp0 silence its output and progress.
        auto result = testsupport::Run7zz("a -bso0 -bsp0 " + ShellQuote(UnixPath(dir_ / L"tree.7z")) + " .",
                                          UnixPath(dir_ / L"src"));
        ASSERT_EQ(0, result.exitCode) << result.output;
        source_.archive = model_.OpenArchive(dir_ / L"tree.7z", nullptr, false);
        ASSERT_TRUE(source_.archive);
    }

    // Builds answers that carry only the scope and mask, asks ItemsOfScope for the source's items,
    // and returns their sorted names. It defaults to a tree view with useDir on.
    std::vector<std::wstring> Items(int scope, const std::wstring& mask = L"", bool flat = false, bool useDir = true)
    {
        ExtractDialogAnswers answers;
        answers.scope = scope;
        answers.mask = mask;
        return Names(extractdlg::ItemsOfScope(answers, flat, useDir, source_));
    }

    testsupport::TempDir dir_;
    ArchiveModel model_;
    ArchiveSource source_;
};

TEST_F(ScopeItems, MasksMatchAnywhereInTheNameIgnoringCaseAndAStarNeedsACharacter)
{
    typedef std::vector<std::wstring> List;
    struct Case {
        const wchar_t* mask;
        List names;
    };
    // A star needs at least one character, so "a*" misses "a". Masks match anywhere in the name
    // and ignore case, so "*.TXT" also takes "a.txt.bak". Matches come from every depth, and the
    // empty mask yields every file but no folder.
    const Case cases[] = {
        {L"a*", {L"a.txt", L"a.txt.bak", L"ab"}},   // "a" alone is not matched
        {L"txt", {L"a.txt", L"a.txt.bak", L"mytxtfile.doc", L"x.txt", L"y.TXT"}},
        {L"*.TXT", {L"a.txt", L"a.txt.bak", L"x.txt", L"y.TXT"}},
        {L"?z", {L"zz.bin"}},
        {L"", {L"a", L"a.txt", L"a.txt.bak", L"ab", L"mytxtfile.doc", L"x.txt", L"y.TXT", L"zz.bin"}},
        {L"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testsupport::Utf8(c.mask));
        EXPECT_EQ(c.names, Items(ExtractByMask, c.mask));
    }
}

TEST_F(ScopeItems, AllItemsAreTheRootsChildrenOrInTheFlatListWithoutFolderNamesEveryFile)
{
    typedef std::vector<std::wstring> List;
    const List rootChildren{L"a", L"a.txt", L"a.txt.bak", L"ab", L"docs", L"mytxtfile.doc"};
    // In the tree view, and in the flat view with useDir on, the result is the root's own
    // children, "docs" included. With useDir off it is every file at every depth and no folder.
    EXPECT_EQ(rootChildren, Items(ExtractAll));
    EXPECT_EQ(rootChildren, Items(ExtractAll, L"", true, true));
    EXPECT_EQ((List{L"a", L"a.txt", L"a.txt.bak", L"ab", L"mytxtfile.doc", L"x.txt", L"y.TXT", L"zz.bin"}),
              Items(ExtractAll, L"", true, false));
}

TEST_F(ScopeItems, TheSelectionAndTheFolderContentsComeFromTheViewWithoutItsParentEntry)
{
    boost::shared_ptr<ArchiveItem> root = source_.archive->GetRootFolder();
    boost::shared_ptr<ArchiveItem> docs = Child(root, L"docs");
    ASSERT_TRUE(docs);
    boost::shared_ptr<ArchiveItem> deep = Child(docs, L"deep");
    ASSERT_TRUE(deep);
    // The selection comes back exactly as the view reports it.
    source_.selected = {Child(root, L"ab")};
    EXPECT_EQ(std::vector<std::wstring>{L"ab"}, Items(ExtractSelected));

    // The view shows "docs\deep" with its ".." entry (the folder above) first.
    source_.folderPath = deep->GetFolderPath();
    // The listing starts with "docs", the entry above "deep"; the expected result leaves it out
    // and keeps only deep's own children.
    source_.listed = {docs};
    for (const auto& child : deep->GetChildren()) source_.listed.push_back(child);
    EXPECT_EQ((std::vector<std::wstring>{L"y.TXT", L"zz.bin"}), Items(ExtractFolderContents));

    // One level up: the root is the entry above.
    source_.folderPath = docs->GetFolderPath();
    source_.listed = {root};
    for (const auto& child : docs->GetChildren()) source_.listed.push_back(child);
    // A subfolder ("deep") counts among a folder's contents, while the root, as the entry above,
    // is left out.
    EXPECT_EQ((std::vector<std::wstring>{L"deep", L"x.txt"}), Items(ExtractFolderContents));
}
