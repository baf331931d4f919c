// The program's main window. It carries the rebar (menu bar, command tool bar, address bar) at
// the top, the status bar at the bottom and the archive view's splitter as its client window;
// the application builds all of them through GUIBuilder while the frame is being created.
//
// Beyond layout the frame receives what concerns the whole program: the close request (the
// user interface is taken down and the placement saved), the minimum size, the focus (which
// starts the check of edited temporary files), a change of the regional settings, files
// dropped on the view and handed over by the shell extension, accelerator keys (routed to the
// menu bar) and the item list's and folder tree's notifications (sent back to them).
//
// GUI thread only.
#pragma once

#include "framework/FrameWindow.h"
#include "framework/MessageLoop.h"
#include "framework/Reflection.h"
#include "resource.h"
#include "ShellToProgram.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <commctrl.h>

#include <deque>
#include <string>
#include <vector>

class CommandMenu;
class GUIBuilder;
class ICommandDispatcher;
class IDropReactor;
class IMainWindowProvider;

// Posted by the frame to itself when it gets the focus: offers edited temporary files for
// writing back.
const UINT WM_APP_CHECKTEMPS = 0x7E8;
// Posted by the frame to itself, one per entry of its queues; they carry nothing, so a message
// that another program posts can only make the frame serve its own queue.
const UINT WM_APP_FILESDROPPED = WM_APP + 0x33;
const UINT WM_APP_FILELISTQUEUED = WM_APP + 0x34;

// The minimum tracking size of the frame.
const int kMainFrameMinWidth = 235;
const int kMainFrameMinHeight = 225;

class CMainFrame : public fw::CFrameWindowImpl<CMainFrame>, public fw::IMessageFilter {
public:
    FW_DECLARE_FRAME_WND_CLASS(nullptr, IDR_MAINFRAME)

    // The owner builds the user interface inside the window; the frame's own menu, its
    // regional-settings refresh and the shell's hand-over run the dispatcher's commands; the
    // main window's provider answers for the view inside the frame (the clipboard's rendering,
    // the shell extension's question). All three outlive the frame.
    CMainFrame(GUIBuilder& owner, ICommandDispatcher& commands, IMainWindowProvider& mainWindow);
    ~CMainFrame() override;
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // Enables or disables the frame; disabled with waitCursor, it shows the wait cursor until
    // it is enabled again, which brings back the cursor it had.
    void EnableFrame(bool enable, bool waitCursor);
    // Shows or hides band 0xEB01 (the command tool bar) and lays the frame out.
    void ShowToolbarBand(bool show);
    // The command tool bar's band: minimum child width and height, ideal width.
    void SetToolbarBandSize(int cxMinChild, int cxIdeal, int cyMinChild);
    // Shows or hides the status bar as the setting "isStatusBarShown" says.
    void UpdateStatusBarVisibility();
    // The rebar's context menu (menu 236), bound to the view commands; made at the end of the
    // creation, and again by each call.
    void BuildViewMenu();

    // Accelerators: translated unless the focus is in a text field.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The foreground thread's focus window is an edit, a rich edit or a browser control.
    static bool IsTextInputFocused();

    // Queues dropped paths: the reactor gets them once the current message has returned.
    void QueueFilesDropped(IDropReactor& reactor, const std::vector<std::wstring>& paths);
    // The shell extension's WM_COPYDATA: the answer for the sender.
    LRESULT OnCopyData(const COPYDATASTRUCT* data);
    // A list handed over by the shell extension: the target archive last, the paths to add
    // before it. Runs command 14 with the add-dropped dialog.
    void OnFileList(const std::vector<std::wstring>& paths);

