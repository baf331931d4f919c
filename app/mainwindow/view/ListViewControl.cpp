/*
 * Wraps a Win32 owner-data list view whose rows exist only as an ordered vector of LPARAM values,
 * with each text, image, tip, key press and menu request answered by an IListViewController.
 * ListViewControl forwards every call to a ListViewControlImpl, which builds on the system list
 * view class, subclasses its header through HeaderControl to learn of column drags and header
 * menus, and handles the notifications its parent reflects back. AddItem and DeleteAllItems change
 * rows_ with drawing off, and EndUpdate hands the row count to the control and turns drawing on
 * again, so added rows reach the control only through EndUpdate. Columns are kept by id in a
 * ListViewColumns record, from which list positions, order and sort marks are derived. Tile views,
 * themes and watermarks go through an IListViewOSDetails object chosen at construction, one kind
 * for Windows 2000 and one for later systems.
 */
#include "ListViewControl.h"

#include "framework/ListViewCtrl.h"
#include "framework/Module.h"
#include "framework/Reflection.h"
#include "framework/UxTheme.h"
#include "framework/WindowImpl.h"
#include "Handles.h"
#include "KeyboardMenuPoint.h"
#include "PathUtils.h"


#include <algorithm>
#include <optional>
#include <cwctype>
#include <unordered_map>

namespace {

// LVS_OWNERDATA keeps no row data in the control, so every shown text and image is asked for
// through LVN_GETDISPINFOW and taken from rows_ and the controller; LVS_SHAREIMAGELISTS leaves the
// image lists undestroyed when the control is destroyed.
const DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | LVS_REPORT | LVS_SHOWSELALWAYS |
                         LVS_SHAREIMAGELISTS | LVS_AUTOARRANGE | LVS_OWNERDATA;
// draggedHeaderIndex_ starts with this value and keeps it until an HDN_ENDDRAG notification stores
// the dragged header item's index.
const int kNoDraggedColumn = 10;
// Below the rows of the list view: the room a list view keeps for a scroll bar and its edge.
const int kListStripMargin = 2;

// One tip at a time: the tool tip reads the text after the notification returns.
std::wstring& TipBuffer()
{
    // Created once and never destroyed, so the pointer given to a tool tip stays valid after the
    // notification returns; each new tip overwrites the same string.
    static std::wstring* buffer = new std::wstring;
    return *buffer;
}

// Reads the resource's BITMAPINFOHEADER in place; the size check ensures a whole header is there
// before biBitCount is read, and a missing or short resource counts as not 32 bits.
bool IsThirtyTwoBitBitmap(HINSTANCE instance, int bitmapId)
{
    HRSRC resource = ::FindResourceW(instance, MAKEINTRESOURCEW(bitmapId), MAKEINTRESOURCEW(2));   // RT_BITMAP
    if (!resource || ::SizeofResource(instance, resource) < sizeof(BITMAPINFOHEADER)) return false;
    HGLOBAL loaded = ::LoadResource(instance, resource);
    const auto* header = loaded ? static_cast<const BITMAPINFOHEADER*>(::LockResource(loaded)) : nullptr;
    return header && header->biBitCount == 32;
}

// Loads the bitmap only to learn its size and deletes it at once. If GetObjectW fails, info stays
// zeroed, so size becomes 0 by 0 and the result is false.
bool ReadBitmapSize(HINSTANCE instance, int bitmapId, SIZE& size)
{
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(instance, MAKEINTRESOURCEW(bitmapId), IMAGE_BITMAP, 0, 0, 0));
    if (!bitmap) return false;
    BITMAP info{};
    bool read = ::GetObjectW(bitmap, sizeof(info), &info) != 0;
    ::DeleteObject(bitmap);
    size.cx = info.bmWidth;
    size.cy = info.bmHeight;
    return read && size.cx > 0 && size.cy > 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------

COLORREF AlternateRowColour(COLORREF background)
{
    // Only pure white (low 24 bits all set) is darkened; any other colour is lightened, so the
    // alternate rows stay visible against the background.
    const bool white = (background & 0xFFFFFF) == 0xFFFFFF;
    // Channels below 233 grow by a tenth, others become 255, or drop by 8 on white. Example:
    // RGB(200, 100, 0) gives RGB(220, 110, 0); white gives RGB(247, 247, 247); a grey of 240 gives
    // 255.
    auto channel = [white](int value) { return value < 233 ? value + value / 10 : (white ? value - 8 : 255); };
    return RGB(channel(GetRValue(background)), channel(GetGValue(background)), channel(GetBValue(background)));
}

// Double buffering is included only here; the constructor passes these flags with a mask of 0, so
// they replace all extended styles the list had.
DWORD WAbove2kListViewOSDetails::GetExtendedStyle()
{
    return LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP | LVS_EX_HEADERDRAGDROP;
}

void WAbove2kListViewOSDetails::InitTileView(HWND list)
{
    // Tiles size themselves and show two text lines below each name; FillDisplayInfo answers with
    // list columns 1 and 2 for those lines.
    LVTILEVIEWINFO info{};
    info.cbSize = sizeof(info);
    info.dwMask = LVTVIM_TILESIZE | LVTVIM_COLUMNS;
    info.dwFlags = LVTVIF_AUTOSIZE;
    info.cLines = 2;
    fw::CListViewCtrl(list).SetTileViewInfo(&info);
}

void WAbove2kListViewOSDetails::ApplyTheme(HWND list) { UxSetWindowTheme(list, L"explorer"); }

void WAbove2kListViewOSDetails::SetSelectedColumn(HWND list, int position)
{
    fw::CListViewCtrl(list).SetSelectedColumn(position);
}

// With show false the watermark is removed by setting a watermark image with no bitmap, and the
// call always reports success.
bool WAbove2kListViewOSDetails::SetWatermark(HWND list, int bitmapId, bool show)
{
    fw::CListViewCtrl control(list);
    if (!show) {
        LVBKIMAGEW image{};
        image.ulFlags = LVBKIF_TYPE_WATERMARK;
        control.SetBkImage(&image);
        return true;
    }
    LVBKIMAGEW current{};
    // A background image of any kind already set is left alone and the call fails; a failed query
    // fails too.
    if (!control.GetBkImage(&current) || current.ulFlags != 0) return false;   // a picture is there already

    HINSTANCE resources = fw::GetModule().GetResourceInstance();
    SIZE size{};
    if (!ReadBitmapSize(resources, bitmapId, size)) return false;
    // A 32-bit bitmap is loaded with no mask colour; otherwise CLR_DEFAULT lets
    // ImageList_LoadImageW take its mask from the bitmap's upper-left pixel.
    COLORREF mask = IsThirtyTwoBitBitmap(resources, bitmapId) ? CLR_NONE : CLR_DEFAULT;
    // One image as wide as the whole bitmap, so image 0 is the entire picture.
    HIMAGELIST images = ::ImageList_LoadImageW(resources, MAKEINTRESOURCEW(bitmapId), size.cx, 1, mask, IMAGE_BITMAP,
                                               LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
    if (!images) return false;

    // The image is drawn onto a bitmap first filled with the list's background colour, so its
    // masked or transparent parts show that colour inside the watermark.
    HDC desktop = ::GetDC(::GetDesktopWindow());
    HBITMAP bitmap = ::CreateCompatibleBitmap(desktop, size.cx, size.cy);
    HDC memory = ::CreateCompatibleDC(desktop);
    if (bitmap && memory) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        HBRUSH brush = ::CreateSolidBrush(control.GetBkColor());
        RECT all{0, 0, size.cx, size.cy};
        ::FillRect(memory, &all, brush);
        ::DeleteObject(brush);
        ::ImageList_Draw(images, 0, memory, 0, 0, ILD_NORMAL);
        ::SelectObject(memory, old);
    }
    // The device contexts and the image list are released on every path; only the composed bitmap
    // is kept for the list.
    if (memory) ::DeleteDC(memory);
    ::ReleaseDC(::GetDesktopWindow(), desktop);
    ::ImageList_Destroy(images);
    if (!bitmap) return false;

    LVBKIMAGEW image{};
    image.ulFlags = LVBKIF_TYPE_WATERMARK;
    image.hbm = bitmap;
    // Offsets of 100 percent put the watermark in the list's bottom-right corner.
    image.xOffsetPercent = 100;
    image.yOffsetPercent = 100;
    if (control.SetBkImage(&image)) return true;   // the list owns the bitmap now
    ::DeleteObject(bitmap);
    return false;
}

void WAbove2kListViewOSDetails::SetView(HWND list, DWORD view)
{
    fw::CListViewCtrl control(list);
    // SetView returns -1 for a view the control cannot show; only the tile view gets a fallback,
    // and the flag remembers that small icons stand in for it.
    tilesAsSmallIcons_ = control.SetView(view) == -1 && view == LV_VIEW_TILE;
    // A list view without a tile view shows each tile as a small icon with its label beside it.
    if (tilesAsSmallIcons_) control.SetView(LV_VIEW_SMALLICON);
}

DWORD WAbove2kListViewOSDetails::GetView(HWND list)
{
    const DWORD shown = fw::CListViewCtrl(list).GetView();
    return tilesAsSmallIcons_ && shown == LV_VIEW_SMALLICON ? LV_VIEW_TILE : shown;
}

// The same set as the later systems' without double buffering.
DWORD W2kListViewOSDetails::GetExtendedStyle() { return LVS_EX_LABELTIP | LVS_EX_HEADERDRAGDROP; }

void W2kListViewOSDetails::SetView(HWND list, DWORD view)
{
    // Windows 2000 switches views by window style: the tile view, the details view and any other
    // value all become LVS_REPORT.
    DWORD style = LVS_REPORT;
    if (view == LV_VIEW_ICON) style = LVS_ICON;
    else if (view == LV_VIEW_SMALLICON) style = LVS_SMALLICON;
    else if (view == LV_VIEW_LIST) style = LVS_LIST;
    // ModifyStyle removes the previous view style and adds the new one; an unchanged style is not
    // sent again.
    if (style != lastStyle_) {
        fw::CWindow window(list);
        window.ModifyStyle(lastStyle_, style);
        lastStyle_ = style;
    }
    lastView_ = view;
}

// ---------------------------------------------------------------------------------------------

class ListViewControlImpl;

// The list's header: reports context-menu requests and, after a button release, whether the
// user dragged a column to another place.
class HeaderControl : public fw::CSubclassImpl<HeaderControl> {
public:
    // owner_ is the list that holds this object as a member, so the reference is valid for the
    // header's whole life.
    explicit HeaderControl(ListViewControlImpl& owner) : owner_(owner) {}

