// Thin wrapper of the tree view: its messages as member functions over a window handle. It
// owns nothing and keeps no state besides the handle.
#pragma once

#include "Window.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace fw {

// Each method sends one tree-view message to m_hWnd. Items are addressed by HTREEITEM; the
// navigation helpers are all GetNextItem with a different TVGN_* code.
template <class TBase = CWindow>
class CTreeViewCtrlT : public TBase {
public:
    CTreeViewCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    CTreeViewCtrlT& operator=(HWND hwnd) { this->m_hWnd = hwnd; return *this; }

    static const wchar_t* GetWndClassName() { return WC_TREEVIEWW; }

    UINT GetCount() const { return static_cast<UINT>(this->SendMessage(TVM_GETCOUNT)); }
    HTREEITEM InsertItem(const TVINSERTSTRUCTW* insert)
    {
        return reinterpret_cast<HTREEITEM>(this->SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
    }
    BOOL DeleteItem(HTREEITEM item)
    {
        return static_cast<BOOL>(this->SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)));
    }
    // TVI_ROOT as the item removes every item of the tree.
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL Select(HTREEITEM item, UINT code)
    {
        return static_cast<BOOL>(this->SendMessage(TVM_SELECTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    // TVGN_CARET makes the item the selection, as opposed to the drop target or first-visible
    // codes.
    BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
    BOOL Expand(HTREEITEM item, UINT code = TVE_EXPAND)
    {
        return static_cast<BOOL>(this->SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const
    {
        return reinterpret_cast<HTREEITEM>(this->SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    // The root and the selection need no starting item, so null is passed.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    BOOL GetItem(TVITEMW* item) const
    {
        return static_cast<BOOL>(this->SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
    }
    std::wstring GetItemText(HTREEITEM handle) const
    {
        // Texts longer than 1023 characters come back cut short.
        std::vector<wchar_t> buffer(1024);
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = handle;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        if (!GetItem(&item)) return std::wstring();
        // The control may point pszText at its own text instead of filling the buffer, so the
        // answer is read through pszText.
        return std::wstring(item.pszText ? item.pszText : L"");
    }
    LPARAM GetItemData(HTREEITEM handle) const
    {
        TVITEMW item{};
        item.mask = TVIF_PARAM;
        item.hItem = handle;
        // A failed lookup and item data of 0 both answer 0.
        return GetItem(&item) ? item.lParam : 0;
    }
    UINT GetItemState(HTREEITEM item, UINT mask) const
    {
        // The item handle goes in wParam and the wanted TVIS_* bits in lParam.
        return static_cast<UINT>(this->SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
    }
    HTREEITEM HitTest(TVHITTESTINFO* info) const
    {
        return reinterpret_cast<HTREEITEM>(this->SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    BOOL GetItemRect(HTREEITEM item, RECT* rect, bool textOnly) const
    {
        *reinterpret_cast<HTREEITEM*>(rect) = item;
        // textOnly TRUE gives only the label's rectangle; FALSE the whole row.
        return static_cast<BOOL>(this->SendMessage(TVM_GETITEMRECT, textOnly ? TRUE : FALSE, reinterpret_cast<LPARAM>(rect)));
    }
    BOOL EnsureVisible(HTREEITEM item)
    {
        return static_cast<BOOL>(this->SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)));
    }
    HIMAGELIST SetImageList(HIMAGELIST list, int which = TVSIL_NORMAL)
    {
        // The previous list of that kind is returned.
        return reinterpret_cast<HIMAGELIST>(this->SendMessage(TVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list)));
    }
};

using CTreeViewCtrl = CTreeViewCtrlT<CWindow>;

} // namespace fw
