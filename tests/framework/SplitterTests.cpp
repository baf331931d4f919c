// The vertical splitter: where its bar may stand, how it keeps its proportion, and the real
// window laying out its panes, showing one pane alone and passing notifications up.
#include <gtest/gtest.h>

#include "framework/ListViewCtrl.h"
#include "framework/SplitterGeometry.h"
#include "framework/SplitterWindow.h"
#include "framework/TreeViewCtrl.h"

#include <commctrl.h>

namespace {

// Bar and minimum are set before Resize, so the width is applied under both.
fw::SplitterGeometry Geometry(int width, int bar, int minimum)
{
    fw::SplitterGeometry geometry;
    geometry.SetBarWidth(bar);
    geometry.SetMinPaneWidth(minimum);
    geometry.Resize(width);
    return geometry;
}

TEST(SplitterGeometry, PositionsStayBetweenTheMinimumPaneWidths)
{
    // With width 400, bar 4 and minimum 100, the bar may stand from 100 to 400 - 4 - 100 = 296; -1
    // gives the middle, (400 - 4) / 2 = 198, and requests outside the range are clamped to its
    // ends.
    const struct {
        int requested;
        int position;
    } cases[] = {{-1, 198}, {0, 100}, {99, 100}, {100, 100}, {250, 250}, {296, 296}, {297, 296}, {5000, 296}};
    for (const auto& c : cases) {
        fw::SplitterGeometry geometry = Geometry(400, 4, 100);
        EXPECT_FALSE(geometry.IsPositionSet());
        geometry.SetPosition(c.requested);
        EXPECT_EQ(c.position, geometry.Position()) << "asked for " << c.requested;
    }
}

TEST(SplitterGeometry, TheProportionFollowsThePositionAndSurvivesResizing)
{
    fw::SplitterGeometry geometry = Geometry(404, 4, 100);
    EXPECT_TRUE(geometry.SetPosition(100));
    // The proportion is in ten-thousandths of the width less the bar: 100 of 400 gives 2500.
    EXPECT_EQ(2500, geometry.Proportion());
    EXPECT_FALSE(geometry.SetPosition(100)) << "no change";

    EXPECT_TRUE(geometry.Resize(804));
    // A quarter of 804 - 4 = 800.
    EXPECT_EQ(200, geometry.Position());
    EXPECT_EQ(2500, geometry.Proportion());

    EXPECT_TRUE(geometry.Resize(304)) << "too narrow for a quarter: the minimum";
    // A quarter of 300 is 75, below the minimum of 100, so the bar clamps to 100 while the stored
    // proportion stays; widening to 1604 brings it back to a quarter of 1600, which is 400.
    EXPECT_EQ(100, geometry.Position());
    EXPECT_EQ(2500, geometry.Proportion()) << "a resize keeps the proportion";
    geometry.Resize(1604);
    EXPECT_EQ(400, geometry.Position());

    fw::SplitterGeometry unset = Geometry(400, 4, 100);
    EXPECT_FALSE(unset.Resize(800)) << "a bar that was never placed stays unplaced";
    EXPECT_FALSE(unset.IsPositionSet());
}

TEST(SplitterGeometry, PanesLieLeftAndRightOfTheBar)
{
    fw::SplitterGeometry geometry = Geometry(400, 4, 10);
    geometry.SetPosition(150);
    RECT all{0, 0, 400, 300};
    // With the bar at 150 and 4 wide: the left pane runs from 0 to 150, the bar from 150 to 154
    // and the right pane from 154 to the full width, each over the full height.
    RECT left = geometry.LeftPane(all), bar = geometry.Bar(all), right = geometry.RightPane(all);
    EXPECT_EQ(0, left.left);
    EXPECT_EQ(150, left.right);
    EXPECT_EQ(150, bar.left);
    EXPECT_EQ(154, bar.right);
    EXPECT_EQ(154, right.left);
    EXPECT_EQ(400, right.right);
    EXPECT_EQ(300, right.bottom);
}

// Passes every message on to the splitter implementation, so the template has a concrete window
// class to create.
class TestSplitter : public fw::CSplitterWindowImpl<TestSplitter> {
public:
    FW_DECLARE_WND_CLASS_EX(L"RavoTestSplitter", 0, nullptr)
    FW_BEGIN_MSG_MAP(TestSplitter)
        FW_CHAIN_MSG_MAP(fw::CSplitterWindowImpl<TestSplitter>)
    FW_END_MSG_MAP()
};

// The splitter's parent: counts the notifications that reach it.
class Host : public fw::CWindowImpl<Host, fw::CWindow, fw::WinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN>> {
public:
    FW_DECLARE_WND_CLASS(L"RavoTestSplitterHost")
    int notifications = 0;
    int commands = 0;
    FW_BEGIN_MSG_MAP(Host)
        FW_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
        FW_MESSAGE_HANDLER(WM_COMMAND, OnCommand)
    FW_END_MSG_MAP()
    LRESULT OnNotify(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        ++notifications;
        // Answering 42 to NM_CLICK lets a test see the parent's result carried back through the
        // splitter.
        return reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(NM_CLICK) ? 42 : 0;
    }
    LRESULT OnCommand(UINT, WPARAM, LPARAM, BOOL&) { ++commands; return 0; }
};

// The window's screen rectangle, with both corners mapped into the client coordinates of parent.
RECT WindowRectIn(HWND window, HWND parent)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST(SplitterWindow, LaysOutItsPanesAndShowsOneAlone)
{
    Host host;
    RECT frame{0, 0, 600, 400};
    ASSERT_TRUE(host.Create(nullptr, &frame, L"host"));
    TestSplitter splitter;
    RECT area{0, 0, 500, 300};
    ASSERT_TRUE(splitter.Create(host, &area));
    // Both panes start as the host's children with no size; SetSplitterPanes is expected to move
    // them under the splitter and lay them out.
    HWND left = ::CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, host, nullptr, nullptr, nullptr);
    HWND right = ::CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, host, nullptr, nullptr, nullptr);
    splitter.SetSplitterPanes(left, right);
    EXPECT_EQ(splitter.m_hWnd, ::GetParent(left)) << "panes become the splitter's children";
    splitter.SetMinPaneWidth(100);
    splitter.SetSplitterPos(120);

    // The test expects the bar to be as wide as the system's sizing frame.
    const int bar = ::GetSystemMetrics(SM_CXSIZEFRAME);
    RECT l = WindowRectIn(left, splitter), r = WindowRectIn(right, splitter);
    EXPECT_EQ(0, l.left);
    EXPECT_EQ(120, l.right);
    EXPECT_EQ(120 + bar, r.left);
    EXPECT_EQ(500, r.right);
    EXPECT_EQ(300, r.bottom);

    splitter.MoveWindow(0, 0, 1000, 300);
    // The proportion is rounded to ten-thousandths, then applied to the new width less the bar:
    // with a bar of 4, 120 * 10000 / 496 gives 2419, and 2419 * 996 / 10000 gives 241.
    const int kept = ::MulDiv(::MulDiv(120, 10000, 500 - bar), 1000 - bar, 10000);
    EXPECT_EQ(kept, splitter.GetSplitterPos()) << "the proportion is kept";
    EXPECT_NEAR(240, kept, 1);

    // Showing only the right pane hides the left one and gives the right pane the whole width, 0
    // to 1000.
    splitter.SetSinglePaneMode(TestSplitter::kPaneRight);
    EXPECT_FALSE(::GetWindowLongPtrW(left, GWL_STYLE) & WS_VISIBLE);
    r = WindowRectIn(right, splitter);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(1000, r.right);
    EXPECT_FALSE(splitter.SetActivePane(TestSplitter::kPaneLeft)) << "the hidden pane cannot take the focus";

    splitter.SetSinglePaneMode(TestSplitter::kPaneNone);
    EXPECT_TRUE(::GetWindowLongPtrW(left, GWL_STYLE) & WS_VISIBLE);
    // Back with two panes, the left one ends at the position kept before, so single-pane mode does
    // not lose it.
    EXPECT_EQ(kept, WindowRectIn(left, splitter).right);
    host.DestroyWindow();
}