    FW_BEGIN_MSG_MAP(HeaderControl)
        FW_MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        FW_MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
    FW_END_MSG_MAP()

private:
    LRESULT OnLButtonUp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&);
    LRESULT OnContextMenu(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&);

    ListViewControlImpl& owner_;
};

// The list view itself: message handlers for painting, menus, keys, tips and reflected
// notifications, plus the row and column bookkeeping that ListViewControl exposes.
class ListViewControlImpl
    : public fw::CWindowImpl<ListViewControlImpl, fw::CListViewCtrl, fw::WinTraits<kListStyle>> {
public:
    FW_DECLARE_WND_SUPERCLASS(nullptr, WC_LISTVIEWW)

    FW_BEGIN_MSG_MAP(ListViewControlImpl)
        FW_MESSAGE_HANDLER(WM_CREATE, OnCreate)
        FW_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        FW_MESSAGE_HANDLER(WM_PAINT, OnPaint)
        FW_MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        FW_MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        FW_MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
        FW_NOTIFY_CODE_HANDLER(TTN_GETDISPINFOW, OnTipText)
        FW_NOTIFY_CODE_HANDLER(HDN_ENDDRAG, OnHeaderEndDrag)
        FW_MESSAGE_HANDLER(fw::OCM_NOTIFY, OnReflectedNotify)
        FW_MESSAGE_RANGE_HANDLER(fw::OCM_BASE, fw::OCM_BASE + WM_USER - 1, OnOtherReflected)
    FW_END_MSG_MAP()

    ListViewControlImpl(IListViewController* controller, HWND parent, const RECT* rect)
        : controller_(controller), header_(*this)
    {
        // The OS-specific helper is made before Create, and the constructor uses it once the
        // window exists.
        if (IsWindows2000()) osDetails_ = new W2kListViewOSDetails;
        else osDetails_ = new WAbove2kListViewOSDetails;
        // Create sends WM_CREATE, where OnCreate subclasses the header; header_ is already
        // constructed by then.
        Create(parent, rect, nullptr, kListStyle);
        if (m_hWnd) {
            // A mask of 0 makes the given flags replace all extended styles rather than add to
            // them.
            SetExtendedListViewStyle(osDetails_->GetExtendedStyle(), 0);
            osDetails_->InitTileView(m_hWnd);
            osDetails_->ApplyTheme(m_hWnd);
        }
    }

    ~ListViewControlImpl() override
    {
        // The header window is given back its own procedure before header_ and this object go
        // away.
        header_.UnsubclassWindow();
        delete osDetails_;
    }

    // Columns -----------------------------------------------------------------------------

    int AddColumn(const std::wstring& title, int width, int alignment, bool visible)
    {
        // Ids come from columns_; only a visible column gets a list column, at its place among the
        // visible ones.
        int id = columns_.Add(title, width, alignment, visible);
        if (visible) InsertListColumn(columns_.PositionOf(id, false), columns_.Get(id));
        return id;
    }

    void SetColumnVisible(int id, bool visible)
    {
        if (!columns_.IsColumn(id)) return;
        ListColumn& column = columns_.Get(id);
        if (column.visible == visible) return;
        // Drawing stays off while columns are inserted or removed and the order and sort mark are
        // applied again, then the whole list is painted at once.
        RedrawOff();
        if (!visible) {
            // The column is still marked visible here, so PositionOf(id, false) finds the list
            // column to delete.
            DeleteColumn(columns_.PositionOf(id, false));
        } else {
            // Asked with true while the column is still marked hidden, for the place it is to
            // take.
            int position = columns_.PositionOf(id, true);
            if (position > 0) {
                InsertListColumn(position, column);
            } else {
                // A list view takes column 0 left-aligned whatever it is given: a placeholder
                // goes first and gives way once the column stands beside it.
                LVCOLUMNW placeholder{};
                placeholder.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
                placeholder.pszText = const_cast<wchar_t*>(L"");
                InsertColumn(0, &placeholder);
                InsertListColumn(1, column);
                DeleteColumn(0);
            }
        }
        // Marked only after the list change, since both branches above read the old visibility.
        column.visible = visible;
        // Adding or removing a column shifts list positions, so the header order and the sort
        // arrow are set again from columns_.
        ApplyColumnOrder();
        ApplySortMark(sortColumn_, sortAscending_);
        RedrawOn();
        Invalidate(false);
        // UpdateWindow paints at once instead of waiting for the message queue to empty.
        UpdateWindow();
    }

    void GetColumnsVisibility(std::vector<bool>& visibility) const
    {
        visibility.clear();
        // Ids run from 0 to Count() - 1, so index i of the result is column id i.
        for (int id = 0; id < columns_.Count(); ++id) visibility.push_back(columns_.Get(id).visible);
    }

    void GetColumnWidths(std::map<Settings::View::ColumnIndex, unsigned>& widths) const
    {
        for (int id = 0; id < columns_.Count(); ++id) {
            const ListColumn& column = columns_.Get(id);
            // A visible column's width is read from the list, where the user may have changed it;
            // a hidden one gives its stored width.
            int width = column.visible ? GetColumnWidth(columns_.PositionOf(id, false)) : column.width;
            // std::map::insert leaves any entry the caller already has for an id unchanged; a
            // negative width, such as -1 for the default width, is saved as 0.
            widths.insert(std::make_pair(static_cast<Settings::View::ColumnIndex>(id),
                                         static_cast<unsigned>(width < 0 ? 0 : width)));
        }
    }

    void GetColumnOrder(std::vector<int>& order) const { order = columns_.Order(); }

    // An order read from the settings may be damaged: ids that name no column or come twice
    // are dropped and missing ones appended, so the list view always gets a whole order.
    void SetColumnOrder(const std::vector<int>& order)
    {
        // Example with four columns and the order {2, 2, 7, 0}: the second 2 and the 7 are
        // dropped, then 1 and 3 are appended, giving {2, 0, 1, 3}.
        std::vector<int> whole;
        std::vector<bool> seen(static_cast<size_t>(columns_.Count()), false);
        for (int id : order) {
            if (!columns_.IsColumn(id) || seen[static_cast<size_t>(id)]) continue;
            seen[static_cast<size_t>(id)] = true;
            whole.push_back(id);
        }
        for (int id = 0; id < columns_.Count(); ++id)
            if (!seen[static_cast<size_t>(id)]) whole.push_back(id);
        columns_.SetOrder(whole);
        ApplyColumnOrder();
    }

    void SetSortColumn(int id, bool ascending) { ApplySortMark(id, ascending); }

    // Rows ----------------------------------------------------------------------------------

    void AddItem(int index, LPARAM parameter)
    {
        // Drawing stays off and the control's row count is unchanged until EndUpdate.
        RedrawOff();
        // An index of -1 or past the end appends; any other index inserts before the row there.
        if (index < 0 || static_cast<size_t>(index) >= rows_.size()) rows_.push_back(parameter);
        else rows_.insert(rows_.begin() + index, parameter);
    }

    void DeleteAllItems()
    {
        RedrawOff();
        rows_.clear();
        // The row vector and the control are both emptied; the control's count returns to 0
        // without waiting for EndUpdate.
        fw::CListViewCtrl::DeleteAllItems();
    }

    void EndUpdate()
    {
        // NOINVALIDATEALL and NOSCROLL keep the scroll position and leave repainting to the
        // Invalidate below.
        SetItemCountEx(static_cast<int>(rows_.size()), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        ArrangeIcons();
        RedrawOn();
        // Painted when the thread's queue is empty: fills that follow one another (a model
        // update selects a folder, then refreshes) are drawn once.
        Invalidate(false);
    }

    void SortItems(ListViewControl::CompareFunction compare, LPARAM sortParameter)
    {
        // Sorts a copy so ReorderItems can compare old rows with new; stable_sort keeps rows that
        // compare equal in their previous order.
        std::vector<LPARAM> sorted = rows_;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](LPARAM a, LPARAM b) { return compare(a, b, sortParameter) < 0; });
        ReorderItems(sorted);
    }

    // Touches only the rows whose state changes: a list view walks all its rows for a state
    // set on every row, which costs more than the new order itself.
    void ReorderItems(const std::vector<LPARAM>& parameters)
    {
        // Selection and focus are captured by parameter before rows_ changes, since row indexes no
        // longer match afterwards.
        const int selectedCount = static_cast<int>(GetSelectedCount());
        // When every row is selected and the count stays the same, every row is still selected
        // after the new order, so nothing needs to change.
        const bool allSelected = !rows_.empty() && selectedCount == static_cast<int>(rows_.size()) &&
                                 parameters.size() == rows_.size();
        std::vector<int> selectedRows;
        if (selectedCount > 0 && !allSelected) GetSelectedIndexes(selectedRows);
        std::vector<LPARAM> selected;
        for (int row : selectedRows) selected.push_back(ParameterOf(row));
        const int focusedRow = GetNextItem(-1, LVNI_FOCUSED);
        // A parameter of 0 stands for no focused row.
        const LPARAM focused = ParameterOf(focusedRow);

        const bool sameCount = parameters.size() == rows_.size();
        // Drawing goes off only for changes of many rows' states: turning it on again lays out
        // and repaints the whole control with its header, where a new order of the same rows
        // without a selection needs only the rows painted again.
        std::optional<StateChangesOfManyRows> drawnOnce;
        // Example: rows {A, B, C} with B selected and the order {B, C, A}: row 1 loses its
        // selection, row 0 gains it, and the focus, if on B, moves to row 0.
        if (!sameCount || !selectedRows.empty() || allSelected) drawnOnce.emplace(*this);
        rows_ = parameters;
        if (!sameCount) {
            // A new row count resets the control's count and clears the whole selection, which is
            // then rebuilt from the saved parameters.
            SetItemCountEx(static_cast<int>(rows_.size()), LVSICF_NOSCROLL);
            SetItemState(-1, 0, LVIS_SELECTED);
        }
        if (!allSelected && !selected.empty()) {
            if (sameCount)
                for (int row : selectedRows) SetItemState(row, 0, LVIS_SELECTED);
            // Every row holding a previously selected parameter is selected, so a parameter that
            // appears twice is selected in both rows.
            std::unordered_map<LPARAM, bool> wanted;
            for (LPARAM parameter : selected) wanted.emplace(parameter, true);
            for (size_t row = 0; row < rows_.size(); ++row)
                if (wanted.count(rows_[row])) SetItemState(static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
        }
        // The focus follows a selected row; on a row that is not selected it stays where it
        // is (moving it makes the list view scroll and recompute, which costs more than the
        // new order).
        const bool focusSelected = focusedRow >= 0 && (allSelected || std::find(selectedRows.begin(), selectedRows.end(),
                                                                               focusedRow) != selectedRows.end());
        if (focusSelected) {
            // The focus goes to the first row holding the old focused parameter; a parameter of 0
            // or one no longer present removes the focus instead.
            auto found = focused ? std::find(rows_.begin(), rows_.end(), focused) : rows_.end();
            if (found != rows_.end()) {
                int row = static_cast<int>(found - rows_.begin());
                SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
                EnsureVisible(row, false);
            } else {
                SetItemState(focusedRow, 0, LVIS_FOCUSED);
            }
        }
        Invalidate(false);
    }

    // Counts rows_, which runs ahead of the control's own count between AddItem and EndUpdate.
    int GetItemCount() const { return static_cast<int>(rows_.size()); }

    // Tiles shown as small icons (where the system has no tile view) take the tile images as
    // their small ones; the icons are laid out again for the size of the images they show.
    void ShowImageLists()
    {
        const bool tiles = osDetails_->GetView(m_hWnd) == LV_VIEW_TILE;
        const bool tilesAsSmallIcons = tiles && fw::CListViewCtrl::GetView() == LV_VIEW_SMALLICON;
        const HIMAGELIST normal = tiles ? tileImages_ : normalImages_;
        const HIMAGELIST small = tilesAsSmallIcons ? tileImages_ : smallImages_;
        // Lists are set only when they differ, so a call that changes nothing does not reset the
        // control's images.
        if (GetImageList(LVSIL_NORMAL) != normal) SetImageList(normal, LVSIL_NORMAL);
        if (GetImageList(LVSIL_SMALL) != small) SetImageList(small, LVSIL_SMALL);
        ArrangeIcons();
    }

    // The icon views stand their rows on the grid of the icons' size: a list view of owner
    // data may leave them where another view put them when its view or its rows change.
    void ArrangeIcons()
    {
        const DWORD shown = fw::CListViewCtrl::GetView();
        // Only the icon and small icon views are arranged; the details, list and tile views lay
        // out rows by themselves.
        if (shown == LV_VIEW_ICON || shown == LV_VIEW_SMALLICON) Arrange(LVA_DEFAULT);
    }

    // Looks ---------------------------------------------------------------------------------

    void SetView(DWORD view)
    {
        // The normal list is set before the view changes, and ShowImageLists then corrects both
        // lists for the view actually shown.
        SetImageList(view == LV_VIEW_TILE ? tileImages_ : normalImages_, LVSIL_NORMAL);
        osDetails_->SetView(m_hWnd, view);
        ShowImageLists();
    }
    // The lists may come after the view is set: the ones the view shows are given at once.
    void SetSmallImageList(HIMAGELIST list)
    {
        smallImages_ = list;
        ShowImageLists();
    }
    void SetLargeImageList(HIMAGELIST list)
    {
        normalImages_ = list;
        ShowImageLists();
    }
    void SetTileImageList(HIMAGELIST list)
    {
        tileImages_ = list;
        ShowImageLists();
    }
    // Takes effect at the next paint of an empty list; nothing is invalidated here.
    void SetEmptyText(const std::wstring& text) { emptyText_ = text; }
    // Read by CustomDraw at the next paint; nothing is invalidated here.
    void SetAlternateRows(bool on) { alternateRows_ = on; }
    bool SetFullRowSelect(bool on)
    {
        // Only the full-row-select bit is in the mask, so other extended styles stay as they are;
        // the result is always true.
        SetExtendedListViewStyle(on ? LVS_EX_FULLROWSELECT : 0, LVS_EX_FULLROWSELECT);
        return true;
    }
    bool SetWatermark(int bitmapId, bool show) { return osDetails_->SetWatermark(m_hWnd, bitmapId, show); }

    // Selection -----------------------------------------------------------------------------

    void SelectItems(const std::vector<int>& indexes, bool toggle)
    {
        const int count = static_cast<int>(rows_.size());
        // The destructor restores drawing on every return path below.
        StateChangesOfManyRows drawnOnce(*this);
        if (indexes.empty()) {
            if (!toggle) {
                // Row -1 applies the state to every row.
                SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
                return;
            }
            // Inverted as a whole: everything selected, then the old selection taken off.
            std::vector<int> selected;
            // Example: rows 0 to 4 with 1 and 3 selected: all five are selected, then 1 and 3 are
            // cleared, leaving 0, 2 and 4.
            GetSelectedIndexes(selected);
            SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
            for (int row : selected) SetItemState(row, 0, LVIS_SELECTED);
            return;
        }
        for (int row : indexes) {
            // Indexes outside the rows are skipped; with toggle, an index given twice is flipped
            // back.
            if (row < 0 || row >= count) continue;
            if (!toggle) SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            else SetItemState(row, (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) ? 0 : LVIS_SELECTED, LVIS_SELECTED);
        }
    }

    // Appends to the vector without clearing it first.
    void GetSelectedIndexes(std::vector<int>& indexes) const
    {
        for (int row = GetNextItem(-1, LVNI_SELECTED); row != -1; row = GetNextItem(row, LVNI_SELECTED))
            indexes.push_back(row);
    }

    void GetSelectedItemParams(std::vector<LPARAM>& parameters) const
    {
        for (int row = GetNextItem(-1, LVNI_SELECTED); row != -1; row = GetNextItem(row, LVNI_SELECTED))
            if (static_cast<size_t>(row) < rows_.size()) parameters.push_back(rows_[static_cast<size_t>(row)]);
    }

    // Gives 0 when no row has the focus.
    LPARAM GetFocusedItemParam() const { return ParameterOf(GetNextItem(-1, LVNI_FOCUSED)); }

    void FocusItem(int index) { SetItemState(index, LVIS_FOCUSED, LVIS_FOCUSED); }

    // The header's reports ------------------------------------------------------------------

    void OnHeaderButtonUp()
    {
        // Only a release that ends a column drag counts; any other click in the header does
        // nothing here.
        if (!headerDragged_) return;
        headerDragged_ = false;
        fw::CHeaderCtrl header = GetHeader();
        int count = header.GetItemCount();
        if (count <= 0) return;
        std::vector<int> actual(static_cast<size_t>(count));
        // The header has already applied the drag, since HeaderControl calls the default handler
        // first, so this is the new order.
        if (!GetColumnOrderArray(count, actual.data())) return;
        // A negative result means no column changed and the controller is not told.
        int id = columns_.ApplyDrag(draggedHeaderIndex_, actual);
        if (id >= 0) controller_->OnColumnsChanged(id);
    }

    void OnHeaderContextMenu(int x, int y) { controller_->OnHeaderContextMenu(x, y); }

private:
    LPARAM ParameterOf(int row) const
    {
        // Gives 0 for -1 or any row outside rows_.
        return row >= 0 && static_cast<size_t>(row) < rows_.size() ? rows_[static_cast<size_t>(row)] : 0;
    }

    // A list view redraws each row whose state changes, one request to the window system per
    // row, however far the row is from the visible ones; while drawing is off it only records the
    // states. A change of many rows is therefore made with drawing off and drawn once after.
    class StateChangesOfManyRows {
    public:
        // wasDrawing_ records whether drawing was on, so an object made while drawing is already
        // off, as between AddItem and EndUpdate, leaves it off for that caller to turn on.
        explicit StateChangesOfManyRows(ListViewControlImpl& list) : list_(list), wasDrawing_(list.redraw_)
        {
            list_.RedrawOff();
        }
        ~StateChangesOfManyRows()
        {
            if (!wasDrawing_) return;
            list_.RedrawOn();
            list_.Invalidate(false);
        }
        StateChangesOfManyRows(const StateChangesOfManyRows&) = delete;
        StateChangesOfManyRows& operator=(const StateChangesOfManyRows&) = delete;

    private:
        ListViewControlImpl& list_;
        const bool wasDrawing_;
    };

    void RedrawOff()
    {
        // redraw_ mirrors the last WM_SETREDRAW sent, so repeated calls send the message only
        // once.
        if (!redraw_) return;
        SendMessage(WM_SETREDRAW, FALSE);
        redraw_ = false;
    }
    void RedrawOn()
    {
        if (redraw_) return;
        SendMessage(WM_SETREDRAW, TRUE);
        redraw_ = true;
    }

    void InsertListColumn(int position, const ListColumn& column)
    {
        LVCOLUMNW item{};
        item.mask = LVCF_FMT | LVCF_TEXT;
        item.fmt = column.alignment;
        item.pszText = const_cast<wchar_t*>(column.title.c_str());
        // A width of -1 sets no width, leaving the list view's default.
        if (column.width != -1) {
            item.mask |= LVCF_WIDTH;
            item.cx = column.width;
        }
        InsertColumn(position, &item);
    }

    void ApplyColumnOrder()
    {
        std::vector<int> positions = columns_.VisibleOrder();
        // An empty order, with no visible columns, is not sent to the list.
        if (!positions.empty()) SetColumnOrderArray(static_cast<int>(positions.size()), positions.data());
    }

    void SetHeaderSortFlags(int id, int flags)
    {
        int position = columns_.PositionOf(id, false);
        // A hidden column or an unknown id has no header item to mark.
        if (position < 0) return;
        fw::CHeaderCtrl header = GetHeader();
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        if (!header.GetItem(position, &item)) return;
        // Only the sort arrow bits are replaced; alignment and other format bits stay.
        item.fmt = (item.fmt & ~(HDF_SORTUP | HDF_SORTDOWN)) | flags;
        header.SetItem(position, &item);
    }

    void ApplySortMark(int id, bool ascending)
    {
        // The column is highlighted by its list position, which PositionOf reports from columns_.
        osDetails_->SetSelectedColumn(m_hWnd, columns_.PositionOf(id, false));
        // The old arrow is cleared before the new one is set, which also works when both ids are
        // the same.
        if (columns_.IsColumn(sortColumn_)) SetHeaderSortFlags(sortColumn_, 0);
        sortColumn_ = id;
        sortAscending_ = ascending;
        if (columns_.IsColumn(id)) SetHeaderSortFlags(id, ascending ? HDF_SORTUP : HDF_SORTDOWN);
    }

    // Messages ------------------------------------------------------------------------------

    LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        // The default handler creates the list view's header; -1 means creation failed and the
        // header is not looked for.
        LRESULT result = DefWindowProc(msg, wParam, lParam);
        if (result == -1) return result;
        HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
        if (header) header_.SubclassWindow(header);
        return result;
    }

    // In the list view a list view may leave a strip above its bottom edge, a scroll bar's
    // height, out of its rows' area, and a double-buffered one erases nothing but that area:
    // the strip is erased here in the list's background colour.
    LRESULT OnEraseBackground(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        const LRESULT answer = DefWindowProc(msg, wParam, lParam);
        const COLORREF background = GetBkColor();
        if (fw::CListViewCtrl::GetView() != LV_VIEW_LIST || !wParam || background == CLR_NONE) return answer;
        RECT strip{};
        GetClientRect(&strip);
        // Example: a client bottom of 300 and a scroll bar height of 17 give a strip from 281 to
        // 300; the top never goes above 0.
        strip.top = std::max<LONG>(0, strip.bottom - ::GetSystemMetrics(SM_CYHSCROLL) - kListStripMargin);
        const handles::Brush brush(::CreateSolidBrush(background));
        if (brush.Valid()) ::FillRect(reinterpret_cast<HDC>(wParam), &strip, brush.Get());
        return answer;
    }

    LRESULT OnPaint(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        // Handled only for an empty list with a text to show and a normal paint; a WM_PAINT with a
        // device context in wParam goes to the default handler.
        if (emptyText_.empty() || fw::CListViewCtrl::GetItemCount() != 0 || wParam != 0) {
            handled = FALSE;
            return 0;
        }
        ::InvalidateRect(m_hWnd, &emptyTextRect_, TRUE);
        RECT client{};
        GetClientRect(&client);
        // The text is measured with the default GUI font, the same one it is drawn with below.
        HDC windowDc = ::GetDC(m_hWnd);
        HGDIOBJ font = ::GetStockObject(DEFAULT_GUI_FONT);
        HGDIOBJ oldFont = ::SelectObject(windowDc, font);
        SIZE extent{};
        ::GetTextExtentPoint32W(windowDc, emptyText_.c_str(), static_cast<int>(emptyText_.size()), &extent);
        ::SelectObject(windowDc, oldFont);
        ::ReleaseDC(m_hWnd, windowDc);
        RECT text = client;
        if (extent.cx > 0 && extent.cy > 0) {
            const LONG width = client.right - client.left, height = client.bottom - client.top;
            // Example: a 400 by 300 client and a 120 by 16 text give the rectangle 140, 142, 260,
            // 158, cut down to the client area.
            text.left = width / 2 - extent.cx / 2;
            text.top = height / 2 - extent.cy / 2;
            text.right = text.left + extent.cx;
            text.bottom = text.top + extent.cy;
            ::IntersectRect(&text, &text, &client);
        }
        emptyTextRect_ = text;
        ::InvalidateRect(m_hWnd, &emptyTextRect_, TRUE);

        PAINTSTRUCT ps{};
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        // The list view paints itself into the BeginPaint device context passed as wParam, and the
        // text is drawn over that.
        LRESULT result = DefWindowProc(msg, reinterpret_cast<WPARAM>(dc), lParam);
        int oldMode = ::SetBkMode(dc, TRANSPARENT);
        oldFont = ::SelectObject(dc, font);
        ::DrawTextW(dc, emptyText_.c_str(), static_cast<int>(emptyText_.size()), &emptyTextRect_,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        ::SelectObject(dc, oldFont);
        ::SetBkMode(dc, oldMode);
        ::EndPaint(m_hWnd, &ps);
        return result;
    }

    LRESULT OnContextMenu(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        int x = fw::PointX(lParam), y = fw::PointY(lParam);
        // Menu requests from the header carry its window handle and go to the header handler.
        if (reinterpret_cast<HWND>(wParam) == GetHeader().m_hWnd) {
            controller_->OnHeaderContextMenu(x, y);
            return 0;
        }
        // For a menu opened from the keyboard, the point is moved from the given coordinates to
        // the focused row.
        if (IsKeyboardMenuRequest(lParam)) {
            POINT point = FocusedRowMenuPoint();
            x = point.x;
            y = point.y;
        }
        controller_->OnContextMenu(x, y);
        return 0;
    }

    // At the focused row, brought into view; at the list's top-left corner without one.
    POINT FocusedRowMenuPoint()
    {
        const int focused = GetNextItem(-1, LVNI_FOCUSED);
        RECT row{};
        if (focused < 0) return KeyboardMenuPoint(m_hWnd, nullptr);
        // The row is scrolled into view before its rectangle is read, so the menu opens beside a
        // visible row.
        EnsureVisible(focused, false);
        return KeyboardMenuPoint(m_hWnd, GetItemRect(focused, &row, LVIR_LABEL) ? &row : nullptr);
    }

    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        ::SetFocus(m_hWnd);
        // The focus is taken here and the click still goes on to the list view's own handling.
        handled = FALSE;
        return 0;
    }

    LRESULT OnKeyDown(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        // A key the controller handles is not passed on to the list view.
        if (controller_->OnKeyDown(static_cast<UINT>(wParam), lParam)) return 0;
        handled = FALSE;
        return 0;
    }

    LRESULT OnTipText(int, NMHDR* header, BOOL&)
    {
        // The list view fills in its own label tip first; the controller's text, if any, replaces
        // it.
        LRESULT result = DefWindowProc(WM_NOTIFY, static_cast<WPARAM>(header->idFrom), reinterpret_cast<LPARAM>(header));
        ::SendMessageW(header->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 0xFFFF);
        POINT point{};
        ::GetCursorPos(&point);
        ::ScreenToClient(m_hWnd, &point);
        LVHITTESTINFO hit{};
        hit.pt = point;
        // Tips come from the cell under the mouse cursor; a point on no row keeps the default tip.
        if (SubItemHitTest(&hit) < 0 || hit.iItem < 0) return result;
        int id = columns_.IdAt(hit.iSubItem);
        if (id < 0) return result;
        std::wstring text;
        // The controller may decline, and then the default tip stays.
        if (!controller_->GetHeaderTip(hit.iItem, id, ParameterOf(hit.iItem), text)) return result;
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        TipBuffer() = text;
        // TipBuffer keeps the text alive after this handler returns, when the tool tip reads it.
        info->lpszText = const_cast<wchar_t*>(TipBuffer().c_str());
        info->szText[0] = L'\0';
        info->hinst = nullptr;
        // Only the TTF_DI_SETITEM bit, if present, is kept in uFlags.
        info->uFlags &= TTF_DI_SETITEM;
        return 0;
    }

    LRESULT OnHeaderEndDrag(int, NMHDR* header, BOOL&)
    {
        headerDragged_ = true;
        // HDN_ENDDRAG arrives before the header changes its order, so only the dragged index is
        // kept here and the order is read after the button is released.
        draggedHeaderIndex_ = reinterpret_cast<NMHEADERW*>(header)->iItem;
        return 0;
    }

    LRESULT OnReflectedNotify(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        // Notifications come back from the parent with OCM_BASE added; codes not handled here go
        // to the default handler with that offset taken off.
        switch (header->code) {
        case LVN_BEGINDRAG:
            controller_->OnListBeginDrag();
            return 0;
        case LVN_COLUMNCLICK: {
            // The clicked list column is turned into a column id; a position with no id is
            // ignored.
            int id = columns_.IdAt(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
            if (id >= 0) controller_->OnColumnClick(id);
            return 0;
        }
        case LVN_GETDISPINFOW:
            FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(header));
            return 0;
        case LVN_ITEMACTIVATE: {
            // The row that the double click or Enter activated has the focus; some list views
            // send this notification without the item record, so the record is not read.
            int row = GetNextItem(-1, LVNI_FOCUSED);
            // The column argument is 0, and the parameter is 0 when no row has the focus.
            controller_->OnItemChanged(row, 0, ParameterOf(row));
            return 0;
        }
        case LVN_ODFINDITEMW:
            // Returns the found row or -1, as LVN_ODFINDITEMW expects.
            return FindItemByText(*reinterpret_cast<NMLVFINDITEMW*>(header));
        case NM_CUSTOMDRAW:
            // The result decides which later drawing stages the list view notifies.
            return CustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(header));
        default:
            return ::DefWindowProcW(m_hWnd, msg - fw::OCM_BASE, wParam, lParam);
        }
    }

    LRESULT OnOtherReflected(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        return ::DefWindowProcW(m_hWnd, msg - fw::OCM_BASE, wParam, lParam);
    }

    void FillDisplayInfo(NMLVDISPINFOW& info)
    {
        LVITEMW& item = info.item;
        // Sub-items that map to no column id get no answer.
        int id = columns_.IdAt(item.iSubItem);
        if (id < 0) return;
        LPARAM parameter = ParameterOf(item.iItem);
        if (item.mask & LVIF_IMAGE) item.iImage = controller_->GetItemImage(item.iItem, id, parameter);
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
            std::wstring text = controller_->GetItemText(item.iItem, id, parameter);
            // Text is cut to fit the buffer with room for the terminating null: a buffer of 5
            // receives the first 4 characters of a longer text.
            size_t length = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
            std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), item.pszText);
            item.pszText[length] = L'\0';
        }
        if ((item.mask & LVIF_COLUMNS) && item.puColumns) {
            // Tiles show the second and third list-view columns under the name.
            UINT shown = std::min<UINT>(item.cColumns, 2);
            // Answers with column numbers 1 and 2, fewer if the list asks for fewer.
            for (UINT i = 0; i < shown; ++i) item.puColumns[i] = i + 1;
            item.cColumns = shown;
        }
        // LVIF_DI_SETITEM is set on every answered item.
        item.mask |= LVIF_DI_SETITEM;
    }

    // Typing in a list of rows without stored texts: the next row whose name starts with
    // the typed text, from the row the list names, wrapping around.
    LRESULT FindItemByText(const NMLVFINDITEMW& find)
    {
        // Only string or partial searches with a non-empty text and some rows are answered;
        // anything else gets -1.
        if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz || rows_.empty()) return -1;
        std::wstring typed = find.lvfi.psz;
        if (typed.empty()) return -1;
        const int count = static_cast<int>(rows_.size());
        // A start outside the rows begins at row 0.
        int start = find.iStart < 0 || find.iStart >= count ? 0 : find.iStart;
        for (int step = 0; step < count; ++step) {
            // Example: five rows and a start of 3 check rows 3, 4, 0, 1, 2 in that order.
            int row = (start + step) % count;
            // Each row's text for column id 0 is compared over the typed length by CompareNoCase.
            std::wstring text = controller_->GetItemText(row, 0, rows_[static_cast<size_t>(row)]);
            if (text.size() >= typed.size() && CompareNoCase(text.substr(0, typed.size()), typed) == 0) return row;
        }
        return -1;
    }

    LRESULT CustomDraw(NMLVCUSTOMDRAW& draw)
    {
        // Rows are tinted only in the details view with alternate rows on; otherwise the list
        // draws normally.
        if (!alternateRows_ || osDetails_->GetView(m_hWnd) != LV_VIEW_DETAILS) return CDRF_DODEFAULT;
        // At the start of a paint, the list is asked to report each row.
        if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
        // Odd rows; a selected row keeps the selection's colours.
        if (draw.nmcd.dwItemSpec % 2 == 0 || (draw.nmcd.uItemState & CDIS_SELECTED)) return CDRF_DODEFAULT;
        // The tint is computed from the current background colour at each row: for example, row 3
        // gets it, rows 2 and 4 do not.
        COLORREF colour = AlternateRowColour(GetBkColor());
        draw.clrText = ::GetSysColor(COLOR_WINDOWTEXT);
        draw.clrTextBk = colour;
        RECT rect = draw.nmcd.rc;
        // An empty rectangle in the notification is replaced by the row's bounds; if those cannot
        // be read the row is drawn normally.
        if (::IsRectEmpty(&rect) &&
            !GetItemRect(static_cast<int>(draw.nmcd.dwItemSpec), &rect, LVIR_BOUNDS))
            return CDRF_DODEFAULT;
        // The row's rectangle is filled with the tint before the list draws the row's content over
        // it.
        COLORREF old = ::SetBkColor(draw.nmcd.hdc, colour);
        ::ExtTextOutW(draw.nmcd.hdc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
        ::SetBkColor(draw.nmcd.hdc, old);
        // CDRF_NEWFONT tells the list view that the text and background colours set above were
        // changed.
        return CDRF_NEWFONT;
    }

    // Called for every row's data and user action; this class never deletes it.
    IListViewController* controller_;
    HeaderControl header_;
    // The image lists are kept so they can be set again when the view changes; the list view is
    // given the ones the current view needs.
    HIMAGELIST smallImages_ = nullptr;
    HIMAGELIST normalImages_ = nullptr;
    HIMAGELIST tileImages_ = nullptr;
    // Owns column ids, visibility, stored widths and order; list positions are derived from it.
    ListViewColumns columns_;
    // True while drawing is on; changed only by RedrawOff and RedrawOn.
    bool redraw_ = true;
    // The column id that carries the sort arrow.
    int sortColumn_ = kNoSortColumnId;
    bool sortAscending_ = true;
    std::wstring emptyText_;
    // The rectangle the empty text was last drawn in, invalidated at the next paint.
    RECT emptyTextRect_{};
    // Made by the constructor and deleted by the destructor.
    IListViewOSDetails* osDetails_ = nullptr;
    bool alternateRows_ = false;
    // Set by HDN_ENDDRAG and cleared at the next button release in the header.
    bool headerDragged_ = false;
    int draggedHeaderIndex_ = kNoDraggedColumn;
    std::vector<LPARAM> rows_;   // the parameter of each row, in row order

    // sortColumn_ starts with this value; it is replaced at the first ApplySortMark.
    static const int kNoSortColumnId = 10;
};

