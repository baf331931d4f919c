/*
 * Turns the system's browse-for-folder dialog into a folder tree that lives inside a host
 * placeholder. FolderDlgBetween holds the state the framework's callbacks fill in.
 * ChildFolderDialogImpl, on OnInitialized, subclasses the browse window, makes it a borderless
 * child of the placeholder, hides everything but the tree, and subclasses the tree's parent with
 * CTreeNotifyHandler to catch name edits. Selection reports are cloned into selection_ and passed
 * to the host, and OK or Cancel commands reach it as OnChildEnd. The select methods work only
 * after OnChildInitialized has found the tree.
 */
#include "ChildFolderDialog.h"

#include "PathUtils.h"

#include <commctrl.h>

#include <cwchar>

// Sees the tree's notifications at the tree's parent: the start and end of a name edit.
class CTreeNotifyHandler : public fw::CSubclassImpl<CTreeNotifyHandler> {
public:
    CTreeNotifyHandler(ChildFolderDialogImpl& owner, HWND tree) : owner_(owner), tree_(tree) {}

    FW_BEGIN_MSG_MAP(CTreeNotifyHandler)
        FW_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
    FW_END_MSG_MAP()

private:
    LRESULT OnNotify(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        // Notifications from any other control pass on unhandled, so the browse dialog's own
        // processing still sees them.
        if (!header || header->hwndFrom != tree_) {
            handled = FALSE;
            return 0;
        }
        // Clicks and key presses in the tree mark user input, which the host reads and clears
        // through TakeUserInput.
        if (header->code == NM_CLICK || header->code == TVN_KEYDOWN) owner_.NoteUserInput();
        // The cast is used only for the two label-edit codes below, whose notifications carry an
        // NMTVDISPINFOW.
        const NMTVDISPINFOW& info = *reinterpret_cast<const NMTVDISPINFOW*>(lParam);
        if (header->code == TVN_BEGINLABELEDITW) {
            owner_.OnBeginLabelEdit(info);
            // Left unhandled so the parent's default processing of the edit start still runs after
            // the note is taken.
            handled = FALSE;
            return 0;
        }
        // The owner runs the default processing itself, so it can compare the file system before
        // and after the rename.
        if (header->code == TVN_ENDLABELEDITW) return owner_.OnEndLabelEdit(info, msg, wParam, lParam);
        handled = FALSE;
        return 0;
    }

    ChildFolderDialogImpl& owner_;
    HWND tree_;
};

// FolderDlgBetween -----------------------------------------------------------------------------

FolderDlgBetween::FolderDlgBetween(IChildFolderDialogHandler& handler, HWND placeholder, const RECT& layout,
                                   UINT flags)
    : fw::CFolderDialogImpl<FolderDlgBetween>(flags | BIF_NEWDIALOGSTYLE), handler_(handler),
      placeholder_(placeholder), layout_(layout)
{
}

FolderDlgBetween::~FolderDlgBetween()
{
    // selection_ is an owned clone, freed here or when the next selection replaces it.
    if (selection_) ::ILFree(selection_);
}

void FolderDlgBetween::OnInitialized(HWND browseWindow)
{
    browseWindow_ = browseWindow;
}

// The base reacts to nothing; ChildFolderDialogImpl overrides it.
void FolderDlgBetween::OnSelChanged(PCIDLIST_ABSOLUTE) {}

// ChildFolderDialogImpl ------------------------------------------------------------------------

ChildFolderDialogImpl::ChildFolderDialogImpl(IChildFolderDialogHandler& handler, HWND placeholder,
                                             const RECT& layout, UINT flags)
    : FolderDlgBetween(handler, placeholder, layout, flags)
{
}

ChildFolderDialogImpl::~ChildFolderDialogImpl()
{
    // Unsubclassing before the reset stops the tree's parent from routing messages to the handler
    // being freed.
    if (treeNotify_) treeNotify_->UnsubclassWindow();
    treeNotify_.reset();
}

