// The texts of the item list's columns and the orders it sorts by.
#include <gtest/gtest.h>

#include "mainwindow/view/ArchiveItemList.h"
#include "mainwindow/view/ItemColumns.h"
#include "settings/SettingManager.h"
#include "ViewTestTrees.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using viewtest::FileFacts;
using viewtest::Tree;

namespace {

// Turns a digit string into the text the size and packed columns should show for that number.
// Because it goes through FormatNumber, the expectations follow the user's grouping. std::stoull
// throws on an empty string, so callers must pass at least one digit.
std::wstring Grouped(const std::wstring& digits)
{
    // The user's separator, as FormatNumber writes it.
    return FormatNumber(std::stoull(digits));
}

// One file whose facts fill every file column, so each formatter is checked against a known value.
TEST(ItemColumns, TextsOfAFileInEveryColumn)
{
    Tree tree;
    auto docs = tree.Folder(tree.root, L"docs");
    FileFacts facts;
    facts.size = 1234567;
    facts.packed = 1000;
    facts.crc = 0xAB;
    facts.attributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | 0x100;
    facts.encrypted = true;
    auto file = tree.File(docs, L"a.txt", facts);

    EXPECT_EQ(L"a.txt*", FormatItemName(*file)) << "an encrypted file is marked";
    EXPECT_EQ(Grouped(L"1234567"), FormatItemSize(*file));
    EXPECT_EQ(Grouped(L"1000"), FormatItemPacked(*file));
    // Saved share is 1 - 1000/1234567, about 99.92%. Rounded to the nearest whole number that
    // would be 100%, but 99% is expected because bytes still remain.
    EXPECT_EQ(L"99%", FormatItemRatio(*file)) << "1,000 bytes remain";
    // The CRC shows as eight hex digits, upper case and zero-padded, so 0xAB becomes 000000AB.
    EXPECT_EQ(L"000000AB", FormatItemCRC(*file));
    EXPECT_EQ(L"RHA", FormatItemAttributes(*file)) << "R, S, H, A in this order; other bits give nothing";
    EXPECT_EQ(L"docs", file->GetFolderPath());
    // The expected text comes from FormatFileTime itself, so this line holds under any user date
    // format.
    EXPECT_EQ(FormatFileTime(*file->GetModifiedTime()), FormatItemModified(*file));
}

// Covers files that show empty texts: one that grew when packed, and one with all facts left at
// their defaults.
TEST(ItemColumns, EmptyTextsOfStoredAndEmptyFiles)
{
    Tree tree;
    FileFacts stored;
    stored.size = 50;
    stored.packed = 60;   // larger than the file: nothing saved
    auto file = tree.File(tree.root, L"stored.bin", stored);
    EXPECT_EQ(L"", FormatItemRatio(*file));
    EXPECT_EQ(Grouped(L"60"), FormatItemPacked(*file));
    // The CRC here was never set and is still shown as eight zeros. The CRC column never goes
    // blank for a file.
    EXPECT_EQ(L"00000000", FormatItemCRC(*file)) << "every file shows a CRC";

    auto empty = tree.File(tree.root, L"empty.txt");
    EXPECT_EQ(L"", FormatItemPacked(*empty)) << "a packed size of 0 shows nothing";
    EXPECT_EQ(L"0", FormatItemSize(*empty));
    // A file with no attribute bits shows an empty text, not a placeholder.
    EXPECT_EQ(L"", FormatItemAttributes(*empty));
}

TEST(ItemColumns, RatioAndPackedTextsOfFilesSaySoWhereTheyAreKnown)
{
    // Each case pairs a size and packed size with the expected packed text and ratio text. An
    // empty packedText means the packed column should be blank.
    const struct {
        uint64_t size;
        uint64_t packed;
        const wchar_t* packedText;   // digits, grouped as the user's numbers are
        const wchar_t* ratio;
    } cases[] = {
        {15643072, 4157310, L"4157310", L"73%"},   // 73.4% saved: to the nearest
        {1000, 333, L"333", L"67%"},               // 66.7%
        {7568, 61, L"61", L"99%"},                  // 99.2%: something remains
        {1000, 995, L"995", L"1%"},                 // a half up
        {1000, 996, L"996", L""},                   // 0.4%: nothing to speak of
        {50, 60, L"60", L""},                       // stored: nothing saved
        {1000, 0, L"", L""},                        // no packed size listed: neither is known
        {0, 0, L"", L""},                           // an empty file
    };
    // A fresh tree for each case keeps the file named f.bin alone in the root.
    for (const auto& c : cases) {
        Tree tree;
        FileFacts facts;
        facts.size = c.size;
        facts.packed = c.packed;
        auto file = tree.File(tree.root, L"f.bin", facts);
        // Grouped is only called when packedText has digits, because stoull would throw on the
        // empty string. Otherwise a blank column is expected.
        EXPECT_EQ(*c.packedText ? Grouped(c.packedText) : std::wstring(), FormatItemPacked(*file)) << c.size;
        EXPECT_EQ(c.ratio, FormatItemRatio(*file)) << c.size << " packed to " << c.packed;
    }
}

// A folder has no size, packed size, ratio, CRC or attributes of its own, so only its name and
// date show.
TEST(ItemColumns, AFolderShowsOnlyItsNameAndDate)
{
    Tree tree;
    auto folder = tree.Folder(tree.root, L"sub", -1, 0x01D0000000000000ull);
    EXPECT_EQ(L"sub", FormatItemName(*folder));
    EXPECT_EQ(L"", FormatItemSize(*folder));
    EXPECT_EQ(L"", FormatItemPacked(*folder));
    EXPECT_EQ(L"", FormatItemRatio(*folder));
    EXPECT_EQ(L"", FormatItemCRC(*folder));
    EXPECT_EQ(L"", FormatItemAttributes(*folder));
    // Only non-emptiness is checked, because the date text depends on the user's format.
    EXPECT_NE(L"", FormatItemModified(*folder));
}

// The shell gives the type text, so its value depends on the machine. The test compares
// FormatItemType with GetShellTypeName rather than with a fixed word.
TEST(ItemColumns, TheShellDescribesTypesAndTheDescriptionIsKept)
{
    Tree tree;
    auto file = tree.File(tree.root, L"readme.txt");
    std::wstring type = FormatItemType(*file);
    EXPECT_EQ(GetShellTypeName(*file), type);
    // An empty shell answer leaves nothing to compare, so the stored type is only checked when one
    // came back.
    if (!type.empty()) {
        EXPECT_EQ(type, file->GetTypeName()) << "kept in the item";
    }

    // After a type name is stored on the item, FormatItemType returns it instead of asking the
    // shell.
    file->SetTypeName(L"Kept");
    EXPECT_EQ(L"Kept", FormatItemType(*file)) << "a kept description is not asked again";
}

// Sorting: the names in the order the item list shows them.
class Sorting : public ::testing::Test {
protected:
    // Builds top with folders B (modified 20) and a (modified 10), and files c.txt, D.doc and
    // b.bin. The files have distinct sizes, packed sizes, CRCs, attribute bits, dates and type
    // names, so most columns give a different order.
    void SetUp() override
    {
        auto top = tree.Folder(tree.root, L"top");
        folderB = tree.Folder(top, L"B", -1, 20);
        folderA = tree.Folder(top, L"a", -1, 10);
        FileFacts facts;
        facts.size = 10;
        facts.packed = 5;
        facts.crc = 7;
        facts.attributes = FILE_ATTRIBUTE_ARCHIVE;
        facts.modified = 300;
        tree.File(top, L"c.txt", facts)->SetTypeName(L"Text");
        // Resetting gives D.doc all-zero facts apart from its date. That makes it the empty,
        // stored-nothing file in the size, packed, CRC and attribute orders.
        facts = FileFacts();
        facts.modified = 100;
        tree.File(top, L"D.doc", facts)->SetTypeName(L"document");
        // b.bin gets the largest size and packed size and a 90% ratio (10 of 100), against c.txt's
        // 50% (5 of 10).
        facts.size = 100;
        facts.packed = 10;
        facts.crc = 3;
        facts.attributes = FILE_ATTRIBUTE_READONLY;
        facts.modified = 200;
        tree.File(top, L"b.bin", facts)->SetTypeName(L"Binary");

        // Ids 1 to 4 register the folders with the list. SetCurrentFolder later selects one of
        // them by id.
        list.AddFolder(1, tree.root);
        list.AddFolder(2, top);
        list.AddFolder(3, folderB);
        list.AddFolder(4, folderA);
        // Every column's stored direction starts ascending. SetSort then picks the direction
        // explicitly for each case.
        list.GetSortState().directions.assign(Settings::View::ColumnCount, true);
        // Showing top puts the root in front as the parent entry. Shown renders that entry as
        // "..".
        ASSERT_TRUE(list.SetCurrentFolder(2));
    }