TEST(SplitterWindow, PassesItsChildrensNotificationsToItsParent)
{
    Host host;
    ASSERT_TRUE(host.Create(nullptr, nullptr, L"host"));
    TestSplitter splitter;
    ASSERT_TRUE(splitter.Create(host));
    // WM_NOTIFY and WM_COMMAND sent to the splitter are expected to reach the host once each.
    NMHDR header{};
    header.code = NM_CLICK;
    EXPECT_EQ(42, ::SendMessageW(splitter, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header)))
        << "the parent's answer comes back";
    ::SendMessageW(splitter, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), 0);
    EXPECT_EQ(1, host.notifications);
    EXPECT_EQ(1, host.commands);
    host.DestroyWindow();
}

TEST(ControlWrappers, ListViewColumnsAndOwnerDataRows)
{
    Host host;
    ASSERT_TRUE(host.Create(nullptr, nullptr, L"host"));
    // LVS_OWNERDATA makes a virtual list: rows are only counted, never inserted, so SetItemCountEx
    // below creates 1000 rows without any item data.
    fw::CListViewCtrl list(::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_REPORT | LVS_OWNERDATA, 0, 0, 300,
                                             200, host, nullptr, nullptr, nullptr));
    ASSERT_TRUE(list.IsWindow());
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 70;
    column.pszText = const_cast<wchar_t*>(L"a");
    EXPECT_EQ(0, list.InsertColumn(0, &column));
    EXPECT_EQ(1, list.InsertColumn(1, &column));
    EXPECT_EQ(70, list.GetColumnWidth(1));
    // Column 1 is shown first; the array read back starts with it.
    int order[2] = {1, 0};
    EXPECT_TRUE(list.SetColumnOrderArray(2, order));
    int read[2] = {};
    EXPECT_TRUE(list.GetColumnOrderArray(2, read));
    EXPECT_EQ(1, read[0]);
    EXPECT_EQ(2, list.GetHeader().GetItemCount());

    list.SetItemCountEx(1000, 0);
    EXPECT_EQ(1000, list.GetItemCount());
    // Item -1 applies the state to every row, so all 1000 count as selected and the first selected
    // row is row 0.
    list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(1000u, list.GetSelectedCount());
    EXPECT_EQ(0, list.GetNextItem(-1, LVNI_SELECTED));
    host.DestroyWindow();
}