void ChildFolderDialogImpl::OnInitialized(HWND browseWindow)
{
    FolderDlgBetween::OnInitialized(browseWindow);
    // Subclassed so the message map's move, size, min-max and OK/Cancel handlers see the browse
    // window's messages.
    SubclassWindow(browseWindow);
    ::SetWindowLongPtrW(browseWindow, GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP);
    ::SetWindowLongPtrW(browseWindow, GWL_EXSTYLE, WS_EX_CONTROLPARENT);
    ::SetParent(browseWindow, placeholder_);

    // Cleared first because StripToTree only assigns them when found; a repeated initialization
    // would otherwise keep stale handles.
    tree_ = nullptr;
    newFolderButton_ = nullptr;
    StripToTree(browseWindow);
    if (tree_) {
        // A handler from an earlier initialization is detached before it is replaced.
        if (treeNotify_) treeNotify_->UnsubclassWindow();
        treeNotify_.reset(new CTreeNotifyHandler(*this, tree_));
        // A tree sends its notifications to its parent, so the parent window is the one
        // subclassed.
        treeNotify_->SubclassWindow(::GetParent(tree_));
    }
    ::SetWindowPos(browseWindow, nullptr, layout_.left, layout_.top, layout_.right - layout_.left,
                   layout_.bottom - layout_.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_FRAMECHANGED);
    // The size may have been reached before the tree was known: place the tree now.
    StretchChildren(browseWindow, layout_.right - layout_.left, layout_.bottom - layout_.top);
    // The host is told last, when the tree is found and placed, so its select requests reach a
    // tree that is in position.
    handler_.OnChildInitialized();
}

// Hides everything but the tree and the windows that hold it; keeps the new-folder button.
bool ChildFolderDialogImpl::StripToTree(HWND parent)
{
    // Recursive: a window with children is kept when a tree lies somewhere below it and hidden
    // otherwise; every leaf except the tree is hidden.
    bool found = false;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetWindow(child, GW_CHILD)) {
            if (StripToTree(child)) found = true;
            else ::ShowWindow(child, SW_HIDE);
            continue;
        }
        wchar_t className[256] = {};
        ::GetClassNameW(child, className, 255);
        const int id = ::GetDlgCtrlID(child);
        // Any button other than OK and Cancel is taken as the new-folder button (the last one
        // found wins); it is still hidden below, and is pressed only through PressNewFolderButton.
        if (std::wcscmp(className, L"Button") == 0 && id != IDOK && id != IDCANCEL) newFolderButton_ = child;
        if (std::wcscmp(className, WC_TREEVIEWW) == 0) {
            tree_ = child;
            found = true;
            continue;
        }
        ::ShowWindow(child, SW_HIDE);
    }
    return found;
}

void ChildFolderDialogImpl::StretchChildren(HWND parent, int width, int height)
{
    // Each visible child is moved to 0,0 at the full size, level by level, so the tree ends up
    // filling the placeholder; hidden windows keep their place.
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // Shown by style: while the browse dialog is not on screen yet nothing is "visible".
        if (!(::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        ::MoveWindow(child, 0, 0, width, height, TRUE);
        // The tree's own children (its name edit) are the tree's to place.
        if (child != tree_) StretchChildren(child, width, height);
    }
}

void ChildFolderDialogImpl::OnSelChanged(PCIDLIST_ABSOLUTE list)
{
    if (selection_) ::ILFree(selection_);
    // The list is valid only during the callback, so a clone is kept; OnEndLabelEdit reads it to
    // build a renamed folder's path.
    selection_ = list ? ::ILClone(list) : nullptr;
    handler_.OnChildSelChanged(list);
}

void ChildFolderDialogImpl::Close(bool ok)
{
    HWND browse = browseWindow_;
    // Nothing to close once the browse dialog has ended or never started.
    if (!browse || !::IsWindow(browse)) return;
    ::SendMessageW(browse, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
    // A browse dialog that refuses OK (a selection outside the file system) is ended with
    // Cancel: the host's decision stands either way.
    if (ok && ::IsWindow(browse) && ::IsWindowVisible(browse)) ::SendMessageW(browse, WM_COMMAND, IDCANCEL, 0);
}

void ChildFolderDialogImpl::PressNewFolderButton()
{
    // The command is sent as the button itself would send it (its id with BN_CLICKED and its
    // window), though the button is hidden.
    if (!newFolderButton_ || !browseWindow_) return;
    ::SendMessageW(browseWindow_, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(newFolderButton_), BN_CLICKED),
                   reinterpret_cast<LPARAM>(newFolderButton_));
}

// The focus goes to the tree after the selection: a tree that gets the focus first selects an
// item of its own, and the browse dialog then no longer finds the requested folder.
void ChildFolderDialogImpl::SelectFolderPath(const std::wstring& path)
{
    SetSelection(path);
    if (tree_) ::SetFocus(tree_);
    ExpandSelected();
}

void ChildFolderDialogImpl::SelectFolderPidl(PCIDLIST_ABSOLUTE list)
{
    SetSelection(list);
    if (tree_) ::SetFocus(tree_);
    ExpandSelected();
}

void ChildFolderDialogImpl::SelectRoot()
{
    if (!tree_) return;
    ::SetFocus(tree_);
    // TVGN_ROOT yields the first root item, or zero for an empty tree.
    LPARAM root = ::SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    if (!root) return;
    ::SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, root);
    ::SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, root);
}