LRESULT HeaderControl::OnLButtonUp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The default handler runs first so a column drag is finished before the owner reads the
    // order.
    LRESULT result = DefWindowProc(msg, wParam, lParam);
    owner_.OnHeaderButtonUp();
    return result;
}

LRESULT HeaderControl::OnContextMenu(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // The header's menu request is forwarded with the message's coordinates, without the keyboard
    // adjustment the list's own menu gets.
    owner_.OnHeaderContextMenu(fw::PointX(lParam), fw::PointY(lParam));
    return 0;
}

// ---------------------------------------------------------------------------------------------

ListViewControl::ListViewControl(IListViewController* controller, HWND parent, const RECT* rect)
    : impl_(new ListViewControlImpl(controller, parent, rect))
{
}

// The implementation is owned and deleted here.
ListViewControl::~ListViewControl() { delete impl_; }

int ListViewControl::AddColumn(const std::wstring& title, int width, int alignment, bool visible)
{
    return impl_->AddColumn(title, width, alignment, visible);
}
void ListViewControl::SetColumnVisible(int id, bool visible) { impl_->SetColumnVisible(id, visible); }
void ListViewControl::GetColumnsVisibility(std::vector<bool>& visibility) const { impl_->GetColumnsVisibility(visibility); }
void ListViewControl::GetColumnWidths(std::map<Settings::View::ColumnIndex, unsigned>& widths) const
{
    impl_->GetColumnWidths(widths);
}
void ListViewControl::GetColumnOrder(std::vector<int>& order) const { impl_->GetColumnOrder(order); }
void ListViewControl::SetColumnOrder(const std::vector<int>& order) { impl_->SetColumnOrder(order); }
void ListViewControl::SetSortColumn(int id, bool ascending) { impl_->SetSortColumn(id, ascending); }
void ListViewControl::AddItem(int index, LPARAM parameter) { impl_->AddItem(index, parameter); }
void ListViewControl::DeleteAllItems() { impl_->DeleteAllItems(); }
void ListViewControl::EndUpdate() { impl_->EndUpdate(); }
void ListViewControl::SortItems(CompareFunction compare, LPARAM sortParameter) { impl_->SortItems(compare, sortParameter); }
void ListViewControl::ReorderItems(const std::vector<LPARAM>& parameters) { impl_->ReorderItems(parameters); }
int ListViewControl::GetItemCount() const { return impl_->GetItemCount(); }
void ListViewControl::SetView(DWORD view) { impl_->SetView(view); }
void ListViewControl::SetSmallImageList(HIMAGELIST list) { impl_->SetSmallImageList(list); }
void ListViewControl::SetLargeImageList(HIMAGELIST list) { impl_->SetLargeImageList(list); }
void ListViewControl::SetTileImageList(HIMAGELIST list) { impl_->SetTileImageList(list); }
void ListViewControl::SetEmptyText(const std::wstring& text) { impl_->SetEmptyText(text); }
void ListViewControl::SetAlternateRows(bool on) { impl_->SetAlternateRows(on); }
bool ListViewControl::SetFullRowSelect(bool on) { return impl_->SetFullRowSelect(on); }
bool ListViewControl::SetWatermark(int bitmapId, bool show) { return impl_->SetWatermark(bitmapId, show); }
void ListViewControl::SelectItems(const std::vector<int>& indexes, bool toggle) { impl_->SelectItems(indexes, toggle); }
void ListViewControl::GetSelectedIndexes(std::vector<int>& indexes) const { impl_->GetSelectedIndexes(indexes); }
void ListViewControl::GetSelectedItemParams(std::vector<LPARAM>& parameters) const
{
    impl_->GetSelectedItemParams(parameters);
}
LPARAM ListViewControl::GetFocusedItemParam() const { return impl_->GetFocusedItemParam(); }
void ListViewControl::FocusItem(int index) { impl_->FocusItem(index); }
// The list's window handle, null when creation failed.
HWND ListViewControl::GetHwnd() const { return impl_->m_hWnd; }
