// The item list, the folder tree and the splitter as real windows under a stand-in frame that
// reflects their notifications back to them.
#include <gtest/gtest.h>

#include "framework/ListViewCtrl.h"
#include "framework/Reflection.h"
#include "framework/TreeViewCtrl.h"
#include "mainwindow/view/ArchiveItemList.h"
#include "mainwindow/view/ListViewControl.h"
#include "mainwindow/view/Splitter.h"
#include "mainwindow/view/TreeViewControl.h"
#include "mainwindow/view/TreeViewFiller.h"
#include "settings/SettingManager.h"
#include "ViewTestTrees.h"
#include "ViewTestWindows.h"

#include <commctrl.h>

#include <map>
#include <set>
#include <string>
#include <functional>
#include <vector>

using viewtest::ReflectingHost;

namespace {

// The screen point of a logged "menu x,y" (the tree's log has the id before it).
POINT LoggedPoint(const std::wstring& entry)
{
    // Takes the text between the last blank and the last comma as x and the rest as y, so "menu 3
    // 120,45" from the tree and "menu 120,45" from the list both give the point 120,45.
    const size_t comma = entry.rfind(L',');
    const size_t blank = entry.rfind(L' ', comma);
    return POINT{std::stoi(entry.substr(blank + 1, comma - blank - 1)), std::stoi(entry.substr(comma + 1))};
}

// The edges count as inside: a point on the right or bottom edge of the rectangle is within it.
bool Within(POINT point, const RECT& rect)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

// A rectangle of a window's client area in screen coordinates.
RECT OnScreen(HWND window, RECT rect)
{
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    // MapWindowPoints treats the rectangle as two points, top-left and bottom-right, and maps both
    // at once from the window's client coordinates to the screen.
    return rect;
}

// The screen point of the window's client top-left corner, where a menu opens when it has no row
// or item to open at.
POINT ClientOrigin(HWND window)
{
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    return origin;
}

// A context-menu request from the keyboard (Shift+F10, the menu key): no point of its own.
void AskForMenuFromKeyboard(HWND window)
{
    ::SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), static_cast<LPARAM>(-1));
}

// Rows carry the address of their text: the controller reads it back.
class RecordingListController : public IListViewController {
public:
    // One entry per call, in the order the list made them, so tests compare both the calls and
    // their order.
    std::vector<std::wstring> log;
    // While set, OnKeyDown claims Backspace and no other key; no test here clears it.
    bool consumeBackspace = true;

    void OnColumnClick(int column) override { log.push_back(L"click " + std::to_wstring(column)); }
    void OnListBeginDrag() override { log.push_back(L"drag"); }
    // Builds "text/column@row", e.g. row 2, column id 1 of "two" gives "two/1@2"; a null item
    // gives "?" in place of the text.
    std::wstring GetItemText(int row, int column, LPARAM item) override
    {
        const std::wstring* text = reinterpret_cast<const std::wstring*>(item);
        return (text ? *text : L"?") + L"/" + std::to_wstring(column) + L"@" + std::to_wstring(row);
    }
    // Every cell gets the same image: -1 by default, 0 once the icon test sets it.
    int GetItemImage(int, int, LPARAM) override { return image; }
    int image = -1;
    // Logs "activate row flag text", e.g. "activate 1 0 one" when Enter activates row 1.
    void OnItemChanged(int row, int flag, LPARAM item) override
    {
        const std::wstring* text = reinterpret_cast<const std::wstring*>(item);
        log.push_back(L"activate " + std::to_wstring(row) + L" " + std::to_wstring(flag) + L" " + (text ? *text : L"?"));
    }
    void OnHeaderContextMenu(int x, int y) override
    {
        log.push_back(L"header menu " + std::to_wstring(x) + L"," + std::to_wstring(y));
    }
    void OnColumnsChanged(int column) override { log.push_back(L"columns " + std::to_wstring(column)); }
    void OnContextMenu(int x, int y) override { log.push_back(L"menu " + std::to_wstring(x) + L"," + std::to_wstring(y)); }
    bool GetHeaderTip(int, int, LPARAM, std::wstring&) override { return false; }
    // Each key is logged whether or not it is claimed; only the return value decides whether the
    // list goes on to handle the key.
    bool OnKeyDown(UINT key, LPARAM) override
    {
        log.push_back(L"key " + std::to_wstring(key));
        return key == VK_BACK && consumeBackspace;
    }
};

