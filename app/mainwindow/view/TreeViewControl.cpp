/*
 * Wraps a tree control whose items are known outside it only by unsigned ids. Each item's lParam
 * holds its id, so notifications read ids directly. ItemMap links ids and handles in both
 * directions, so calls by id can reach the tree and hit tests can yield ids. Parent-reflected
 * notifications are turned into controller calls for selection, drag and images, and right clicks
 * and the menu key both become OnTreeContextMenu calls.
 */
#include "TreeViewControl.h"

#include "framework/Reflection.h"
#include "framework/TreeViewCtrl.h"
#include "framework/UxTheme.h"
#include "framework/WindowImpl.h"
#include "KeyboardMenuPoint.h"

#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>


namespace {

// TVS_SHOWSELALWAYS keeps the selected folder marked while the tree lacks focus.
const DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TVS_HASBUTTONS | TVS_SHOWSELALWAYS;

// Both keys are unique, so the map works as a one-to-one lookup either way.
struct ItemEntry {
    unsigned id;
    HTREEITEM handle;
};
struct ById {};
struct ByHandle {};
typedef boost::multi_index_container<
    ItemEntry,
    boost::multi_index::indexed_by<
        boost::multi_index::ordered_unique<boost::multi_index::tag<ById>,
                                           boost::multi_index::member<ItemEntry, unsigned, &ItemEntry::id>>,
        boost::multi_index::ordered_unique<boost::multi_index::tag<ByHandle>,
                                           boost::multi_index::member<ItemEntry, HTREEITEM, &ItemEntry::handle>>>>
    ItemMap;

} // namespace

class TreeViewControlImpl
    : public fw::CWindowImpl<TreeViewControlImpl, fw::CTreeViewCtrl, fw::WinTraits<kTreeStyle>> {
public:
    FW_DECLARE_WND_SUPERCLASS(nullptr, WC_TREEVIEWW)

    FW_BEGIN_MSG_MAP(TreeViewControlImpl)
        FW_MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        FW_MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        FW_MESSAGE_HANDLER(fw::OCM_NOTIFY, OnReflectedNotify)
        FW_MESSAGE_RANGE_HANDLER(fw::OCM_BASE, fw::OCM_BASE + WM_USER - 1, OnOtherReflected)
    FW_END_MSG_MAP()

    TreeViewControlImpl(ITreeViewController* controller, HWND parent, const RECT* rect) : controller_(controller)
    {
        Create(parent, rect, nullptr, kTreeStyle);
        if (m_hWnd) UxSetWindowTheme(m_hWnd, L"explorer");
    }

    // The id is the tree's item count plus one, so the first item gets 1 and 0 is left free to
    // mean no item. Items are kept in sorted order among their siblings. Their images are asked
    // for later through TVN_GETDISPINFOW, and their lParam holds the id.
    unsigned AddItem(HTREEITEM parent, const std::wstring& text)
    {
        unsigned id = GetCount() + 1;
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent ? parent : TVI_ROOT;
        insert.hInsertAfter = TVI_SORT;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_SELECTEDIMAGE;
        insert.item.pszText = const_cast<wchar_t*>(text.c_str());
        insert.item.iImage = I_IMAGECALLBACK;
        insert.item.iSelectedImage = I_IMAGECALLBACK;
        insert.item.lParam = static_cast<LPARAM>(id);
        HTREEITEM handle = InsertItem(&insert);
        // A failed insertion keeps its id with a null handle: selecting it then sends nothing.
        if (items_.get<ById>().count(id) == 0 && (!handle || items_.get<ByHandle>().count(handle) == 0))
            items_.insert(ItemEntry{id, handle});
        return id;
    }

    // The map is cleared along with the tree, so the count falls to zero and ids start again at 1.
    void DeleteAllItems()
    {
        items_.clear();
        fw::CTreeViewCtrl::DeleteAllItems();
    }

    // Known: the handle (null for a failed insertion); unknown: TVI_ROOT.
    bool Lookup(unsigned id, HTREEITEM& handle) const
    {
        const auto& byId = items_.get<ById>();
        auto found = byId.find(id);
        if (found == byId.end()) {
            handle = TVI_ROOT;
            return true;
        }
        handle = found->handle;
        return handle != nullptr;
    }

    // Unlike Lookup, an unknown id gives null here rather than TVI_ROOT.
    HTREEITEM HandleOf(unsigned id) const
    {
        const auto& byId = items_.get<ById>();
        auto found = byId.find(id);
        return found == byId.end() ? nullptr : found->handle;
    }

    // An unknown handle gives 0, which is never an assigned id.
    unsigned IdOf(HTREEITEM handle) const
    {
        const auto& byHandle = items_.get<ByHandle>();
        auto found = byHandle.find(handle);
        return found == byHandle.end() ? 0 : found->id;
    }

private:
    // Both paths return 1, so no further menu handling takes place.
    LRESULT OnContextMenu(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        if (IsKeyboardMenuRequest(lParam)) {
            // About the selected item, at it; without one, at the tree's top-left corner.
            HTREEITEM selected = GetSelectedItem();
            RECT label{};
            if (selected) EnsureVisible(selected);
            POINT point = KeyboardMenuPoint(m_hWnd, selected && GetItemRect(selected, &label, true) ? &label : nullptr);
            controller_->OnTreeContextMenu(selected ? IdOf(selected) : 0, point.x, point.y);
            return 1;
        }
        // The hit test needs client coordinates. Only a click on an item's icon, label or state
        // icon names that item; a click on empty space or indentation reports id 0.
        int x = fw::PointX(lParam), y = fw::PointY(lParam);
        TVHITTESTINFO hit{};
        hit.pt.x = x;
        hit.pt.y = y;
        ::ScreenToClient(m_hWnd, &hit.pt);
        HTREEITEM item = HitTest(&hit);
        unsigned id = 0;
        if (item && (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))) id = IdOf(item);
        controller_->OnTreeContextMenu(id, x, y);
        return 1;
    }

    // Focus is taken first; handled = FALSE then lets the tree handle the click as usual.
    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        ::SetFocus(m_hWnd);
        handled = FALSE;
        return 0;
    }

    // These are the tree's own notifications, sent back by the parent. Any code not handled here
    // goes to DefWindowProc under its original message number, msg - OCM_BASE.
    LRESULT OnReflectedNotify(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        switch (header->code) {
        case TVN_BEGINDRAGW: {
            // Items with id 0 never start a drag.
            LPARAM id = reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.lParam;
            if (id != 0) controller_->OnTreeBeginDrag(static_cast<unsigned>(id));
            return 0;
        }
        case NM_RCLICK: {
            // GetMessagePos gives the screen position of the right click. Sending WM_CONTEXTMENU
            // with it sends mouse menus through the same handler as keyboard menus.
            DWORD position = ::GetMessagePos();
            SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), static_cast<LPARAM>(position));
            return 1;   // handled: the tree must not send a second context-menu request
        }
        case TVN_SELCHANGEDW: {
            const NMTREEVIEWW& change = *reinterpret_cast<NMTREEVIEWW*>(header);
            // Old and new may each be null, as when the first item is selected; when both are
            // present, the deselection goes out first.
            if (change.itemOld.hItem) controller_->OnFolderDeselected(static_cast<unsigned>(change.itemOld.lParam));
            if (change.itemNew.hItem) controller_->OnFolderSelected(static_cast<unsigned>(change.itemNew.lParam));
            return 0;
        }
        case TVN_GETDISPINFOW: {
            TVITEMW& item = reinterpret_cast<NMTVDISPINFOW*>(header)->item;
            unsigned id = static_cast<unsigned>(item.lParam);
            // Only the fields the tree asked for in mask are filled.
            if (item.mask & TVIF_SELECTEDIMAGE) item.iSelectedImage = controller_->GetTreeSelectedImage(id);
            if (item.mask & TVIF_IMAGE) item.iImage = controller_->GetTreeImage(id);
            return 0;
        }
        default:
            return ::DefWindowProcW(m_hWnd, msg - fw::OCM_BASE, wParam, lParam);
        }
    }

    // Covers the other reflected messages. OCM_NOTIFY also falls in this range, but the earlier
    // map entry catches it first.
    LRESULT OnOtherReflected(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        return ::DefWindowProcW(m_hWnd, msg - fw::OCM_BASE, wParam, lParam);
    }

    ITreeViewController* controller_;
    ItemMap items_;
};