    // Names of the shown items in list order, with the parent entry written as "..".
    std::vector<std::wstring> Shown()
    {
        std::vector<std::wstring> names;
        for (const auto& item : list.GetShownItems())
            names.push_back(item == list.GetParentFolder() ? std::wstring(L"..") : item->GetName());
        return names;
    }

    Tree tree;
    boost::shared_ptr<ArchiveFolder> folderA, folderB;
    ArchiveItemList list;
};

// The expected lists encode the rules. Names fold A to Z, so a < B < b.bin < c.txt < D.doc. Dates
// run 10, 20, 100, 200, 300. In ratio, packed, CRC and attributes the two folders follow every
// file, a before B. Attributes order no bits, then READONLY, then ARCHIVE, which matches their bit
// values.
TEST_F(Sorting, EveryColumnInBothDirectionsWithTheParentEntryFirst)
{
    typedef std::vector<std::wstring> Names;
    const struct {
        int column;
        bool ascending;
        Names expected;
    } cases[] = {
        {Settings::View::Name, true, {L"..", L"a", L"B", L"b.bin", L"c.txt", L"D.doc"}},
        {Settings::View::Name, false, {L"..", L"D.doc", L"c.txt", L"b.bin", L"B", L"a"}},
        {Settings::View::Type, true, {L"..", L"b.bin", L"D.doc", L"c.txt"}},   // folders: see below
        {Settings::View::Modified, true, {L"..", L"a", L"B", L"D.doc", L"b.bin", L"c.txt"}},
        {Settings::View::Size, false, {L"..", L"b.bin", L"c.txt"}},
        {Settings::View::Ratio, true, {L"..", L"D.doc", L"c.txt", L"b.bin", L"a", L"B"}},
        {Settings::View::Packed, true, {L"..", L"D.doc", L"c.txt", L"b.bin", L"a", L"B"}},
        {Settings::View::Packed, false, {L"..", L"B", L"a", L"b.bin", L"c.txt", L"D.doc"}},
        {Settings::View::Crc, true, {L"..", L"D.doc", L"b.bin", L"c.txt", L"a", L"B"}},
        {Settings::View::Attributes, false, {L"..", L"B", L"a", L"c.txt", L"b.bin", L"D.doc"}},
    };
    // SetSort re-sorts the shown items each time, so the cases don't depend on each other's order.
    for (const auto& c : cases) {
        list.SetSort(c.column, c.ascending);
        Names shown = Shown();
        // For type and size the folders' place among the files isn't fixed by the expectation.
        // Only the files are compared.
        if (c.column == Settings::View::Type || c.column == Settings::View::Size) {
            // Folders compare by what only they share (their type, size 0); check the files.
            Names files;
            for (const auto& name : shown)
                if (name != L"a" && name != L"B") files.push_back(name);
            // In size descending, D.doc (size 0) ties with the folders. Keeping ".." and the first
            // two files checks just b.bin (100) then c.txt (10).
            if (c.column == Settings::View::Size) files.resize(3);
            EXPECT_EQ(c.expected, files) << "column " << c.column << (c.ascending ? " up" : " down");
        } else {
            // Folders are alike in ratio, packed size, CRC and attributes: they go by their path.
            EXPECT_EQ(c.expected, shown) << "column " << c.column << (c.ascending ? " up" : " down");
        }
    }
}

// Ascending by size, the folders mix with D.doc at size 0 in an order left open. The larger files
// c.txt (10) and b.bin (100) come last.
TEST_F(Sorting, FoldersCountAsEmptyWhenSortedBySize)
{
    list.SetSort(Settings::View::Size, true);
    std::vector<std::wstring> shown = Shown();
    ASSERT_EQ(6u, shown.size());
    EXPECT_EQ(L"..", shown[0]);
    std::vector<std::wstring> firstThree(shown.begin() + 1, shown.begin() + 4);
    // std::sort compares raw wide characters, where upper case comes first. So the set comes out
    // as B, D.doc, a, whatever order the list used.
    std::sort(firstThree.begin(), firstThree.end());
    EXPECT_EQ((std::vector<std::wstring>{L"B", L"D.doc", L"a"}), firstThree) << "folders among the empty files";
    EXPECT_EQ(L"c.txt", shown[4]);
    EXPECT_EQ(L"b.bin", shown[5]);
}

// SortBy on the current column flips its direction and the stored setting. On a new column it
// starts ascending whatever direction that column held.
TEST_F(Sorting, TheSameColumnAgainFlipsItAndAnotherStartsAscending)
{
    Settings::View& view = GetSettingManager()->GetView();
    view.sortAscending.Set(true);
    list.SetSort(Settings::View::Name, true);

    list.SortBy(Settings::View::Name);
    EXPECT_FALSE(list.IsAscending(Settings::View::Name));
    EXPECT_FALSE(view.sortAscending.Get()) << "the stored direction flips with it";
    EXPECT_EQ(L"D.doc", Shown()[1]);

    list.SortBy(Settings::View::Name);
    EXPECT_TRUE(list.IsAscending(Settings::View::Name)) << "twice: back to the first direction";

    // Size's stored direction is made descending first, to show that switching to it ignores that
    // value.
    list.GetSortState().directions[Settings::View::Size] = false;
    list.SortBy(Settings::View::Size);
    EXPECT_EQ(Settings::View::Size, list.GetSortColumn());
    EXPECT_TRUE(list.IsAscending(Settings::View::Size)) << "another column always starts ascending";
    EXPECT_EQ(L"b.bin", Shown().back());

    // 42 is past every column with a direction. The sort column stays Size and no direction is
    // reported for 42.
    list.SortBy(42);
    EXPECT_EQ(Settings::View::Size, list.GetSortColumn()) << "a column without a direction changes nothing";
    EXPECT_FALSE(list.IsAscending(42));
}

TEST_F(Sorting, TheParentEntryIsFirstForEveryColumnAndNeverInTheFlatList)
{
    // The loop includes kNoSortColumn as well as every real column. Each one must keep the parent
    // entry on top in both directions.
    for (int column = 0; column <= kNoSortColumn; ++column)
        for (bool ascending : {true, false}) {
            list.GetSortState().sortColumn = column;
            list.SetSort(column, ascending);
            EXPECT_EQ(L"..", Shown().front()) << column;
        }

    // The root has no parent, so the listing holds only its child folder and no ".." entry.
    ASSERT_TRUE(list.SetCurrentFolder(1));
    EXPECT_FALSE(list.GetParentFolder());
    EXPECT_EQ(std::vector<std::wstring>{L"top"}, Shown()) << "no parent entry at the root";
}

// b.txt is encrypted and shows as "b.txt*". It must still sort between a.txt and c.txt by its bare
// name.
TEST(ItemColumns, EncryptedNamesSortByTheirOwnName)
{
    Tree tree;
    FileFacts secret;
    secret.encrypted = true;
    tree.File(tree.root, L"b.txt", secret);
    tree.File(tree.root, L"a.txt");
    tree.File(tree.root, L"c.txt");
    ArchiveItemList list;
    list.AddFolder(1, tree.root);
    list.GetSortState().directions.assign(Settings::View::ColumnCount, true);
    list.SetSort(Settings::View::Name, true);
    ASSERT_TRUE(list.SetCurrentFolder(1));
    const auto& shown = list.GetShownItems();
    ASSERT_EQ(3u, shown.size());
    // At the root there is no parent entry, so index 1 is the middle of the three files.
    EXPECT_EQ(L"b.txt*", FormatItemName(*shown[1]));
}

// The item set as parentEntry compares as equal to itself and below any other item, in every
// column.
TEST(ItemColumns, AnItemIsLikeItself)
{
    // Sorting compares an item with itself; the parent entry must not come before itself.
    Tree tree;
    auto sub = tree.Folder(tree.root, L"sub");
    ItemSortState state;
    state.directions.assign(Settings::View::ColumnCount, true);
    state.parentEntry = tree.root;
    for (int column = 0; column < Settings::View::ColumnCount; ++column) {
        state.sortColumn = column;
        EXPECT_EQ(0, CompareArchiveItems(state, *tree.root, *tree.root)) << column;
        EXPECT_EQ(-1, CompareArchiveItems(state, *tree.root, *sub)) << column;
        EXPECT_EQ(1, CompareArchiveItems(state, *sub, *tree.root)) << column;
    }
}

} // namespace