// Four columns with ids 0 to 3 in the order they are added, id 2 added hidden, so list-view
// positions 0, 1 and 2 show ids 0, 1 and 3; four rows whose params point into texts.
class ListWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        RECT frame{0, 0, 640, 480};
        ASSERT_TRUE(host.Create(nullptr, &frame, L"list test"));
        RECT area{0, 0, 600, 400};
        // The list is created as a child of the host, which reflects its notifications back so the
        // list can handle them itself; it keeps a pointer to controller, and TearDown destroys it
        // first.
        list.reset(new ListViewControl(&controller, host, &area));
        ASSERT_TRUE(::IsWindow(list->GetHwnd()));
        list->AddColumn(L"Name", 120, LVCFMT_LEFT, true);
        list->AddColumn(L"Size", 80, LVCFMT_RIGHT, true);
        list->AddColumn(L"Hidden", 60, LVCFMT_LEFT, false);
        list->AddColumn(L"Path", 90, LVCFMT_LEFT, true);
        list->SetView(LV_VIEW_DETAILS);
        // Rows carry the addresses of these strings, so a test that grows texts calls Fill again
        // to give the rows addresses that still hold.
        for (const wchar_t* name : {L"zero", L"one", L"two", L"three"}) texts.push_back(name);
        Fill();
    }
    void TearDown() override
    {
        list.reset();
        host.DestroyWindow();
    }

    // Rebuilds every row from texts, with row n carrying the address of texts[n]; EndUpdate closes
    // the batch of additions.
    void Fill()
    {
        list->DeleteAllItems();
        for (size_t row = 0; row < texts.size(); ++row) list->AddItem(static_cast<int>(row), Param(row));
        list->EndUpdate();
    }
    LPARAM Param(size_t row) { return reinterpret_cast<LPARAM>(&texts[row]); }
    // Reads a cell through the control, which asks the controller for it; subItem is a list-view
    // position, not a column id.
    std::wstring Cell(int row, int subItem)
    {
        fw::CListViewCtrl view(list->GetHwnd());
        return view.GetItemText(row, subItem);
    }
    std::wstring ColumnTitle(int position, int* format = nullptr, int* width = nullptr)
    {
        wchar_t buffer[64] = {};
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        column.pszText = buffer;
        column.cchTextMax = 64;
        if (!::SendMessageW(list->GetHwnd(), LVM_GETCOLUMNW, position, reinterpret_cast<LPARAM>(&column)))
            return L"<none>";
        if (format) *format = column.fmt & LVCFMT_JUSTIFYMASK;
        if (width) *width = column.cx;
        return buffer;
    }
    // Only the sort-arrow bits of the header item, so 0 means no mark on that position.
    int HeaderFormat(int position)
    {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        HWND header = reinterpret_cast<HWND>(::SendMessageW(list->GetHwnd(), LVM_GETHEADER, 0, 0));
        ::SendMessageW(header, HDM_GETITEMW, position, reinterpret_cast<LPARAM>(&item));
        return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
    }

    ReflectingHost host;
    RecordingListController controller;
    std::unique_ptr<ListViewControl> list;
    std::vector<std::wstring> texts;
};

TEST_F(ListWindow, RowsAskTheControllerForTheirTextsByColumnId)
{
    EXPECT_EQ(4, ::SendMessageW(list->GetHwnd(), LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(L"zero/0@0", Cell(0, 0));
    EXPECT_EQ(L"two/1@2", Cell(2, 1));
    // The hidden column shifts every later id one position left.
    EXPECT_EQ(L"three/3@3", Cell(3, 2)) << "list-view column 2 is column id 3: id 2 is hidden";
}

TEST_F(ListWindow, HiddenColumnsComeBackAtTheirPlaceWithTheirLooks)
{
    // Id 2 comes back between Size and Path, at the place its id gives it among the visible
    // columns.
    list->SetColumnVisible(2, true);
    EXPECT_EQ(L"Hidden", ColumnTitle(2));
    EXPECT_EQ(L"Path", ColumnTitle(3));

    // With ids 0 and 1 hidden, only Hidden and Path are shown, so Hidden stands at position 0.
    list->SetColumnVisible(1, false);
    list->SetColumnVisible(0, false);
    EXPECT_EQ(L"Hidden", ColumnTitle(0));
    list->SetColumnVisible(0, true);   // back at position 0
    int format = -1, width = 0;
    EXPECT_EQ(L"Name", ColumnTitle(0, &format, &width));
    EXPECT_EQ(LVCFMT_LEFT, format);
    EXPECT_EQ(120, width);
    list->SetColumnVisible(1, true);
    EXPECT_EQ(L"Size", ColumnTitle(1, &format));
    EXPECT_EQ(LVCFMT_RIGHT, format) << "a column shown again keeps its alignment";

    std::vector<bool> visibility;
    list->GetColumnsVisibility(visibility);
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), visibility);
}

// The widths map holds every column, hidden ones too; the expected values show that the keys Name,
// Type and Modified here are column ids 0, 1 and 2.
TEST_F(ListWindow, ColumnWidthsOfHiddenColumnsAreTheStoredOnes)
{
    ::SendMessageW(list->GetHwnd(), LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(99, 0));
    std::map<Settings::View::ColumnIndex, unsigned> widths;
    list->GetColumnWidths(widths);
    ASSERT_EQ(4u, widths.size());
    EXPECT_EQ(120u, widths[Settings::View::Name]);
    EXPECT_EQ(99u, widths[Settings::View::Type]) << "a visible column reports its present width";
    EXPECT_EQ(60u, widths[Settings::View::Modified]) << "a hidden one the width it was added with";
}

TEST_F(ListWindow, TheSortMarkMovesAndGoesForAHiddenColumn)
{
    // SetSortColumn takes a column id and whether to sort up; false puts the down arrow on Size at
    // position 1.
    list->SetSortColumn(1, false);
    EXPECT_EQ(HDF_SORTDOWN, HeaderFormat(1));
    list->SetSortColumn(0, true);
    EXPECT_EQ(0, HeaderFormat(1));
    EXPECT_EQ(HDF_SORTUP, HeaderFormat(0));
    // Sorting by the hidden id 2 clears the mark from every shown column, and so does id 10, which
    // has no column.
    list->SetSortColumn(2, true);   // hidden
    EXPECT_EQ(0, HeaderFormat(0));
    list->SetSortColumn(10, true);
    // Only three columns are shown, so positions 0 to 2 are all there is to check.
    for (int position = 0; position < 3; ++position) EXPECT_EQ(0, HeaderFormat(position));
}

