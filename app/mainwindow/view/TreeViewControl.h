// The folder tree: a tree view whose items the control numbers 1, 2, 3 ... in the order they
// are added (0 means no item), sorted by text under their parents. It knows nothing of
// archives: images and reactions come from the controller, which maps ids to folders.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

class ITreeViewController {
public:
    ITreeViewController() {}
    virtual void OnFolderSelected(unsigned id) = 0;
    // Before OnFolderSelected, for the item that lost the selection.
    virtual void OnFolderDeselected(unsigned id) = 0;
    virtual int GetTreeImage(unsigned id) = 0;
    virtual int GetTreeSelectedImage(unsigned id) = 0;
    // id 0 when the point is not on an item; screen coordinates. From the keyboard: the
    // selected item, at its place (id 0 at the tree's top-left corner when none is selected).
    virtual void OnTreeContextMenu(unsigned id, int x, int y) = 0;
    virtual void OnTreeBeginDrag(unsigned id) = 0;
    virtual ~ITreeViewController() {}
};

class TreeViewControl;

// An added item: its id and the control that holds it.
class TreeViewItem {
public:
    TreeViewItem(unsigned id, TreeViewControl* control) : id_(id), control_(control) {}
    unsigned GetId() const { return id_; }
    TreeViewItem AddChild(const std::wstring& text) const;

private:
    unsigned id_;
    TreeViewControl* control_;
};

class TreeViewControlImpl;

class TreeViewControl {
public:
    TreeViewControl(ITreeViewController* controller, HWND parent, const RECT* rect);
    virtual ~TreeViewControl();
    TreeViewControl(const TreeViewControl&) = delete;
    TreeViewControl& operator=(const TreeViewControl&) = delete;

    // At the top level.
    TreeViewItem AddItem(const std::wstring& text);
    // Under the item with the id; at the top level when no item has it.
    TreeViewItem AddItem(unsigned parentId, const std::wstring& text);
    void DeleteAllItems();
    void SelectItem(unsigned id);
    void Expand(unsigned id);
    void SetImageList(HIMAGELIST list);
    HWND GetHwnd() const;

    // The tree item of an id; null when no item has it.
    HTREEITEM GetItemHandle(unsigned id) const;

private:
    TreeViewControlImpl* impl_;
};