namespace {

// Many entries with repeated keys: the list's own sort must agree with CompareArchiveItems for
// every column and direction, and so must the flip to the other direction.
TEST(ItemColumns, TheListSortsInTheOrderOfTheComparison)
{
    // A random tree of about 300 entries with few distinct names, sizes and dates. Many entries
    // tie in each column, which stresses the tie-breaking.
    Tree tree;
    auto top = tree.Folder(tree.root, L"top");
    std::vector<boost::shared_ptr<ArchiveFolder>> folders{top};
    // A fixed seed makes the linear congruential sequence the same on every run, so failures
    // repeat.
    unsigned state = 12345;
    auto next = [&state](unsigned range) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % range;
    };
    const wchar_t* names[] = {L"a", L"B", L"b", L"_x", L"Zeta", L"z", L"\u00e9t\u00e9", L"10", L"9"};
    const wchar_t* extensions[] = {L".txt", L".TXT", L".bin", L"", L".doc"};
    for (int i = 0; i < 300; ++i) {
        // A parent is picked from the folders made so far, so entries nest at random depths under
        // top.
        auto parent = folders[next(static_cast<unsigned>(folders.size()))];
        std::wstring name = names[next(9)] + std::wstring(extensions[next(5)]);
        // About one entry in six becomes a folder; the rest are files with small random facts.
        if (next(6) == 0) {
            folders.push_back(tree.Folder(parent, name, -1, next(4)));
        } else {
            FileFacts facts;
            facts.size = next(5) * 100;
            facts.packed = next(4) * 40;
            facts.crc = next(3);
            facts.attributes = next(2) ? FILE_ATTRIBUTE_ARCHIVE : FILE_ATTRIBUTE_READONLY;
            facts.modified = next(4);
            auto file = tree.File(parent, name, facts);
            // Stored types differing only in case test that the type column folds them.
            if (next(3) == 0) file->SetTypeName(next(2) ? L"Kept" : L"kept");
        }
    }
    ArchiveItemList::Items all;
    // top leads the input and is also the sort state's parent entry. The root is never added, so
    // every item appears once.
    all.push_back(top);   // stands as the parent entry
    for (const auto& folder : folders)
        for (const auto& child : folder->GetChildren()) all.push_back(child);

