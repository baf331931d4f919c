// A folder tree inside a dialog of ours: the system's browse-for-folder dialog (new style),
// started as usual and then turned into a child of a placeholder of the host, without caption
// or frame and stripped down to its tree. Its own new-folder button stays available to the
// host, and a folder that the user has just named becomes the reported selection.
//
// The browse dialog's modal loop runs nested inside the host's handler that starts it, until
// the host closes it with OK or Cancel. GUI thread only.
#pragma once

#include "framework/FolderDialog.h"
#include "framework/WindowImpl.h"

#include <windows.h>
#include <shlobj.h>

#include <memory>
#include <string>

// What the folder tree tells its host.
class IChildFolderDialogHandler {
public:
    virtual ~IChildFolderDialogHandler() = default;
    // The tree is in place and can be asked to select folders.
    virtual void OnChildInitialized() = 0;
    // The selection changed; the list is valid only during the call.
    virtual void OnChildSelChanged(PCIDLIST_ABSOLUTE list) = 0;
    // The browse dialog is ending: 1 after OK, 2 after Cancel.
    virtual void OnChildEnd(int code) = 0;
};

class FolderDlgBetween;

// The host-side state of the browse dialog, with the callback events as overridables.
class FolderDlgBetween : public fw::CFolderDialogImpl<FolderDlgBetween> {
public:
    FolderDlgBetween(IChildFolderDialogHandler& handler, HWND placeholder, const RECT& layout, UINT flags);
    ~FolderDlgBetween() override;

    virtual void OnInitialized(HWND browseWindow);
    virtual void OnSelChanged(PCIDLIST_ABSOLUTE list);
    virtual int OnValidateFailed(const wchar_t*) { return 1; }
    virtual void OnIUnknown(IUnknown*) {}

    // Cleared by the host while it sizes the browse dialog; otherwise a move or size that the
    // host did not start is undone.
    bool layoutLocked = true;

protected:
    HWND browseWindow_ = nullptr;
    IChildFolderDialogHandler& handler_;
    HWND placeholder_;
    RECT layout_;
    HWND newFolderButton_ = nullptr;
    HWND tree_ = nullptr;
    PIDLIST_ABSOLUTE selection_ = nullptr;   // clone of the last reported selection
};

class CTreeNotifyHandler;

class ChildFolderDialogImpl : public fw::CSubclassImpl<ChildFolderDialogImpl>, public FolderDlgBetween {
public:
    // flags: the browse flags of the host (BIF_RETURNONLYFSDIRS for file-system folders only);
    // the new dialog style is added.
    ChildFolderDialogImpl(IChildFolderDialogHandler& handler, HWND placeholder, const RECT& layout, UINT flags);
    ~ChildFolderDialogImpl() override;

    using FolderDlgBetween::DoModal;

    // Ends the browse dialog with OK (true) or Cancel (false).
    void Close(bool ok);
    // The browse dialog's own new-folder action: a folder under the selection, its name open
    // for editing.
    void PressNewFolderButton();
    // Null when the browse dialog has no tree.
    HWND GetTreeWindow() const { return tree_; }

    // Selecting: by path or by list; then the selected item is expanded.
    void SelectFolderPath(const std::wstring& path);
    void SelectFolderPidl(PCIDLIST_ABSOLUTE list);
    // Selects and expands the tree's first root item (nothing without one).
    void SelectRoot();
    // Whether the user clicked or typed in the tree since the last call.
    bool TakeUserInput()
    {
        const bool input = userInput_;
        userInput_ = false;
        return input;
    }
    void NoteUserInput() { userInput_ = true; }
    // The browse dialog's window, while it runs.
    HWND GetBrowseWindow() const { return browseWindow_; }

    void OnInitialized(HWND browseWindow) override;
    void OnSelChanged(PCIDLIST_ABSOLUTE list) override;

    // Called by the tree's notification handler.
    void OnBeginLabelEdit(const NMTVDISPINFOW& info);
    // The parent's own processing renames; a new folder's path is then reported as selected.
    LRESULT OnEndLabelEdit(const NMTVDISPINFOW& info, UINT msg, WPARAM wParam, LPARAM lParam);

    FW_BEGIN_MSG_MAP(ChildFolderDialogImpl)
        FW_MESSAGE_HANDLER(WM_MOVE, OnMove)
        FW_MESSAGE_HANDLER(WM_SIZE, OnSize)
        FW_MESSAGE_HANDLER(WM_GETMINMAXINFO, OnGetMinMaxInfo)
        FW_COMMAND_ID_HANDLER(IDOK, OnEndCommand)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnEndCommand)
    FW_END_MSG_MAP()

private:
    bool StripToTree(HWND parent);
    void StretchChildren(HWND parent, int width, int height);
    void ExpandSelected();

    LRESULT OnMove(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnGetMinMaxInfo(UINT, WPARAM, LPARAM, BOOL& handled);
    LRESULT OnEndCommand(WORD, WORD id, HWND, BOOL& handled);

    std::unique_ptr<CTreeNotifyHandler> treeNotify_;
    bool editingSelected_ = false;
    bool userInput_ = false;
};