// The item's own id becomes the parent. An id with no handle yields a null parent, which AddItem
// places at the root.
TreeViewItem TreeViewItem::AddChild(const std::wstring& text) const { return control_->AddItem(id_, text); }

TreeViewControl::TreeViewControl(ITreeViewController* controller, HWND parent, const RECT* rect)
    : impl_(new TreeViewControlImpl(controller, parent, rect))
{
}

TreeViewControl::~TreeViewControl() { delete impl_; }

TreeViewItem TreeViewControl::AddItem(const std::wstring& text) { return TreeViewItem(impl_->AddItem(nullptr, text), this); }

TreeViewItem TreeViewControl::AddItem(unsigned parentId, const std::wstring& text)
{
    return TreeViewItem(impl_->AddItem(impl_->HandleOf(parentId), text), this);
}

void TreeViewControl::DeleteAllItems() { impl_->DeleteAllItems(); }

// Changing the selection sends TVN_SELCHANGEDW, so the controller hears it as if the user had
// clicked.
void TreeViewControl::SelectItem(unsigned id)
{
    HTREEITEM handle = nullptr;
    if (impl_->Lookup(id, handle)) impl_->SelectItem(handle);
}

void TreeViewControl::Expand(unsigned id)
{
    HTREEITEM handle = nullptr;
    if (impl_->Lookup(id, handle)) impl_->fw::CTreeViewCtrl::Expand(handle, TVE_EXPAND);
}

void TreeViewControl::SetImageList(HIMAGELIST list) { impl_->fw::CTreeViewCtrl::SetImageList(list, TVSIL_NORMAL); }

HWND TreeViewControl::GetHwnd() const { return impl_->m_hWnd; }

// Null for an unknown id and for an item whose insertion failed.
HTREEITEM TreeViewControl::GetItemHandle(unsigned id) const { return impl_->HandleOf(id); }