    for (int column = 0; column < Settings::View::ColumnCount; ++column)
        for (bool ascending : {true, false}) {
            ItemSortState sortState;
            sortState.directions.assign(Settings::View::ColumnCount, true);
            sortState.directions[column] = ascending;
            sortState.sortColumn = column;
            sortState.parentEntry = top;
            ArchiveItemList::Items items = all;
            // Reversing the input means the result can't come from the order the items arrived in.
            std::reverse(items.begin(), items.end());
            SortShown(sortState, items);
            ASSERT_EQ(all.size(), items.size());
            EXPECT_EQ(top, items.front()) << column;
            // Each neighbouring pair must compare as not greater, so the whole list agrees with
            // CompareArchiveItems.
            for (size_t i = 1; i < items.size(); ++i)
                ASSERT_LE(CompareArchiveItems(sortState, *items[i - 1], *items[i]), 0)
                    << "column " << column << (ascending ? " up" : " down") << " at " << i;
            // Collecting raw pointers checks that the sort neither lost nor duplicated an item.
            std::set<ArchiveItem*> distinct;
            for (const auto& item : items) distinct.insert(item.get());
            EXPECT_EQ(all.size(), distinct.size());
        }

    // The item list over the same folder, sorted by a column and then flipped.
    ArchiveItemList list;
    list.GetSortState().directions.assign(Settings::View::ColumnCount, true);
    list.AddFolder(1, tree.root);
    list.AddFolder(2, top);
    ASSERT_TRUE(list.SetCurrentFolder(2));
    for (int column = 0; column < Settings::View::ColumnCount; ++column) {
        // The second SortBy on the same column flips it. The check is then on the flipped order
        // the list keeps.
        list.SortBy(column);
        list.SortBy(column);   // the other direction
        const ItemSortState& sortState = list.GetSortState();
        const auto& shown = list.GetShownItems();
        // The root, top's parent, is the parent entry and stays first.
        EXPECT_EQ(tree.root, shown.front());
        for (size_t i = 1; i < shown.size(); ++i)
            ASSERT_LE(CompareArchiveItems(sortState, *shown[i - 1], *shown[i]), 0) << "flipped column " << column;
    }
}

