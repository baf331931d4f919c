#include "MainFrame.h"

#include "CommandMenu.h"
#include "commands/CommandParams.h"
#include "commands/CommandTables.h"
#include "commands/ECommand.h"
#include "commands/ICommandDispatcher.h"
#include "foundation/MainWindowProvider.h"
#include "GUIBuilder.h"
#include "IDropReactor.h"
#include "integration/ShellFileList.h"
#include "mainwindow/view/IAddingFilesHandler.h"
#include "mainwindow/view/IClipboardHandler.h"
#include "settings/SettingManager.h"
#include "settings/Settings.h"
#include "temps/TempsManager.h"

#include <boost/filesystem/path.hpp>

#include <algorithm>
#include <cwchar>

namespace {

const UINT kToolbarBandId = fw::kFirstReBarBandId + 1;
const UINT kMenuBarBandId = fw::kFirstReBarBandId;

// The items of the rebar's context menu, each bound like its twin of the main menu.
const UINT kViewMenuItems[] = {
    ID_TOOLBAR_HIDDEN, ID_TOOLBAR_LARGE, ID_TOOLBAR_SMALL, ID_TOOLBAR_CLASSIC, ID_TOOLBAR_LABELS,
    ID_VIEW_STATUS_BAR, ID_VIEW_FLAT, ID_VIEW_FOLDERS, ID_VIEW_TREE, ID_VIEW_DETAILS, ID_VIEW_ICONS,
    ID_VIEW_LIST, ID_VIEW_TILES, ID_SORT_NAME, ID_SORT_TYPE, ID_SORT_MODIFIED, ID_SORT_SIZE, ID_SORT_RATIO,
    ID_SORT_PACKED, ID_SORT_CRC, ID_SORT_ATTRIBUTES, ID_SORT_PATH, ID_TOOLS_SETTINGS,
};

Settings::View& ViewSettings()
{
    return GetSettingManager()->GetView();
}

// The main frames of the calling thread, for those who know a frame by its window only.
thread_local std::vector<CMainFrame*> t_frames;

} // namespace

CMainFrame::CMainFrame(GUIBuilder& owner, ICommandDispatcher& commands, IMainWindowProvider& mainWindow)
    : owner_(owner), commands_(commands), mainWindow_(mainWindow), waitCursor_(::LoadCursorW(nullptr, IDC_WAIT))
{
    t_frames.push_back(this);
}

CMainFrame::~CMainFrame()
{
    t_frames.erase(std::remove(t_frames.begin(), t_frames.end(), this), t_frames.end());
    if (loop_) loop_->RemoveMessageFilter(this);
    viewMenu_.reset();
}

bool PostFilesDropped(HWND frame, IDropReactor& reactor, const std::vector<std::wstring>& paths)
{
    for (CMainFrame* candidate : t_frames) {
        if (candidate->m_hWnd == frame && ::IsWindow(frame)) {
            candidate->QueueFilesDropped(reactor, paths);
            return true;
        }
    }
    return false;
}

// --- Creation, layout and the bars ----------------------------------------------------------

LRESULT CMainFrame::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    MarkAsMainWindow(m_hWnd);
    owner_.BuildUI(*this);
    loop_ = fw::GetModule().GetMessageLoop();
    if (loop_) loop_->AddMessageFilter(this);

    Settings::View& view = ViewSettings();
    fw::CReBarCtrl rebar(m_hWndToolBar);
    if (rebar.IsWindow()) {
        int band = rebar.IdToIndex(kToolbarBandId);
        const bool show = view.toolbarView.Get() != Settings::View::Hidden;
        // Each showing lays the bar out again, also when nothing changes.
        if (band >= 0 && rebar.IsBandShown(band) != show) rebar.ShowBand(band, show);
    }
    if (m_hWndStatusBar)
        ::ShowWindow(m_hWndStatusBar, view.isStatusBarShown.Get() ? SW_SHOWNOACTIVATE : SW_HIDE);
    UpdateLayout();
    RECT client{};
    GetClientRect(&client);
    laidOutSize_ = SIZE{client.right, client.bottom};
    BuildViewMenu();
    return 0;
}