TEST_F(ListWindow, SelectionInvertsAndFollowsItsRowsWhenTheyAreReordered)
{
    // The second argument inverts: an empty set with false selects every row, and with true flips
    // every row's state.
    list->SelectItems({1, 3}, false);
    std::vector<int> rows;
    list->GetSelectedIndexes(rows);
    EXPECT_EQ((std::vector<int>{1, 3}), rows);

    list->SelectItems({}, true);
    rows.clear();
    list->GetSelectedIndexes(rows);
    EXPECT_EQ((std::vector<int>{0, 2}), rows);

    list->FocusItem(2);
    // ReorderItems takes the params in their new order; selection and focus go with the param, not
    // the row, so Param(0) and Param(2), selected, land on rows 3 and 1.
    list->ReorderItems({Param(3), Param(2), Param(1), Param(0)});
    rows.clear();
    list->GetSelectedIndexes(rows);
    EXPECT_EQ((std::vector<int>{1, 3}), rows) << "rows 0 and 2 moved to 3 and 1";
    EXPECT_EQ(Param(2), list->GetFocusedItemParam());
    std::vector<LPARAM> params;
    list->GetSelectedItemParams(params);
    // Params come back in row order: row 1 holds Param(2) and row 3 holds Param(0).
    EXPECT_EQ((std::vector<LPARAM>{Param(2), Param(0)}), params);
    EXPECT_EQ(L"three/0@0", Cell(0, 0));

    list->SelectItems({}, false);
    rows.clear();
    list->GetSelectedIndexes(rows);
    EXPECT_EQ(4u, rows.size());
    // Sorting by text gives "one", "three", "two", "zero", so "one" goes first and "zero" last.
    list->SortItems([](LPARAM a, LPARAM b, LPARAM) { return reinterpret_cast<const std::wstring*>(a)->compare(
                                                          *reinterpret_cast<const std::wstring*>(b)); },
                    0);
    EXPECT_EQ(L"one/0@0", Cell(0, 0));
    EXPECT_EQ(L"zero/0@3", Cell(3, 0));
    rows.clear();
    list->GetSelectedIndexes(rows);
    EXPECT_EQ(4u, rows.size()) << "all stay selected";
}

// A change of many rows' states is made with drawing off and drawn once after (each row drawn
// on its own made "Select all" on a large list take seconds): the states are right, the list
// waits to be painted, and drawing is on again, so that a later change of a row is drawn too.
TEST_F(ListWindow, ManyRowsChangeStateAndAreDrawnOnceAfter)
{
    // Enough rows that drawing each row on its own would be slow; rows 0 to 3 keep their names.
    const size_t rowCount = 3000;
    texts.resize(rowCount);
    for (size_t row = 4; row < rowCount; ++row) texts[row] = L"row" + std::to_wstring(row);
    // Resizing texts may have moved the strings, so every row's param is rebuilt.
    Fill();
    ::ShowWindow(host, SW_SHOWNOACTIVATE);
    ::UpdateWindow(host);
    HWND window = list->GetHwnd();
    // The count comes from the control itself, not from ListViewControl.
    auto selected = [&] { return static_cast<size_t>(::SendMessageW(window, LVM_GETSELECTEDCOUNT, 0, 0)); };
    std::vector<LPARAM> reversed;
    // Params from row 2999 down to row 0, so each reorder reverses the rows.
    for (size_t row = rowCount; row-- > 0;) reversed.push_back(Param(row));
    struct Case {
        const char* name;
        std::function<void()> change;
        size_t selectedAfter;
    };
    // The cases run in order and each starts from the state the one before it left: 3000 selected,
    // still 3000, 0, 3, still 3, then 2997 after inverting.
    const Case cases[] = {
        {"select all", [&] { list->SelectItems({}, false); }, rowCount},
        {"reorder while all are selected", [&] { list->ReorderItems(reversed); }, rowCount},
        {"invert all", [&] { list->SelectItems({}, true); }, 0},
        {"select some rows", [&] { list->SelectItems({0, 10, 2999}, false); }, 3},
        {"reorder some selected rows", [&] { list->ReorderItems(reversed); }, 3},
        {"invert some", [&] { list->SelectItems({}, true); }, rowCount - 3},
    };
    int focused = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::UpdateWindow(window);
        c.change();
        EXPECT_EQ(c.selectedAfter, selected());
        // A non-empty update region means the change marked the list for drawing instead of
        // leaving it stale.
        EXPECT_TRUE(::GetUpdateRect(window, nullptr, FALSE)) << "the change is drawn";
        ::UpdateWindow(window);
        // A top row's focus moves: the list redraws it only while its drawing is on.
        LVITEMW item{};
        item.stateMask = LVIS_FOCUSED;
        item.state = LVIS_FOCUSED;
        // Alternates between rows 1 and 0, so each pass is a real change of focus that the list
        // has to draw.
        focused = 1 - focused;
        ::SendMessageW(window, LVM_SETITEMSTATE, focused, reinterpret_cast<LPARAM>(&item));
        EXPECT_TRUE(::GetUpdateRect(window, nullptr, FALSE)) << "drawing is on again";
    }
}