TEST(ControlWrappers, TreeViewItemsAndSelection)
{
    Host host;
    ASSERT_TRUE(host.Create(nullptr, nullptr, L"host"));
    fw::CTreeViewCtrl tree(::CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD, 0, 0, 300, 200, host, nullptr, nullptr,
                                             nullptr));
    ASSERT_TRUE(tree.IsWindow());
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    // TVI_SORT places each item by its text, so "a", inserted after "b", becomes the first root
    // item.
    insert.hInsertAfter = TVI_SORT;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(L"b");
    // GetItemData reads back lParam 7; the second insert reuses the struct, so "a" carries 7 as
    // well.
    insert.item.lParam = 7;
    HTREEITEM b = tree.InsertItem(&insert);
    insert.item.pszText = const_cast<wchar_t*>(L"a");
    HTREEITEM a = tree.InsertItem(&insert);
    EXPECT_EQ(2u, tree.GetCount());
    EXPECT_EQ(a, tree.GetRootItem()) << "sorted by text";
    EXPECT_EQ(b, tree.GetNextSiblingItem(a));
    EXPECT_EQ(L"b", tree.GetItemText(b));
    EXPECT_EQ(7, tree.GetItemData(b));
    EXPECT_TRUE(tree.SelectItem(b));
    EXPECT_EQ(b, tree.GetSelectedItem());
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(0u, tree.GetCount());
    host.DestroyWindow();
}

} // namespace
