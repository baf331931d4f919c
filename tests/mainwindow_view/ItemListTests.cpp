// The view's model of its list (folders by tree id, the current folder, the shown entries) and
// the list control's columns, without windows.
#include <gtest/gtest.h>

#include "mainwindow/view/ArchiveItemList.h"
#include "mainwindow/view/ListViewColumns.h"
#include "mainwindow/view/ListViewControl.h"
#include "ViewTestTrees.h"

#include <commctrl.h>

using viewtest::Tree;

namespace {

// AddFolder keeps the first binding of both an id and a folder. Id 2 stays with a, so b gets no id
// and reads as 0. Id 3 is never bound because a already has an id. A null folder also reads as 0.
TEST(ArchiveItemList, FoldersAreRegisteredOnceUnderTheirTreeIds)
{
    Tree tree;
    auto a = tree.Folder(tree.root, L"a");
    auto b = tree.Folder(tree.root, L"b");
    ArchiveItemList list;
    list.AddFolder(1, tree.root);
    list.AddFolder(2, a);
    list.AddFolder(2, b);   // the id is taken
    list.AddFolder(3, a);   // the folder is registered
    EXPECT_EQ(tree.root, list.GetFolder(1));
    EXPECT_EQ(a, list.GetFolder(2));
    EXPECT_FALSE(list.GetFolder(3));
    EXPECT_EQ(2u, list.GetFolderId(a));
    EXPECT_EQ(0u, list.GetFolderId(b));
    EXPECT_EQ(0u, list.GetFolderId(boost::shared_ptr<ArchiveItem>()));
}

TEST(ArchiveItemList, OnlyARegisteredFolderBecomesCurrent)
{
    Tree tree;
    auto sub = tree.Folder(tree.root, L"sub");
    auto file = tree.File(sub, L"f.txt");
    tree.File(tree.root, L"top.txt");
    ArchiveItemList list;
    list.GetSortState().directions.assign(Settings::View::ColumnCount, true);
    list.SetSort(Settings::View::Name, true);
    list.AddFolder(1, tree.root);
    list.AddFolder(2, sub);
    list.AddFolder(3, file);   // not a folder

    // Id 0, the unregistered id 9 and id 3, which names a file, are all refused. After them no
    // folder is current and nothing is shown.
    EXPECT_FALSE(list.SetCurrentFolder(0));
    EXPECT_FALSE(list.SetCurrentFolder(9));
    EXPECT_FALSE(list.SetCurrentFolder(3));
    EXPECT_FALSE(list.GetCurrentFolder());
    EXPECT_EQ(0u, list.GetShownCount());

    // Sub's rows are the parent entry, which is the root as GetParentFolder also gives, then sub's
    // only file. top.txt lies in the root, so it is not among them.
    ASSERT_TRUE(list.SetCurrentFolder(2));
    EXPECT_EQ(sub, list.GetCurrentFolder());
    EXPECT_EQ(2u, list.GetCurrentFolderId());
    EXPECT_EQ(tree.root, list.GetParentFolder());
    ASSERT_EQ(2u, list.GetShownCount());
    EXPECT_EQ(tree.root, list.GetShownItems()[0]) << "the parent entry first";
    EXPECT_EQ(file, list.GetShownItems()[1]);

    EXPECT_FALSE(list.SetCurrentFolder(9));
    EXPECT_EQ(sub, list.GetCurrentFolder()) << "a failed change leaves the list as it was";
    EXPECT_EQ(2u, list.GetShownCount());

    // A reload builds the rows again from the current folder and gets the same two.
    list.ReloadCurrentFolder();
    EXPECT_EQ(2u, list.GetShownCount());

    // Clear drops the registrations along with the current folder, so id 1 no longer resolves.
    list.Clear();
    EXPECT_FALSE(list.GetCurrentFolder());
    EXPECT_EQ(0u, list.GetCurrentFolderId());
    EXPECT_EQ(0u, list.GetShownCount());
    EXPECT_FALSE(list.GetFolder(1));
}

TEST(ArchiveItemList, FindsShownEntriesByAddress)
{
    Tree tree;
    std::vector<boost::shared_ptr<ArchiveFile>> files;
    // Fifty files give a list long enough for every row's lookup to be checked. Each raw address
    // must map to its row and back to the same shared pointer.
    for (int i = 0; i < 50; ++i) files.push_back(tree.File(tree.root, L"f" + std::to_wstring(i)));
    ArchiveItemList list;
    list.GetSortState().directions.assign(Settings::View::ColumnCount, true);
    list.AddFolder(1, tree.root);
    list.SetSort(Settings::View::Name, false);
    ASSERT_TRUE(list.SetCurrentFolder(1));
    for (const auto& file : files) {
        int row = list.FindShownIndex(file.get());
        ASSERT_GE(row, 0);
        EXPECT_EQ(file, list.GetShownItems()[static_cast<size_t>(row)]);
        EXPECT_EQ(file, list.FindShownItem(file.get()));
    }
    // An entry that is not in the list and a null address both find nothing.
    ArchiveFile stranger(L"x");
    EXPECT_FALSE(list.FindShownItem(&stranger));
    EXPECT_FALSE(list.FindShownItem(nullptr));

    // Each file's index is looked up again after the resort and must point at that same file in
    // the new order.
    list.SortBy(Settings::View::Name);   // rows move: the lookup follows
    for (const auto& file : files)
        EXPECT_EQ(file, list.GetShownItems()[static_cast<size_t>(list.FindShownIndex(file.get()))]);
}

// Columns 0 to 4 with 1 and 3 hidden: the list view holds 0, 2, 4 as its columns 0, 1, 2.
class Columns : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Add returns ids in order from 0. Columns 1 and 3 are added hidden, and column 4 gets
        // alignment 7, which Get later reports as left.
        for (int id = 0; id < 5; ++id)
            ASSERT_EQ(id, columns.Add(L"c" + std::to_wstring(id), 50, id == 4 ? 7 : LVCFMT_LEFT, id != 1 && id != 3));
    }
    ListViewColumns columns;
};