// Backspace (8) is claimed by the controller; Return (13) is not, so the list goes on and
// activates the focused row with flag 0.
TEST_F(ListWindow, KeysGoToTheControllerFirst)
{
    ::SetFocus(list->GetHwnd());
    list->FocusItem(1);
    ::SendMessageW(list->GetHwnd(), WM_KEYDOWN, VK_BACK, 0);
    ::SendMessageW(list->GetHwnd(), WM_KEYDOWN, VK_RETURN, 0);
    // ASSERT_GE stops the test before it reads log entries that are not there.
    ASSERT_GE(controller.log.size(), 3u);
    EXPECT_EQ(L"key 8", controller.log[0]);
    EXPECT_EQ(L"key 13", controller.log[1]);
    EXPECT_EQ(L"activate 1 0 one", controller.log[2]) << "Enter activates the focused row";
}

// 100 more rows make the list taller than its 400 pixels, so row 90 starts out below the visible
// rows.
TEST_F(ListWindow, AMenuFromTheKeyboardOpensAtTheFocusedRowOrTheTopLeftCorner)
{
    for (int n = 0; n < 100; ++n) texts.push_back(L"row " + std::to_wstring(n));
    Fill();
    HWND window = list->GetHwnd();
    fw::CListViewCtrl view(window);
    RECT client{};
    ::GetClientRect(window, &client);

    AskForMenuFromKeyboard(window);
    // Setup wrote nothing to the log, so the keyboard request is its only entry.
    ASSERT_EQ(1u, controller.log.size());
    const POINT corner = LoggedPoint(controller.log.back());
    EXPECT_EQ(ClientOrigin(window).x, corner.x) << "no row has the focus: the top-left corner";
    EXPECT_EQ(ClientOrigin(window).y, corner.y);

    const struct {
        int row;
        const char* what;
    } cases[] = {{2, "a row in view"}, {90, "a row below the visible ones"}, {0, "the first row again"}};
    for (const auto& c : cases) {
        list->FocusItem(c.row);
        AskForMenuFromKeyboard(window);
        RECT row{};
        ASSERT_TRUE(view.GetItemRect(c.row, &row, LVIR_BOUNDS)) << c.what;
        const POINT point = LoggedPoint(controller.log.back());
        EXPECT_TRUE(Within(point, OnScreen(window, row))) << c.what << ": " << point.x << "," << point.y;
        // The point must also lie in the client area, which holds only if the list scrolled row 90
        // into view.
        EXPECT_TRUE(Within(point, OnScreen(window, client))) << c.what << ": the row is brought into view";
    }

    // A real click sends its own screen point, which reaches the controller unchanged.
    const POINT click = ClientOrigin(window);
    ::SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(click.x + 7, click.y + 9));
    EXPECT_EQ(L"menu " + std::to_wstring(click.x + 7) + L"," + std::to_wstring(click.y + 9), controller.log.back())
        << "a click keeps its own point";
}

// Focus at row 0, "zero", so the search starts after it: "two" at row 2 is found before "three" at
// row 3, and the match ignores case.
TEST_F(ListWindow, TypingFindsTheNextRowByItsName)
{
    ::SetFocus(list->GetHwnd());
    list->FocusItem(0);
    ::SendMessageW(list->GetHwnd(), WM_CHAR, L'T', 1);
    EXPECT_EQ(Param(2), list->GetFocusedItemParam()) << "\"two\" is the first name with a t after the focus";
}

// The click goes to the host, which reflects it to the list; position 2 is column id 3, and
// position 7 has no column, so only one click is logged.
TEST_F(ListWindow, ColumnClicksAndHeaderDragsReportColumnIds)
{
    NMLISTVIEW click{};
    click.hdr.hwndFrom = list->GetHwnd();
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 2;
    ::SendMessageW(host, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    click.iSubItem = 7;
    ::SendMessageW(host, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    ASSERT_EQ(1u, controller.log.size()) << "a position without a column calls nothing";
    EXPECT_EQ(L"click 3", controller.log[0]);

    // The user drags the third header item (column id 3) to the front.
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list->GetHwnd(), LVM_GETHEADER, 0, 0));
    // The header reports the start of the drag with its item position; 2 is the Path column, id 3.
    NMHEADERW drag{};
    drag.hdr.hwndFrom = header;
    drag.hdr.code = HDN_ENDDRAG;
    drag.iItem = 2;
    ::SendMessageW(list->GetHwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&drag));
    // Stands in for the header's reorder of the three shown positions, moving position 2 to the
    // front.
    int shown[3] = {2, 0, 1};
    ::SendMessageW(list->GetHwnd(), LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(shown));
    ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(2u, controller.log.size());
    EXPECT_EQ(L"columns 3", controller.log[1]);
    std::vector<int> order;
    list->GetColumnOrder(order);
    // Ids in display order: id 2, hidden, stays right after id 0, where it stood before the drag.
    EXPECT_EQ((std::vector<int>{3, 0, 2, 1}), order) << "the hidden column keeps its place";

    ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(2u, controller.log.size()) << "a release without a drag reports nothing";
}