void CMainFrame::BuildViewMenu()
{
    viewMenu_.reset();
    viewMenu_.reset(new CommandMenu(m_hWnd, IDR_VIEW_MENU));
    Settings::View& view = ViewSettings();
    for (UINT id : kViewMenuItems) {
        const CommandRow* row = FindMainMenuRow(id);
        if (!row) continue;
        // No item of this menu has an enabling condition.
        viewMenu_->AddItem(id, commands_.GetCommand(row->command), MakeCheckTest(*row, view), StateTest());
    }
}

void CMainFrame::ShowToolbarBand(bool show)
{
    fw::CReBarCtrl rebar(m_hWndToolBar);
    if (rebar.IsWindow()) {
        int band = rebar.IdToIndex(kToolbarBandId);
        if (band >= 0) rebar.ShowBand(band, show);
    }
    UpdateLayout();
}

void CMainFrame::SetToolbarBandSize(int cxMinChild, int cxIdeal, int cyMinChild)
{
    fw::CReBarCtrl rebar(m_hWndToolBar);
    if (rebar.IsWindow()) {
        int band = rebar.IdToIndex(kToolbarBandId);
        if (band >= 0) {
            REBARBANDINFOW info{};
            info.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE;
            info.cxMinChild = static_cast<UINT>(cxMinChild);
            info.cyMinChild = static_cast<UINT>(cyMinChild);
            info.cxIdeal = static_cast<UINT>(cxIdeal);
            rebar.SetBandInfo(band, &info);
        }
    }
    UpdateLayout();
}

void CMainFrame::UpdateStatusBarVisibility()
{
    if (m_hWndStatusBar)
        ::ShowWindow(m_hWndStatusBar, ViewSettings().isStatusBarShown.Get() ? SW_SHOWNOACTIVATE : SW_HIDE);
    UpdateLayout();
}

LRESULT CMainFrame::OnSize(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    bool hasRebar = m_hWndToolBar && ::IsWindow(m_hWndToolBar);
    RECT before{};
    if (hasRebar) ::GetClientRect(m_hWndToolBar, &before);
    if (wParam == SIZE_MINIMIZED) {
        // What changes while minimised is laid out when the window comes back.
        laidOutSize_ = SIZE{-1, -1};
    } else {
        const SIZE size{LOWORD(lParam), HIWORD(lParam)};
        if (size.cx != laidOutSize_.cx || size.cy != laidOutSize_.cy) UpdateLayout();
        laidOutSize_ = size;
    }
    if (hasRebar) {
        RECT after{};
        ::GetClientRect(m_hWndToolBar, &after);
        if (after.right > before.right) {
            // The bands' right ends move: repaint the strip the rebar does not repaint itself.
            RECT strip{before.right - 1, before.top, after.right, after.bottom};
            ::InvalidateRect(m_hWndToolBar, &strip, TRUE);
            ::UpdateWindow(m_hWndToolBar);
        }
    }
    return 0;
}

LRESULT CMainFrame::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize.x = kMainFrameMinWidth;
    info->ptMinTrackSize.y = kMainFrameMinHeight;
    return 0;
}

// --- Closing --------------------------------------------------------------------------------

LRESULT CMainFrame::OnClose(UINT, WPARAM, LPARAM, BOOL& handled)
{
    // A window that was never shown (a run of the command line) has no place of the user's.
    const bool shown = IsWindowVisible();
    owner_.DestroyUI();
    WINDOWPLACEMENT placement{};
    if (shown && GetWindowPlacement(&placement)) {
        Settings::View& view = ViewSettings();
        view.leftPos.Set(placement.rcNormalPosition.left);
        view.topPos.Set(placement.rcNormalPosition.top);
        view.rightPos.Set(placement.rcNormalPosition.right);
        view.bottomPos.Set(placement.rcNormalPosition.bottom);
        view.uShowCmd.Set(placement.showCmd == 0 ? SW_SHOWNORMAL : static_cast<long>(placement.showCmd));
        view.uFlags.Set(static_cast<long>(placement.flags));
    }
    handled = FALSE;   // the default processing destroys the window
    return 0;
}

LRESULT CMainFrame::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    ClearMainWindowMark(m_hWnd);
    handled = FALSE;
    return 0;
}