void ChildFolderDialogImpl::ExpandSelected()
{
    if (!tree_) return;
    // The caret item is the selected one; nothing happens without a selection.
    LPARAM selected = ::SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0);
    if (selected) ::SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, selected);
}

void ChildFolderDialogImpl::OnBeginLabelEdit(const NMTVDISPINFOW& info)
{
    // Without TVIF_HANDLE the item handle is not filled in, and the previous editingSelected_
    // value stays.
    if (!(info.item.mask & TVIF_HANDLE)) return;
    LPARAM caret = ::SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0);
    // Only an edit of the selected item leads to a new selection report when it ends.
    editingSelected_ = reinterpret_cast<LPARAM>(info.item.hItem) == caret;
}

LRESULT ChildFolderDialogImpl::OnEndLabelEdit(const NMTVDISPINFOW& info, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A cancelled edit (null text) or an edit of an item other than the selected one gets the
    // default processing alone.
    if (!info.item.pszText || !editingSelected_)
        return treeNotify_->DefWindowProc(msg, wParam, lParam);

    // The folder's new path: the parent of the selection (the folder being named) and the text.
    std::wstring newPath;
    if (selection_) {
        // A clone, so the last identifier can be removed without touching selection_.
        PIDLIST_ABSOLUTE parent = ::ILClone(selection_);
        wchar_t path[MAX_PATH + 1] = {};
        // The first call only checks that the selection has a file-system path; the buffer is
        // cleared before the parent's path is read into it.
        if (parent && ::SHGetPathFromIDListW(parent, path)) {
            ::ILRemoveLastID(parent);
            path[0] = 0;
            if (::SHGetPathFromIDListW(parent, path)) {
                newPath = path;
                // A separator is added only when missing: "C:\" stays, "C:\Data" becomes
                // "C:\Data\", and the edited text is appended.
                if (newPath.empty() || newPath.back() != L'\\') newPath += L'\\';
                newPath += info.item.pszText;
            }
        }
        if (parent) ::ILFree(parent);
    }
    // Checked before the default processing renames: a path that already existed then is not
    // reported as a new selection.
    const bool existedBefore = !newPath.empty() && FileExists(newPath);
    LRESULT result = treeNotify_->DefWindowProc(msg, wParam, lParam);
    if (!newPath.empty() && !existedBefore) {
        if (PIDLIST_ABSOLUTE list = ::ILCreateFromPathW(newPath.c_str())) {
            // Going through OnSelChanged updates selection_ and tells the host the new path.
            OnSelChanged(list);
            ::ILFree(list);
        }
    }
    return result;
}

LRESULT ChildFolderDialogImpl::OnMove(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // While locked, any move is undone by putting the window back at layout_'s position; handled
    // stays FALSE so the default processing runs too.
    if (layoutLocked)
        ::SetWindowPos(m_hWnd, nullptr, layout_.left, layout_.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    handled = FALSE;
    return 0;
}

LRESULT ChildFolderDialogImpl::OnSize(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    int width = LOWORD(lParam);
    int height = HIWORD(lParam);
    // Locked: the size is forced back to layout_. Unlocked (the host is sizing): layout_ follows,
    // e.g. 300 by 200 gives right = left + 300 and bottom = top + 200.
    if (layoutLocked) {
        width = layout_.right - layout_.left;
        height = layout_.bottom - layout_.top;
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        layout_.right = layout_.left + width;
        layout_.bottom = layout_.top + height;
    }
    // Children are stretched to the resulting size in both cases.
    StretchChildren(m_hWnd, width, height);
    return 0;
}

LRESULT ChildFolderDialogImpl::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
    // A zero minimum lets the browse dialog shrink to any placeholder size.
    info->ptMinTrackSize.x = 0;
    info->ptMinTrackSize.y = 0;
    return 0;
}

LRESULT ChildFolderDialogImpl::OnEndCommand(WORD, WORD id, HWND, BOOL& handled)
{
    // 1 for IDOK, 2 for every other id; only IDOK and IDCANCEL are mapped to this handler.
    handler_.OnChildEnd(id == IDOK ? 1 : 2);
    handled = FALSE;   // the browse dialog's own procedure ends it
    return 0;
}