// Entries alike in the sort column go by their path: folder path as the path column orders
// them, then name, then their place in the archive's listing (a path listed twice); the other
// direction is the same order turned around.
TEST(ItemColumns, EntriesAlikeInTheSortColumnGoByTheirPath)
{
    // Folder names where the path order matters: d1 and d10 share a prefix, sub nests under d1,
    // and D3 differs only in case.
    Tree tree;
    auto d1 = tree.Folder(tree.root, L"d1");
    auto d10 = tree.Folder(tree.root, L"d10");
    auto sub = tree.Folder(d1, L"sub");
    auto d2 = tree.Folder(tree.root, L"d2");
    auto d3 = tree.Folder(tree.root, L"D3");
    ArchiveItemList::Items files;
    // Indexes fall from 19 as files are added, so listing order runs against path order. An order
    // by index would show up as a failure.
    int32_t index = 20;
    for (const auto& folder : {d3, d2, sub, d10, d1}) {
        files.push_back(tree.File(folder, L"f1.txt"));
        files.back()->SetIndex(--index);
    }
    // Two entries with the same path. Only their indexes, 7 and 3, can separate them.
    files.push_back(tree.File(d2, L"dup.txt"));
    files.back()->SetIndex(7);
    files.push_back(tree.File(d2, L"dup.txt"));
    files.back()->SetIndex(3);

    typedef std::vector<std::wstring> Paths;
    // "d10" comes before "d1\sub" because '0' is below '\' as a character, and D3 follows d2 once
    // case is folded. The duplicate's index is appended to tell the two apart.
    const Paths byPath{L"d1\\f1.txt", L"d10\\f1.txt", L"d1\\sub\\f1.txt", L"d2\\dup.txt 3", L"d2\\dup.txt 7",
                       L"d2\\f1.txt", L"D3\\f1.txt"};
    const Paths byName{L"d2\\dup.txt 3", L"d2\\dup.txt 7", L"d1\\f1.txt", L"d10\\f1.txt", L"d1\\sub\\f1.txt",
                       L"d2\\f1.txt", L"D3\\f1.txt"};
    // Labels each item with its full path, adding the index to dup.txt so the two copies differ.
    auto label = [](const boost::shared_ptr<ArchiveItem>& item) {
        std::wstring text = item->GetFullPath();
        if (item->GetName() == L"dup.txt") text += L" " + std::to_wstring(item->GetIndex());
        return text;
    };
    for (int column = 0; column < Settings::View::ColumnCount; ++column)
        for (bool ascending : {true, false})
            for (bool reversedInput : {false, true}) {
                ItemSortState state;
                state.directions.assign(Settings::View::ColumnCount, true);
                state.directions[column] = ascending;
                state.sortColumn = column;
                ArchiveItemList::Items items = files;
                if (reversedInput) std::reverse(items.begin(), items.end());
                SortShown(state, items);
                Paths shown;
                for (const auto& item : items) shown.push_back(label(item));
                // Every column other than Name sees these files as alike, so they fall back to
                // path order. Name puts dup.txt ahead of f1.txt and then uses path order.
                Paths expected = column == Settings::View::Name ? byName : byPath;
                if (!ascending) std::reverse(expected.begin(), expected.end());
                EXPECT_EQ(expected, shown) << "column " << column << (ascending ? " up" : " down");
                // The comparison must be strictly negative: no two distinct entries may tie, not
                // even the duplicate path.
                for (size_t i = 1; i < items.size(); ++i)
                    EXPECT_GT(0, CompareArchiveItems(state, *items[i - 1], *items[i]))
                        << "column " << column << (ascending ? " up" : " down") << " at " << i;
            }

    // Turning a folder's sorted entries around gives the order of a sort the other way.
    ArchiveItemList list;
    list.GetSortState().directions.assign(Settings::View::ColumnCount, true);
    list.AddFolder(1, tree.root);
    list.AddFolder(2, d2);
    ASSERT_TRUE(list.SetCurrentFolder(2));
    for (int column = 0; column < Settings::View::ColumnCount; ++column) {
        list.SetSort(column, true);
        // SortBy on the column already sorted ascending flips it to descending.
        list.SortBy(column);
        const ArchiveItemList::Items flipped = list.GetShownItems();
        // Sorting by another column first rearranges the list. The descending SetSort then has to
        // rebuild the order, which must equal the flipped one.
        list.SetSort((column + 1) % Settings::View::ColumnCount, true);
        list.SetSort(column, false);
        EXPECT_EQ(flipped, list.GetShownItems()) << "column " << column;
    }
}

// Only A to Z fold, and results are -1, 0 or 1.
TEST(ItemColumns, TextsCompareFoldingOnlyTheLettersAToZ)
{
    EXPECT_EQ(0, CompareTextsFoldingAsciiCase(L"ReadMe.TXT", L"readme.txt"));
    // Folding A to Z to lower case gives '_' (0x5F) against 'a' (0x61), so -1. Folding to upper
    // case would give 1.
    EXPECT_EQ(-1, CompareTextsFoldingAsciiCase(L"_a", L"A")) << "'_' comes after 'A' but before 'a'";
    // É (0xC9) and é (0xE9) are compared as they stand, so the upper-case form comes first.
    EXPECT_EQ(-1, CompareTextsFoldingAsciiCase(L"\u00c9", L"\u00e9")) << "other letters keep their case";
    EXPECT_EQ(-1, CompareTextsFoldingAsciiCase(L"ab", L"abc"));
    // The first characters decide: b is above a after folding, whatever the lengths.
    EXPECT_EQ(1, CompareTextsFoldingAsciiCase(L"b", L"Abc"));
}

} // namespace