// Custom draw is sent as OCM_NOTIFY, the reflected form the host would pass on, with a made-up 100
// by 16 row rectangle.
TEST_F(ListWindow, AlternateRowsColourOddRowsOfTheDetailsView)
{
    HDC dc = ::GetDC(list->GetHwnd());
    auto draw = [&](DWORD stage, DWORD_PTR row, UINT state, NMLVCUSTOMDRAW& info) {
        info = NMLVCUSTOMDRAW{};
        info.nmcd.hdr.hwndFrom = list->GetHwnd();
        info.nmcd.hdr.code = NM_CUSTOMDRAW;
        info.nmcd.dwDrawStage = stage;
        info.nmcd.dwItemSpec = row;
        info.nmcd.uItemState = state;
        info.nmcd.hdc = dc;
        info.nmcd.rc = RECT{0, 0, 100, 16};
        return ::SendMessageW(list->GetHwnd(), fw::OCM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    };
    NMLVCUSTOMDRAW info;
    EXPECT_EQ(CDRF_DODEFAULT, draw(CDDS_PREPAINT, 0, 0, info)) << "off";
    list->SetAlternateRows(true);
    // With alternate rows on, the prepaint stage asks for a notification per row.
    EXPECT_EQ(CDRF_NOTIFYITEMDRAW, draw(CDDS_PREPAINT, 0, 0, info));
    EXPECT_EQ(CDRF_DODEFAULT, draw(CDDS_ITEMPREPAINT, 2, 0, info)) << "even rows keep the background";
    // Odd rows get the alternate background colour, which AlternateRowColour derives from the
    // list's own background; CDRF_NEWFONT tells the list to use the colours changed in info.
    EXPECT_EQ(CDRF_NEWFONT, draw(CDDS_ITEMPREPAINT, 3, 0, info));
    COLORREF background = static_cast<COLORREF>(::SendMessageW(list->GetHwnd(), LVM_GETBKCOLOR, 0, 0));
    EXPECT_EQ(AlternateRowColour(background), info.clrTextBk);
    EXPECT_EQ(CDRF_DODEFAULT, draw(CDDS_ITEMPREPAINT, 3, CDIS_SELECTED, info)) << "selection keeps its colours";
    list->SetView(LV_VIEW_LIST);
    // In any other view the list stops asking for row notifications.
    EXPECT_EQ(CDRF_DODEFAULT, draw(CDDS_PREPAINT, 0, 0, info)) << "only the details view";
    ::ReleaseDC(list->GetHwnd(), dc);
}

// The rectangles of every row (icon and label together), in the list's client coordinates.
std::vector<RECT> RowBounds(HWND list)
{
    // LVM_GETITEMRECT reads which part of the row to measure from rect.left, so it is set to
    // LVIR_BOUNDS before the call.
    std::vector<RECT> bounds;
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        RECT rect{};
        rect.left = LVIR_BOUNDS;
        ::SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
        bounds.push_back(rect);
    }
    return bounds;
}

// An image list of one icon at the given size; the caller destroys it once no list uses it.
HIMAGELIST OneIconList(int size)
{
    HIMAGELIST images = ::ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 1, 1);
    ::ImageList_AddIcon(images, ::LoadIconW(nullptr, IDI_APPLICATION));
    return images;
}

TEST_F(ListWindow, IconsAndTilesStandOnTheirGridsWithoutOverlap)
{
    texts.clear();
    for (int i = 0; i < 24; ++i) texts.push_back(L"item number " + std::to_wstring(i));
    Fill();
    // Every cell now asks for image 0, so every row has an icon in each view.
    controller.image = 0;
    HIMAGELIST small = OneIconList(16), large = OneIconList(32), tile = OneIconList(48);
    list->SetSmallImageList(small);
    list->SetLargeImageList(large);
    list->SetTileImageList(tile);

    std::map<DWORD, std::vector<RECT>> looks;
    // Icon view runs again after tiles, so the icon rectangles kept in looks are those laid out
    // after a switch back from tiles.
    for (DWORD view : {LV_VIEW_ICON, LV_VIEW_TILE, LV_VIEW_ICON}) {
        list->SetView(view);
        // Lets the layout messages the view switch posted run before positions are read.
        viewtest::PumpPending();
        const std::vector<RECT> bounds = RowBounds(list->GetHwnd());
        ASSERT_EQ(texts.size(), bounds.size());
        std::set<LONG> columns, rows;
        for (size_t a = 0; a < bounds.size(); ++a) {
            POINT position{};
            ::SendMessageW(list->GetHwnd(), LVM_GETITEMPOSITION, a, reinterpret_cast<LPARAM>(&position));
            columns.insert(position.x);
            rows.insert(position.y);
            for (size_t b = a + 1; b < bounds.size(); ++b) {
                RECT both{};
                // Every pair of rows is checked: 24 rows give 276 pairs, and none may overlap.
                EXPECT_FALSE(::IntersectRect(&both, &bounds[a], &bounds[b])) << "view " << view << ": rows " << a << " and " << b;
            }
        }
        EXPECT_GT(columns.size(), 1u) << "view " << view << " lays its rows out on a grid, not in one column";
        EXPECT_GT(rows.size(), 1u) << "view " << view;
        looks[view] = bounds;
    }
    const RECT icon = looks[LV_VIEW_ICON].front(), tiled = looks[LV_VIEW_TILE].front();
    EXPECT_TRUE(icon.right - icon.left != tiled.right - tiled.left || icon.bottom - icon.top != tiled.bottom - tiled.top)
        << "a tile is shaped otherwise than an icon with its label";
    EXPECT_GT(tiled.right - tiled.left, tiled.bottom - tiled.top) << "a tile has its label beside the icon";

    // The list goes first, so no live control holds the image lists when they are destroyed.
    list.reset();
    for (HIMAGELIST images : {small, large, tile}) ::ImageList_Destroy(images);
}