// --- Cursor, focus, settings and the context menu -------------------------------------------

void CMainFrame::EnableFrame(bool enable, bool waitCursor)
{
    waiting_ = !enable && waitCursor;
    EnableWindow(enable);
    if (waiting_) {
        savedCursor_ = ::SetCursor(waitCursor_);
    } else if (savedCursor_) {
        ::SetCursor(savedCursor_);
        savedCursor_ = nullptr;
    }
}

LRESULT CMainFrame::OnSetCursor(UINT, WPARAM, LPARAM, BOOL& handled)
{
    if (waiting_) {
        ::SetCursor(waitCursor_);
        return TRUE;
    }
    if (savedCursor_) {
        ::SetCursor(savedCursor_);
        savedCursor_ = nullptr;
        return TRUE;
    }
    handled = FALSE;
    return 0;
}

LRESULT CMainFrame::OnSetFocus(UINT, WPARAM, LPARAM, BOOL& handled)
{
    PostMessage(WM_APP_CHECKTEMPS);
    handled = FALSE;   // the frame window gives the focus to its client
    return 0;
}

LRESULT CMainFrame::OnCheckTemps(UINT, WPARAM, LPARAM, BOOL&)
{
    TempsManager::Instance()->CheckModifiedFiles();
    return 0;
}

LRESULT CMainFrame::OnSettingChange(UINT, WPARAM wParam, LPARAM lParam, BOOL&)
{
    const auto* section = reinterpret_cast<const wchar_t*>(lParam);
    if (wParam == 0 && section && std::wcsncmp(section, L"intl", 4) == 0)
        commands_.GetCommand(ECommand::RefreshView)();
    return 0;
}

LRESULT CMainFrame::OnContextMenu(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    RECT rebar{};
    if (viewMenu_ && m_hWndToolBar && ::GetWindowRect(m_hWndToolBar, &rebar) && ::PtInRect(&rebar, point))
        viewMenu_->TrackPopup(TPM_RIGHTBUTTON | TPM_VERTICAL, point.x, point.y);
    return 0;
}

// --- Accelerators ---------------------------------------------------------------------------

bool CMainFrame::IsTextInputFocused()
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    DWORD thread = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
    if (!::GetGUIThreadInfo(thread, &info) || !info.hwndFocus) return false;
    wchar_t name[260] = L"";
    ::GetClassNameW(info.hwndFocus, name, 260);
    for (const wchar_t* textClass : {L"EDIT", L"RichEdit20A", L"RichEdit20W", L"Internet Explorer_Server"}) {
        if (::lstrcmpiW(name, textClass) == 0) return true;
    }
    return false;
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    if (!m_hAccel || !msg) return FALSE;
    // Only keys meant for this window and its children: another top-level window of the
    // thread (a modeless dialog or viewer) keeps its own keys.
    if (!msg->hwnd || ::GetAncestor(msg->hwnd, GA_ROOT) != m_hWnd) return FALSE;
    if (IsTextInputFocused()) return FALSE;
    return ::TranslateAcceleratorW(m_hWnd, m_hAccel, msg);
}