TEST_F(Columns, IdsAndListViewPositionsMapBothWays)
{
    // With hidden columns included, a hidden id gets the place it would take among the visible
    // ones. Id 3 comes after 0 and 2, so it gets 2. Ids outside 0 to 4 give -1 either way.
    const struct {
        int id;
        int position;        // visible only
        int withHidden;      // hidden included
    } cases[] = {{0, 0, 0}, {1, -1, 1}, {2, 1, 1}, {3, -1, 2}, {4, 2, 2}, {5, -1, -1}, {-1, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.position, columns.PositionOf(c.id, false)) << c.id;
        EXPECT_EQ(c.withHidden, columns.PositionOf(c.id, true)) << c.id;
    }
    // IdAt inverts the visible mapping, and an index past the last visible column or below 0 gives
    // -1.
    EXPECT_EQ(0, columns.IdAt(0));
    EXPECT_EQ(2, columns.IdAt(1));
    EXPECT_EQ(4, columns.IdAt(2));
    EXPECT_EQ(-1, columns.IdAt(3));
    EXPECT_EQ(-1, columns.IdAt(-1));
    EXPECT_EQ(LVCFMT_LEFT, columns.Get(4).alignment) << "an unknown alignment becomes left";
}

TEST_F(Columns, TheVisibleOrderFollowsTheStoredOrder)
{
    EXPECT_EQ((std::vector<int>{0, 1, 2}), columns.VisibleOrder());
    // Stored order 4 3 0 1 2 drops the hidden 3 and 1, which leaves ids 4 0 2. Those ids sit at
    // list positions 2 0 1.
    columns.SetOrder({4, 3, 0, 1, 2});
    EXPECT_EQ((std::vector<int>{2, 0, 1}), columns.VisibleOrder());
}

TEST_F(Columns, ADraggedColumnTakesItsPlaceAndHiddenOnesKeepTheirs)
{
    // Stored: 0 1 2 3 4; shown: 0 2 4. Column 4 dragged to the front: shown 4 0 2.
    EXPECT_EQ(4, columns.ApplyDrag(2, {2, 0, 1}));
    // The visible ids are written back in their new order into the slots the visible ones held (0,
    // 2 and 4), while 1 and 3 keep slots 1 and 3.
    EXPECT_EQ((std::vector<int>{4, 1, 0, 3, 2}), columns.Order());
    EXPECT_EQ((std::vector<int>{2, 0, 1}), columns.VisibleOrder()) << "the stored order is what the list shows";

    // Two neighbours changed places: the two ids change places.
    EXPECT_EQ(0, columns.ApplyDrag(0, {2, 1, 0}));
    // Slots 2 and 4 held ids 0 and 2 and now hold 2 and 0, and the return is the id at the dragged
    // index.
    EXPECT_EQ((std::vector<int>{4, 1, 2, 3, 0}), columns.Order());
}

TEST_F(Columns, ADragThatEndsWhereItBeganChangesNothing)
{
    // An unchanged header order returns -1 and leaves the stored order as it was added.
    EXPECT_EQ(-1, columns.ApplyDrag(1, {0, 1, 2}));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), columns.Order());
    EXPECT_EQ(-1, columns.ApplyDrag(7, {0, 1, 2})) << "an index the header does not have";
}

TEST(AlternateRows, TheColourIsMadeFromTheBackground)
{
    // Each case pins the exact colour. White comes out 8 darker per channel, while the coloured
    // backgrounds come out lighter, with high channels reaching 255.
    EXPECT_EQ(RGB(247, 247, 247), AlternateRowColour(RGB(255, 255, 255)));
    EXPECT_EQ(RGB(255, 110, 0), AlternateRowColour(RGB(250, 100, 0)));
    EXPECT_EQ(RGB(0, 11, 255), AlternateRowColour(RGB(0, 10, 240)));
}

} // namespace