// Shown first in the list view, the whole list is painted in its background colour, down to
// its bottom edge.
TEST_F(ListWindow, TheListViewIsPaintedDownToItsBottomEdge)
{
    list->SetView(LV_VIEW_LIST);
    Fill();
    // Shown and painted at once, including every child, so the pixels read below are what the list
    // drew.
    host.ShowWindow(SW_SHOWNOACTIVATE);
    ::RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT client{};
    ::GetClientRect(list->GetHwnd(), &client);
    const COLORREF background = static_cast<COLORREF>(::SendMessageW(list->GetHwnd(), LVM_GETBKCOLOR, 0, 0));
    HDC dc = ::GetDC(list->GetHwnd());
    // Samples near the right edge, 2 to 40 pixels above the bottom, where no row stands.
    for (int above : {2, 10, 20, 40}) {
        EXPECT_EQ(background, ::GetPixel(dc, client.right - 10, client.bottom - above)) << above << " pixels up";
    }
    ::ReleaseDC(list->GetHwnd(), dc);
}

// With no rows the list paints its empty text, and the focused param comes back as 0.
TEST_F(ListWindow, AnEmptyListWithATextPaints)
{
    list->SetEmptyText(L"This archive is empty.");
    list->DeleteAllItems();
    list->EndUpdate();
    EXPECT_TRUE(::RedrawWindow(list->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW));
    EXPECT_EQ(0, ::SendMessageW(list->GetHwnd(), LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(0, list->GetFocusedItemParam());
}

// The tree -----------------------------------------------------------------------------------

class RecordingTreeController : public ITreeViewController {
public:
    std::vector<std::wstring> log;
    void OnFolderSelected(unsigned id) override { log.push_back(L"selected " + std::to_wstring(id)); }
    void OnFolderDeselected(unsigned id) override { log.push_back(L"deselected " + std::to_wstring(id)); }
    // Images derived from the id, id times 10 and that plus 1 for the selected image, so a test
    // can tell which id the tree asked about.
    int GetTreeImage(unsigned id) override { return static_cast<int>(id) * 10; }
    int GetTreeSelectedImage(unsigned id) override { return static_cast<int>(id) * 10 + 1; }
    void OnTreeContextMenu(unsigned id, int x, int y) override
    {
        log.push_back(L"menu " + std::to_wstring(id) + L" " + std::to_wstring(x) + L"," + std::to_wstring(y));
    }
    void OnTreeBeginDrag(unsigned id) override { log.push_back(L"drag " + std::to_wstring(id)); }
};

// A 300 by 300 tree in a 400 by 400 host that reflects notifications back; no items exist until a
// test adds them.
class TreeWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        RECT frame{0, 0, 400, 400};
        ASSERT_TRUE(host.Create(nullptr, &frame, L"tree test"));
        RECT area{0, 0, 300, 300};
        tree.reset(new TreeViewControl(&controller, host, &area));
        ASSERT_TRUE(::IsWindow(tree->GetHwnd()));
    }
    void TearDown() override
    {
        tree.reset();
        host.DestroyWindow();
    }
    std::wstring Text(HTREEITEM item) { return fw::CTreeViewCtrl(tree->GetHwnd()).GetItemText(item); }

    ReflectingHost host;
    RecordingTreeController controller;
    std::unique_ptr<TreeViewControl> tree;
};

TEST_F(TreeWindow, IdsCountFromOneAndSiblingsAreSortedByText)
{
    TreeViewItem root = tree->AddItem(L"archive.7z");
    EXPECT_EQ(1u, root.GetId());
    EXPECT_EQ(2u, root.AddChild(L"zeta").GetId());
    // "alpha" is added after "zeta" under parent id 1 and still ends up first among its siblings.
    EXPECT_EQ(3u, tree->AddItem(1, L"alpha").GetId());
    // Parent id 99 names no item, so the item goes to the top level, after the root.
    EXPECT_EQ(4u, tree->AddItem(99, L"top level").GetId()) << "an unknown parent: the top level";
    fw::CTreeViewCtrl view(tree->GetHwnd());
    HTREEITEM first = view.GetChildItem(tree->GetItemHandle(1));
    EXPECT_EQ(L"alpha", Text(first));
    EXPECT_EQ(L"zeta", Text(view.GetNextSiblingItem(first)));
    EXPECT_EQ(tree->GetItemHandle(4), view.GetNextSiblingItem(tree->GetItemHandle(1)));

    // Deleting everything also resets the counter, so the next item is id 1 again.
    tree->DeleteAllItems();
    EXPECT_EQ(0u, view.GetCount());
    EXPECT_EQ(1u, tree->AddItem(L"again").GetId()) << "ids start at 1 again";
}