LRESULT CMainFrame::OnAcceleratorCommand(WORD, WORD id, HWND control, BOOL& handled)
{
    // Accelerators come without a control; a control's notification with code 1 is not one.
    if (control) {
        handled = FALSE;
        return 0;
    }
    fw::CReBarCtrl rebar(m_hWndToolBar);
    if (!rebar.IsWindow()) return 0;
    int band = rebar.IdToIndex(kMenuBarBandId);
    REBARBANDINFOW info{};
    info.fMask = RBBIM_CHILD;
    if (band < 0 || !rebar.GetBandInfo(band, &info) || !info.hwndChild) return 0;
    ::SendMessageW(info.hwndChild, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return 0;
}

// --- Dropped files and the shell extension's hand-over --------------------------------------

void CMainFrame::QueueFilesDropped(IDropReactor& reactor, const std::vector<std::wstring>& paths)
{
    droppedFiles_.push_back(DroppedFiles{&reactor, paths});
    PostMessage(WM_APP_FILESDROPPED);
}

LRESULT CMainFrame::OnFilesDropped(UINT, WPARAM, LPARAM, BOOL&)
{
    // The message carries nothing: it only says that the queue has an entry for it.
    if (droppedFiles_.empty()) return 0;
    DroppedFiles dropped = std::move(droppedFiles_.front());
    droppedFiles_.pop_front();
    ::SetActiveWindow(m_hWnd);
    ::SetFocus(m_hWnd);
    dropped.reactor->OnFilesDropped(dropped.paths);
    return 0;
}

LRESULT CMainFrame::OnRenderFormat(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // Only the file list that the view offered is rendered; files still waiting for it when the
    // program ends are withdrawn when it closes, not rendered (WM_RENDERALLFORMATS).
    if (wParam != CF_HDROP) return 0;
    if (IClipboardHandler* handler = mainWindow_.GetClipboardHandler()) handler->RenderClipboardFiles();
    return 0;
}

LRESULT CMainFrame::OnCopyDataMessage(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
}

namespace {

// The text at the data, up to its first NUL but never past the data's size.
std::wstring CopiedText(const COPYDATASTRUCT& data)
{
    const auto* text = static_cast<const wchar_t*>(data.lpData);
    size_t limit = data.cbData / sizeof(wchar_t);
    size_t length = 0;
    while (length < limit && text[length]) ++length;
    return std::wstring(text, length);
}

} // namespace

LRESULT CMainFrame::OnCopyData(const COPYDATASTRUCT* data)
{
    if (!data || !data->lpData) return 0;
    if (data->dwData == WM_APP_CANADDFILES) {
        IAddingFilesHandler* handler = mainWindow_.GetAddingFilesHandler();
        if (!handler) return 0;
        std::wstring open = handler->GetArchivePath();
        // Paths compared element by element: either separator, letter case counts.
        if (open.empty() || boost::filesystem::path(open) != boost::filesystem::path(CopiedText(*data))) return 0;
        return handler->CanAddFiles() ? 1 : 0;
    }
    if (data->dwData == WM_APP_FILELIST) {
        // Only a whole list is acted on: its last path is the target archive, which a list
        // that breaks off would take from the files to add.
        ShellFileList list = ParseShellList(CopiedText(*data));
        if (!list.IsUsable() || list.paths.empty()) return 0;
        // The sender is released now; the list is acted on from the frame's own queue.
        fileLists_.push_back(std::move(list.paths));
        PostMessage(WM_APP_FILELISTQUEUED);
        return 1;
    }
    return 0;
}

LRESULT CMainFrame::OnFileListQueued(UINT, WPARAM, LPARAM, BOOL&)
{
    // One dialog at a time: a second add-dropped dialog would run inside the first one's modal
    // loop (or another dialog's), which could not end before it. A list whose turn has not come
    // stays queued: the window's enabling serves it (OnEnable).
    if (fileLists_.empty() || servingFileList_ || !IsWindowEnabled()) return 0;
    // The next list gets its turn when this one is done, also when it failed.
    struct Turn {
        CMainFrame& frame;
        explicit Turn(CMainFrame& f) : frame(f) { frame.servingFileList_ = true; }
        ~Turn()
        {
            frame.servingFileList_ = false;
            if (!frame.fileLists_.empty()) frame.PostMessage(WM_APP_FILELISTQUEUED);
        }
    } turn(*this);
    // Served here, one after the other, rather than from a message posted for the next: an
    // operation the last list started takes the window from the queue too, and which of the two
    // came first would depend on how soon its worker got going.
    while (!fileLists_.empty() && IsWindowEnabled()) {
        std::vector<std::wstring> paths = std::move(fileLists_.front());
        fileLists_.pop_front();
        OnFileList(paths);
    }
    return 0;
}

LRESULT CMainFrame::OnEnable(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam && !fileLists_.empty()) PostMessage(WM_APP_FILELISTQUEUED);
    handled = FALSE;
    return 0;
}

void CMainFrame::OnFileList(const std::vector<std::wstring>& paths)
{
    if (paths.empty()) return;
    std::wstring target = paths.back();
    std::vector<std::wstring> toAdd(paths.begin(), paths.end() - 1);
    RunParamCommand(commands_, ECommand::DropFiles, DropArchiveParam(target, toAdd, true, false, CommandCompletion()));
}
