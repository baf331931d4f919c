// Thin wrappers of the list view and of its header: the messages as member functions over a
// window handle. They own nothing and keep no state besides the handle.
#pragma once

#include "Window.h"

#include <commctrl.h>

#include <vector>

namespace fw {

// TBase must provide m_hWnd and SendMessage; every member sends one message to that handle and
// returns the control's reply.
template <class TBase = CWindow>
class CHeaderCtrlT : public TBase {
public:
    CHeaderCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    // Rebinds the wrapper to another handle; the window itself is not touched.
    CHeaderCtrlT& operator=(HWND hwnd) { this->m_hWnd = hwnd; return *this; }

    static const wchar_t* GetWndClassName() { return WC_HEADERW; }

    int GetItemCount() const { return static_cast<int>(this->SendMessage(HDM_GETITEMCOUNT)); }
    BOOL GetItem(int index, HDITEMW* item) const
    {
        // The caller sets item->mask to choose the fields read; for text it also supplies pszText
        // and cchTextMax.
        return static_cast<BOOL>(this->SendMessage(HDM_GETITEMW, index, reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, HDITEMW* item)
    {
        return static_cast<BOOL>(this->SendMessage(HDM_SETITEMW, index, reinterpret_cast<LPARAM>(item)));
    }
    BOOL GetItemRect(int index, RECT* rect) const
    {
        return static_cast<BOOL>(this->SendMessage(HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
    }
};

using CHeaderCtrl = CHeaderCtrlT<CWindow>;

template <class TBase = CWindow>
class CListViewCtrlT : public TBase {
public:
    CListViewCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    CListViewCtrlT& operator=(HWND hwnd) { this->m_hWnd = hwnd; return *this; }

    static const wchar_t* GetWndClassName() { return WC_LISTVIEWW; }

    // Items
    int GetItemCount() const { return static_cast<int>(this->SendMessage(LVM_GETITEMCOUNT)); }
    // For a list without item storage of its own (LVS_OWNERDATA): the number of rows.
    BOOL SetItemCountEx(int count, DWORD flags)
    {
        // The row count goes in wParam and the LVSICF_ flags in lParam.
        return static_cast<BOOL>(this->SendMessage(LVM_SETITEMCOUNT, count, flags));
    }
    int InsertItem(const LVITEMW* item)
    {
        // Returns the new item's index, or -1 on failure; the index can differ from item->iItem in
        // a sorted list.
        return static_cast<int>(this->SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL GetItem(LVITEMW* item) const
    {
        return static_cast<BOOL>(this->SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL DeleteAllItems() { return static_cast<BOOL>(this->SendMessage(LVM_DELETEALLITEMS)); }
    std::wstring GetItemText(int index, int subItem) const
    {
        // A fixed buffer of 1024: longer text comes back cut to 1023 characters, the last slot
        // holding the terminator.
        std::vector<wchar_t> buffer(1024);
        LVITEMW item{};
        item.iSubItem = subItem;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        int length = static_cast<int>(this->SendMessage(LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item)));
        // The reply is the count of characters copied, so a 12-character text gives a 12-character
        // string; a count of 0 or less gives an empty one.
        return std::wstring(item.pszText ? item.pszText : L"", length > 0 ? static_cast<size_t>(length) : 0);
    }
    int GetNextItem(int start, UINT flags) const
    {
        // Start -1 searches from the first item; flags go in the low word, and the reply is -1
        // when no item matches.
        return static_cast<int>(this->SendMessage(LVM_GETNEXTITEM, start, MAKELPARAM(flags, 0)));
    }
    UINT GetItemState(int index, UINT mask) const
    {
        return static_cast<UINT>(this->SendMessage(LVM_GETITEMSTATE, index, mask));
    }
    // index -1: every item.
    BOOL SetItemState(int index, UINT state, UINT mask)
    {
        LVITEMW item{};
        item.state = state;
        item.stateMask = mask;
        // Only bits in mask change: SetItemState(-1, 0, LVIS_SELECTED) clears the selection of
        // every item and leaves their other states.
        return static_cast<BOOL>(this->SendMessage(LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item)));
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(this->SendMessage(LVM_GETSELECTEDCOUNT)); }
    BOOL GetItemRect(int index, RECT* rect, UINT code) const
    {
        // The message reads the part code (LVIR_BOUNDS, LVIR_LABEL and so on) from rect->left and
        // then overwrites the whole rectangle.
        rect->left = static_cast<LONG>(code);
        return static_cast<BOOL>(this->SendMessage(LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
    }
    BOOL EnsureVisible(int index, bool partialOk)
    {
        // With partialOk, an item already partly in view causes no scrolling.
        return static_cast<BOOL>(this->SendMessage(LVM_ENSUREVISIBLE, index, partialOk ? TRUE : FALSE));
    }
    // Only invalidates the items' area; they are repainted at the next WM_PAINT.
    BOOL RedrawItems(int first, int last) { return static_cast<BOOL>(this->SendMessage(LVM_REDRAWITEMS, first, last)); }
    int SubItemHitTest(LVHITTESTINFO* info) const
    {
        return static_cast<int>(this->SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    BOOL SortItems(PFNLVCOMPARE compare, LPARAM parameter)
    {
        // The order is reversed from the arguments: the caller's parameter travels in wParam and
        // the callback in lParam. The callback compares item lParam values, not indices.
        return static_cast<BOOL>(this->SendMessage(LVM_SORTITEMS, parameter, reinterpret_cast<LPARAM>(compare)));
    }
    int GetTopIndex() const { return static_cast<int>(this->SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(this->SendMessage(LVM_GETCOUNTPERPAGE)); }

    // Columns
    int InsertColumn(int index, const LVCOLUMNW* column)
    {
        // Returns the new column's index, or -1 on failure.
        return static_cast<int>(this->SendMessage(LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(column)));
    }
    BOOL DeleteColumn(int index) { return static_cast<BOOL>(this->SendMessage(LVM_DELETECOLUMN, index)); }
    BOOL GetColumn(int index, LVCOLUMNW* column) const
    {
        return static_cast<BOOL>(this->SendMessage(LVM_GETCOLUMNW, index, reinterpret_cast<LPARAM>(column)));
    }
    int GetColumnWidth(int index) const { return static_cast<int>(this->SendMessage(LVM_GETCOLUMNWIDTH, index)); }
    BOOL SetColumnWidth(int index, int width)
    {
        return static_cast<BOOL>(this->SendMessage(LVM_SETCOLUMNWIDTH, index, MAKELPARAM(width, 0)));
    }
    BOOL SetColumnOrderArray(int count, const int* order)
    {
        // order[i] names the column shown at position i, and count should match the number of
        // columns; the const_cast only fits the message's pointer type.
        return static_cast<BOOL>(
            this->SendMessage(LVM_SETCOLUMNORDERARRAY, count, reinterpret_cast<LPARAM>(const_cast<int*>(order))));
    }
    BOOL GetColumnOrderArray(int count, int* order) const
    {
        return static_cast<BOOL>(this->SendMessage(LVM_GETCOLUMNORDERARRAY, count, reinterpret_cast<LPARAM>(order)));
    }
    // The wrapper does not own the header; its handle is null when the list has none.
    CHeaderCtrl GetHeader() const { return CHeaderCtrl(reinterpret_cast<HWND>(this->SendMessage(LVM_GETHEADER))); }
    // Highlights a column's cells (-1: none); common controls 6.
    void SetSelectedColumn(int index) { this->SendMessage(LVM_SETSELECTEDCOLUMN, index); }

    // Looks
    DWORD SetExtendedListViewStyle(DWORD style, DWORD mask = 0)
    {
        // The mask goes in wParam and the styles in lParam; a mask of 0 lets every bit of style
        // take effect. Returns the previous styles.
        return static_cast<DWORD>(this->SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, mask, style));
    }
    DWORD GetExtendedListViewStyle() const
    {
        return static_cast<DWORD>(this->SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
    }
    HIMAGELIST SetImageList(HIMAGELIST list, int which)
    {
        // which is LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE; the reply is the list set before.
        return reinterpret_cast<HIMAGELIST>(this->SendMessage(LVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list)));
    }
    HIMAGELIST GetImageList(int which) const
    {
        return reinterpret_cast<HIMAGELIST>(this->SendMessage(LVM_GETIMAGELIST, which));
    }
    // Replies 1 on success and -1 for a view the control rejects.
    int SetView(DWORD view) { return static_cast<int>(this->SendMessage(LVM_SETVIEW, view)); }
    DWORD GetView() const { return static_cast<DWORD>(this->SendMessage(LVM_GETVIEW)); }
    BOOL Arrange(UINT code) { return static_cast<BOOL>(this->SendMessage(LVM_ARRANGE, code)); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(this->SendMessage(LVM_GETBKCOLOR)); }
    // CLR_NONE gives no background color.
    BOOL SetBkColor(COLORREF color) { return static_cast<BOOL>(this->SendMessage(LVM_SETBKCOLOR, 0, color)); }
    BOOL SetBkImage(LVBKIMAGEW* image)
    {
        return static_cast<BOOL>(this->SendMessage(LVM_SETBKIMAGEW, 0, reinterpret_cast<LPARAM>(image)));
    }
    BOOL GetBkImage(LVBKIMAGEW* image) const
    {
        return static_cast<BOOL>(this->SendMessage(LVM_GETBKIMAGEW, 0, reinterpret_cast<LPARAM>(image)));
    }
    BOOL SetTileViewInfo(LVTILEVIEWINFO* info)
    {
        // The caller fills cbSize and dwMask before the call.
        return static_cast<BOOL>(this->SendMessage(LVM_SETTILEVIEWINFO, 0, reinterpret_cast<LPARAM>(info)));
    }
    BOOL SetTileInfo(LVTILEINFO* info)
    {
        return static_cast<BOOL>(this->SendMessage(LVM_SETTILEINFO, 0, reinterpret_cast<LPARAM>(info)));
    }
    HWND GetToolTips() const { return reinterpret_cast<HWND>(this->SendMessage(LVM_GETTOOLTIPS)); }
};

using CListViewCtrl = CListViewCtrlT<CWindow>;

} // namespace fw