TEST_F(TreeWindow, SelectionReportsTheOldItemFirst)
{
    tree->AddItem(L"root");
    tree->AddItem(1, L"sub");
    // Nothing was selected before, so the first selection logs only "selected 1"; the second logs
    // the deselection before the new selection.
    tree->SelectItem(1);
    tree->SelectItem(2);
    EXPECT_EQ((std::vector<std::wstring>{L"selected 1", L"deselected 1", L"selected 2"}), controller.log);

    TVITEMW item{};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = tree->GetItemHandle(2);
    ::SendMessageW(tree->GetHwnd(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // Item 2 gets 20 and 21, the images the controller gives for id 2.
    EXPECT_EQ(20, item.iImage) << "images come from the controller";
    EXPECT_EQ(21, item.iSelectedImage);
}

TEST_F(TreeWindow, AContextMenuNamesTheItemUnderThePointOrNone)
{
    tree->AddItem(L"root");
    RECT itemRect{};
    fw::CTreeViewCtrl(tree->GetHwnd()).GetItemRect(tree->GetItemHandle(1), &itemRect, true);
    // The centre of item 1's label, in client coordinates, then mapped to the screen.
    POINT onItem{(itemRect.left + itemRect.right) / 2, (itemRect.top + itemRect.bottom) / 2};
    ::ClientToScreen(tree->GetHwnd(), &onItem);
    // 250 pixels down, well below the single item, so no item is under the point and the menu
    // names id 0.
    POINT below{5, 250};
    ::ClientToScreen(tree->GetHwnd(), &below);
    ::SendMessageW(tree->GetHwnd(), WM_CONTEXTMENU, 0, MAKELPARAM(onItem.x, onItem.y));
    ::SendMessageW(tree->GetHwnd(), WM_CONTEXTMENU, 0, MAKELPARAM(below.x, below.y));
    ASSERT_EQ(2u, controller.log.size());
    EXPECT_EQ(L"menu 1 " + std::to_wstring(onItem.x) + L"," + std::to_wstring(onItem.y), controller.log[0]);
    EXPECT_EQ(L"menu 0 " + std::to_wstring(below.x) + L"," + std::to_wstring(below.y), controller.log[1]);
}

TEST_F(TreeWindow, AMenuFromTheKeyboardIsAboutTheSelectedItemAndOpensAtIt)
{
    HWND window = tree->GetHwnd();
    // An empty tree has no selection, so a keyboard menu names id 0 and opens at the client
    // origin.
    AskForMenuFromKeyboard(window);
    const POINT origin = ClientOrigin(window);
    EXPECT_EQ(std::vector<std::wstring>{L"menu 0 " + std::to_wstring(origin.x) + L"," + std::to_wstring(origin.y)},
              controller.log)
        << "an empty tree: no item, the top-left corner";

    TreeViewItem root = tree->AddItem(L"root");
    // Root is id 1 and its 40 children are ids 2 to 41, more than the 300-pixel tree shows at
    // once.
    for (int n = 0; n < 40; ++n) root.AddChild(L"folder " + std::to_wstring(100 + n));
    tree->Expand(root.GetId());
    RECT client{};
    ::GetClientRect(window, &client);
    for (unsigned id : {3u, 40u, 1u}) {   // in view, below the visible items, the first
        tree->SelectItem(id);
        controller.log.clear();
        AskForMenuFromKeyboard(window);
        ASSERT_EQ(1u, controller.log.size());
        // "menu " is 5 characters, then the id and a blank, so the prefix is 6 plus the id's
        // digits long.
        EXPECT_EQ(L"menu " + std::to_wstring(id) + L" ", controller.log[0].substr(0, 6 + std::to_wstring(id).size()))
            << "the menu is about the selected item";
        RECT label{};
        ASSERT_TRUE(fw::CTreeViewCtrl(window).GetItemRect(tree->GetItemHandle(id), &label, true));
        const POINT point = LoggedPoint(controller.log[0]);
        EXPECT_TRUE(Within(point, OnScreen(window, label))) << id << ": " << point.x << "," << point.y;
        EXPECT_TRUE(Within(point, OnScreen(window, client))) << id << ": the item is brought into view";
    }
}

TEST_F(TreeWindow, ARightClickOpensOneMenu)
{
    tree->AddItem(L"root");
    controller.log.clear();
    // The tree follows the button until it is released: the release waits in the queue.
    ::PostMessageW(tree->GetHwnd(), WM_RBUTTONUP, 0, MAKELPARAM(5, 250));
    ::SendMessageW(tree->GetHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 250));
    // Delivers whatever the press left queued, so a second menu, if any were sent, would be logged
    // too.
    viewtest::PumpPending();
    size_t menus = 0;
    for (const auto& entry : controller.log)
        if (entry.compare(0, 5, L"menu ") == 0) ++menus;
    EXPECT_EQ(1u, menus);
}

TEST_F(TreeWindow, TheFillerGivesEveryFolderAnItemUnderItsParent)
{
    // Root holds folders b and a and file top.txt; b holds folder x, and x holds deep.txt.
    viewtest::Tree model;
    auto b = model.Folder(model.root, L"b");
    auto x = model.Folder(b, L"x");
    auto a = model.Folder(model.root, L"a");
    model.File(model.root, L"top.txt");
    model.File(x, L"deep.txt");
    ArchiveItemList list;
    unsigned root = tree->AddItem(L"archive.zip").GetId();
    // The filler adds folders under tree item root and records each folder's id in list.
    TreeViewFiller filler(&list, tree.get(), root);
    EXPECT_TRUE(model.root->Accept(filler));

    fw::CTreeViewCtrl view(tree->GetHwnd());
    // The archive item plus folders b, x and a; neither file gets an item.
    EXPECT_EQ(4u, view.GetCount()) << "the archive and its three folders; files get no items";
    EXPECT_EQ(1u, list.GetFolderId(model.root));
    for (const auto& folder : {b, x, a}) {
        unsigned id = list.GetFolderId(folder);
        ASSERT_GE(id, 2u);
        EXPECT_EQ(folder->GetName(), Text(tree->GetItemHandle(id)));
        EXPECT_EQ(folder, list.GetFolder(id));
    }
    EXPECT_EQ(tree->GetItemHandle(list.GetFolderId(b)), view.GetParentItem(tree->GetItemHandle(list.GetFolderId(x))));
    HTREEITEM first = view.GetChildItem(tree->GetItemHandle(1));
    EXPECT_EQ(L"a", Text(first)) << "siblings sorted by name";
    EXPECT_EQ(L"b", Text(view.GetNextSiblingItem(first)));
    // b is visited before x, its child, so b's item is added first and gets the lower id.
    EXPECT_LT(list.GetFolderId(b), list.GetFolderId(x)) << "a folder's item comes before its sub-folders'";
}

// The splitter -------------------------------------------------------------------------------

TEST(SplitterControl, StoresWhereTheBarWasReleasedAndRemembersTheActivePane)
{
    ReflectingHost host;
    RECT frame{0, 0, 800, 400};
    ASSERT_TRUE(host.Create(nullptr, &frame, L"splitter test"));
    Splitter splitter(host, nullptr);
    // The host is handed the splitter as its client window.
    host.client = splitter.GetHwnd();
    ::MoveWindow(splitter.GetHwnd(), 0, 0, 600, 300, TRUE);
    HWND left = ::CreateWindowExW(0, WC_EDITW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, host, nullptr, nullptr, nullptr);
    HWND right = ::CreateWindowExW(0, WC_EDITW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, host, nullptr, nullptr, nullptr);
    splitter.SetPanes(left, right);
    // 25 percent of the 600-pixel width is 150.
    splitter.SetSplitterPosPercent(25);
    EXPECT_EQ(150, splitter.GetSplitterPos());
    splitter.SetMinPaneSize(100);
    // 20 is below the minimum pane size of 100, so the bar stops at 100.
    splitter.SetSplitterPos(20);
    EXPECT_EQ(100, splitter.GetSplitterPos());

    Settings::View& view = GetSettingManager()->GetView();
    view.splitterPos.Set(0);
    ::SendMessageW(splitter.GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(300, 10));
    EXPECT_EQ(100, view.splitterPos.Get()) << "a release stores the unchanged position too";

    ::ShowWindow(host, SW_SHOW);
    // Making pane 0 active gives it the keyboard focus.
    splitter.SetActivePane(0);
    EXPECT_EQ(left, ::GetFocus());
    EXPECT_EQ(0, splitter.GetActivePane());
    splitter.SetActivePane(1);
    EXPECT_EQ(1, splitter.GetActivePane());
    ::SetFocus(host);
    EXPECT_EQ(1, splitter.GetActivePane()) << "neither pane has the focus: the last one";

    // Dragging the bar: it follows the mouse, stops 100 pixels from either edge, and the
    // release stores where it stands.
    const int bar = ::GetSystemMetrics(SM_CXSIZEFRAME);
    auto drag = [&](int from, int to) {
        ::SendMessageW(splitter.GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 10));
        ::SendMessageW(splitter.GetHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, 10));
        ::SendMessageW(splitter.GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(to, 10));
    };
    splitter.SetSplitterPos(200);
    // A press at 201 is one pixel into the bar at 200; moving 100 pixels to 301 puts the bar at
    // 300.
    drag(201, 301);
    EXPECT_EQ(300, splitter.GetSplitterPos());
    EXPECT_EQ(300, view.splitterPos.Get());
    RECT leftRect{};
    ::GetWindowRect(left, &leftRect);
    EXPECT_EQ(300, leftRect.right - leftRect.left) << "the panes follow";
    // Dragged to x = 5, the bar stops at the minimum of 100.
    drag(301, 5);
    EXPECT_EQ(100, splitter.GetSplitterPos());
    RECT area{};
    ::GetClientRect(splitter.GetHwnd(), &area);
    // Pressed at 101 on the bar at 100 and dragged near the right edge, it stops 100 pixels plus
    // the bar's width from the right edge.
    drag(101, area.right - 5);
    EXPECT_EQ(area.right - bar - 100, splitter.GetSplitterPos());
    // x = 20 lies beside the bar, which stands far to the right, so the press starts no drag.
    drag(20, 400);
    EXPECT_EQ(area.right - bar - 100, splitter.GetSplitterPos()) << "a press beside the bar moves nothing";

    // After SetSinglePane(false), pane 0 is the hidden one, as the next check shows: it can no
    // longer be made active.
    splitter.SetSinglePane(false);
    splitter.SetActivePane(0);
    EXPECT_EQ(1, splitter.GetActivePane()) << "the hidden pane is refused";
    // ShowBothPanes makes the hidden left pane visible again.
    splitter.ShowBothPanes();
    EXPECT_TRUE(::IsWindowVisible(left));
    host.DestroyWindow();
}

} // namespace