    FW_BEGIN_MSG_MAP(CMainFrame)
        FW_MESSAGE_HANDLER(WM_CREATE, OnCreate)
        FW_MESSAGE_HANDLER(WM_APP_FILESDROPPED, OnFilesDropped)
        FW_MESSAGE_HANDLER(WM_RENDERFORMAT, OnRenderFormat)
        FW_MESSAGE_HANDLER(WM_SETTINGCHANGE, OnSettingChange)
        FW_MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        FW_MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        FW_MESSAGE_HANDLER(WM_APP_CHECKTEMPS, OnCheckTemps)
        FW_MESSAGE_HANDLER(WM_CONTEXTMENU, OnContextMenu)
        FW_MESSAGE_HANDLER(WM_COPYDATA, OnCopyDataMessage)
        FW_MESSAGE_HANDLER(WM_APP_FILELISTQUEUED, OnFileListQueued)
        FW_MESSAGE_HANDLER(WM_ENABLE, OnEnable)
        FW_MESSAGE_HANDLER(WM_CLOSE, OnClose)
        FW_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        FW_MESSAGE_HANDLER(WM_SIZE, OnSize)
        FW_MESSAGE_HANDLER(WM_GETMINMAXINFO, OnGetMinMaxInfo)
        FW_COMMAND_CODE_HANDLER(1, OnAcceleratorCommand)
        FW_CHAIN_MSG_MAP(fw::CFrameWindowImpl<CMainFrame>)
        FW_REFLECT_NOTIFY_CODE(LVN_GETDISPINFOW)
        FW_REFLECT_NOTIFY_CODE(LVN_ODSTATECHANGED)
        FW_REFLECT_NOTIFY_CODE(LVN_ITEMCHANGED)
        FW_REFLECT_NOTIFY_CODE(NM_DBLCLK)
        FW_REFLECT_NOTIFY_CODE(NM_RCLICK)
        FW_REFLECT_NOTIFY_CODE(TVN_SELCHANGEDW)
        FW_REFLECT_NOTIFY_CODE(TVN_GETDISPINFOW)
        FW_REFLECT_NOTIFY_CODE(TVN_BEGINDRAGW)
        FW_REFLECT_NOTIFY_CODE(LVN_COLUMNCLICK)
        FW_REFLECT_NOTIFY_CODE(LVN_BEGINDRAG)
        FW_REFLECT_NOTIFY_CODE(LVN_ITEMACTIVATE)
        FW_REFLECT_NOTIFY_CODE(NM_CUSTOMDRAW)
        FW_REFLECT_NOTIFY_CODE(LVN_ODFINDITEMW)   // typing in the item list, which keeps no texts
    FW_END_MSG_MAP()

private:
    struct DroppedFiles {
        IDropReactor* reactor;
        std::vector<std::wstring> paths;
    };

    LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnFilesDropped(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnRenderFormat(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSettingChange(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSetCursor(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSetFocus(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnCheckTemps(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnContextMenu(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnCopyDataMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnFileListQueued(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnEnable(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnClose(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSize(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnGetMinMaxInfo(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnAcceleratorCommand(WORD notifyCode, WORD id, HWND control, BOOL& handled);

    boost::shared_ptr<CommandMenu> viewMenu_;
    GUIBuilder& owner_;
    ICommandDispatcher& commands_;
    IMainWindowProvider& mainWindow_;
    HCURSOR waitCursor_;
    HCURSOR savedCursor_ = nullptr;
    bool waiting_ = false;
    // The client size the parts were last laid out for by creation or a size message: the
    // first showing sends the size the window already has, which needs no new layout.
    SIZE laidOutSize_{-1, -1};
    fw::CMessageLoop* loop_ = nullptr;
    std::deque<DroppedFiles> droppedFiles_;
    // Handed-over lists are served one at a time, each once the window is free: while one runs
    // (its dialog, the add it starts), or while any other dialog or operation holds the window,
    // the next waits in the queue.
    std::deque<std::vector<std::wstring>> fileLists_;
    bool servingFileList_ = false;
};

// For those who know the frame only by its window (the view's drop handling): queues dropped
// paths with the frame. Call on the frame's thread; false when the window is not a main frame
// of this thread. Nothing travels in a message: the frame keeps its queues itself.
bool PostFilesDropped(HWND frame, IDropReactor& reactor, const std::vector<std::wstring>& paths);
