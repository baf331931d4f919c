/*
 * A modal dialog that shows one file as text. At init it starts indexing the ActiveFile, creates
 * an edit pane and a vertical scroll bar by hand, and passes the pane's size and the font's cell
 * size to a ViewerPager. The dialog serves as the pager's IViewerSurface, so the pager drives both
 * controls. Scrolling, wheel and size messages go to the pager, and two timers drive it while
 * indexing runs: the index timer grows the scroll bar, and the page timer refills the first page.
 * A timer id of 0 marks a timer as gone, and a still-running index timer on the way out means a
 * stop is requested from the file.
 */
#include "InternalViewerDlg.h"

#include "ActiveFile.h"
#include "EditImpl.h"
#include "ExtensionKey.h"
#include "foundation/ResourceStrings.h"
#include "foundation/TimerManager.h"
#include "framework/DialogImpl.h"
#include "Handles.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "ViewerPager.h"

#include <algorithm>

namespace {

// The smallest pane the window can be made: so many columns and rows of text.
const int kMinimumColumns = 16;
const int kMinimumRows = 4;
// The index timer grows the scroll bar with the index; the page timer shows the first page
// once it has been indexed.
const unsigned kIndexTimerMs = 100;
const unsigned kPageTimerMs = 100;

} // namespace

// Copies the whole map, sets one key and writes it back, so a second call for the same extension
// overwrites the first. Names without an extension share the empty key.
void RecordExtensionKind(const std::wstring& path, bool hasNul)
{
    Settings::Viewer& viewer = GetSettingManager()->GetViewer();
    std::map<std::wstring, int> kinds = viewer.extStatic.Get();
    kinds[ExtensionKey(path)] = hasNul ? 1 : 0;
    viewer.extStatic.Set(kinds);   // saves the settings file
}

class InternalViewerDlgImpl : public fw::CDialogImpl<InternalViewerDlgImpl>,
                              public ITimerHandler,
                              private viewer::IViewerSurface {
public:
    enum { IDD = IDD_VIEWER };
    // Asks for the first page as soon as the window stands, before the page timer's first tick.
    static const UINT kFirstPage = WM_APP + 1;

    // Members are built in declaration order, so file_ exists before pager_ takes a reference to
    // it. The white brush is the one OnCtlColorStatic returns.
    InternalViewerDlgImpl(const std::wstring& path, const std::wstring& name)
        : path_(path), name_(name), file_(path), pager_(file_, *this),
          scrollBarWidth_(::GetSystemMetrics(SM_CXVSCROLL)), background_(::CreateSolidBrush(RGB(255, 255, 255)))
    {
    }

    // Repeats OnDestroy's steps. Both are harmless when they already ran, because KillTimer leaves
    // the ids at 0.
    ~InternalViewerDlgImpl() override
    {
        if (indexTimer_ != 0) file_.RequestStop();
        KillTimers();
    }

    void OnTimer(unsigned id) override
    {
        if (id == pageTimer_) OnPageTimer();
        else if (id == indexTimer_) OnIndexTimer();
    }

    FW_BEGIN_MSG_MAP(InternalViewerDlgImpl)
        FW_MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
        FW_COMMAND_ID_HANDLER(IDCANCEL, OnCancel)
        FW_MESSAGE_HANDLER(WM_VSCROLL, OnVScroll)
        FW_MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
        FW_MESSAGE_HANDLER(WM_SIZE, OnSize)
        FW_MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnCtlColorStatic)
        FW_MESSAGE_HANDLER(WM_GETMINMAXINFO, OnGetMinMaxInfo)
        FW_MESSAGE_HANDLER(kFirstPage, OnFirstPage)
        FW_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    FW_END_MSG_MAP()

private:
    // IViewerSurface
    void ShowPage(const std::wstring& text) override { ::SetWindowTextW(pane_.m_hWnd, text.c_str()); }
    viewer::ScrollBarState GetScrollBar() override
    {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_ALL;
        ::GetScrollInfo(scrollBar_, SB_CTL, &info);
        viewer::ScrollBarState state;
        state.min = info.nMin;
        state.max = info.nMax;
        state.page = info.nPage;
        state.pos = info.nPos;
        return state;
    }
    void SetScrollBar(const viewer::ScrollBarState& state) override
    {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = state.min;
        info.nMax = state.max;
        info.nPage = state.page;
        info.nPos = state.pos;
        ::SetScrollInfo(scrollBar_, SB_CTL, &info, TRUE);
        ::SetScrollRange(scrollBar_, SB_CTL, state.min, state.max, TRUE);
    }
    void SetScrollPos(int pos) override { ::SetScrollPos(scrollBar_, SB_CTL, pos, TRUE); }
    // EnableWindow is called only when the enabled state actually changes.
    void EnableScrollBar(bool enable) override
    {
        if ((::IsWindowEnabled(scrollBar_) != FALSE) != enable) ::EnableWindow(scrollBar_, enable ? TRUE : FALSE);
    }

    // Indexing starts before the controls exist. MeasureCell must come before SetLayout, because
    // the layout divides the pane by the cell size. The posted kFirstPage shows the first page as
    // soon as the message loop runs, instead of after the page timer's first 100 ms.
    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        CenterWindow(::GetParent(m_hWnd));
        file_.StartIndexing();
        SetWindowText(LoadResourceString(IDS_VIEWER_TITLE_PREFIX) + name_);
        icon_.Reset(static_cast<HICON>(::LoadImageW(GetResourceModule(), MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, 0,
                                                    0, LR_DEFAULTSIZE)));
        if (icon_.Valid()) SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.Get()));

        RECT client{};
        GetClientRect(&client);
        scrollBar_ = ::CreateWindowExW(0, L"SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT,
                                       client.right - scrollBarWidth_, 0, scrollBarWidth_, client.bottom, m_hWnd,
                                       nullptr, ::GetModuleHandleW(nullptr), nullptr);
        // The width clamps at 0 when the client area is narrower than the scroll bar.
        RECT paneRect{0, 0, std::max<LONG>(client.right - scrollBarWidth_, 0), client.bottom};
        pane_.Create(m_hWnd, &paneRect, nullptr, WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY);
        pane_.SetFont(font_, true);
        pane_.SendMessage(EM_SETMODIFY, FALSE);

        MeasureCell();
        RECT paneClient{};
        pane_.GetClientRect(&paneClient);
        // The pane's own client size is used, because that is the area the layout divides into
        // cells.
        pager_.SetLayout(paneClient.right, paneClient.bottom, charWidth_, charHeight_);
        pager_.InitScrollBar();

        ITimerManager* timers = GetTimerManager();
        indexTimer_ = timers->SetTimer(this, kIndexTimerMs);
        pageTimer_ = timers->SetTimer(this, kPageTimerMs);
        ::PostMessageW(m_hWnd, kFirstPage, 0, 0);
        return TRUE;
    }

    // The size DT_CALCRECT gives for a single space serves as the cell of the fixed-pitch font.
    // Both sides are at least 1, so SetLayout never divides by zero.
    void MeasureCell()
    {
        HDC dc = ::GetDC(pane_.m_hWnd);
        HGDIOBJ previous = ::SelectObject(dc, font_);
        RECT cell{};
        ::DrawTextW(dc, L" ", 1, &cell, DT_CALCRECT);
        ::SelectObject(dc, previous);
        ::ReleaseDC(pane_.m_hWnd, dc);
        charWidth_ = std::max<int>(cell.right - cell.left, 1);
        charHeight_ = std::max<int>(cell.bottom - cell.top, 1);
    }

    LRESULT OnCancel(WORD, WORD, HWND, BOOL&)
    {
        EndDialog(IDCANCEL);
        return 0;
    }

    // Scroll messages are ignored until the pane exists.
    LRESULT OnVScroll(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        if (pane_.m_hWnd) pager_.OnVScroll(LOWORD(wParam), HIWORD(wParam));
        return 0;
    }

    // Any nonzero distance scrolls exactly one row: 120 and 360 both become a single SB_LINEUP or
    // SB_LINEDOWN. A distance of 0, or a missing pane, is left to default handling.
    LRESULT OnMouseWheel(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        const short delta = static_cast<short>(HIWORD(wParam));
        if (delta == 0 || !pane_.m_hWnd) {
            handled = FALSE;
            return 0;
        }
        SendMessage(WM_VSCROLL, MAKEWPARAM(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0), 0);
        return 0;
    }

    // WM_SIZE can arrive before OnInitDialog has created the pane. Once the pane exists, the
    // scroll bar is pinned to the right edge and the pane fills the rest.
    LRESULT OnSize(UINT, WPARAM, LPARAM, BOOL&)
    {
        if (!pane_.m_hWnd) return 0;
        RECT client{};
        GetClientRect(&client);
        const int paneWidth = std::max<int>(client.right - scrollBarWidth_, 0);
        ::SetWindowPos(scrollBar_, nullptr, paneWidth, 0, scrollBarWidth_, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowPos(pane_.m_hWnd, nullptr, 0, 0, paneWidth, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
        RECT paneClient{};
        pane_.GetClientRect(&paneClient);
        pager_.OnResize(paneClient.right, paneClient.bottom);
        return 0;
    }

    // The read-only edit pane asks its colours through WM_CTLCOLORSTATIC. The returned brush is
    // owned by the dialog and lives as long as it.
    LRESULT OnCtlColorStatic(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(background_.Get());
    }

    // The window never gets too small for a few rows and columns of text.
    LRESULT OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        // With 8 by 12 cells and a 17-pixel scroll bar, the minimum client area is (16+2)*8+17 =
        // 161 by (4+1)*12 = 60 pixels; AdjustWindowRectEx then adds the frame.
        RECT minimum{0, 0, (kMinimumColumns + 2) * charWidth_ + scrollBarWidth_, (kMinimumRows + 1) * charHeight_};
        ::AdjustWindowRectEx(&minimum, static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)));
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // This only raises the minimum the system proposed and never lowers it.
        info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, minimum.right - minimum.left);
        info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, minimum.bottom - minimum.top);
        return 0;
    }

    // If the page timer has already finished, the first page is already complete, so nothing is
    // read again.
    LRESULT OnFirstPage(UINT, WPARAM, LPARAM, BOOL&)
    {
        if (pageTimer_ != 0) OnPageTimer();
        return 0;
    }

    // Setting handled to FALSE lets default processing see WM_DESTROY as well.
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (indexTimer_ != 0) file_.RequestStop();
        KillTimers();
        handled = FALSE;
        return 0;
    }

    // Every tick stores the NUL flag and saves the settings, so the stored kind follows the last
    // page read.
    void OnPageTimer()
    {
        const bool done = pager_.PageTick();
        RecordExtensionKind(path_, pager_.LastPageHadNul());
        if (done) KillTimer(pageTimer_);
    }

    void OnIndexTimer()
    {
        if (pager_.IndexTick()) KillTimer(indexTimer_);
    }

    // Zeroing the id is what tells OnTimer, OnFirstPage and the stop check that the timer is gone.
    void KillTimer(unsigned& id)
    {
        if (id != 0) GetTimerManager()->KillTimer(id);
        id = 0;
    }

    void KillTimers()
    {
        KillTimer(indexTimer_);
        KillTimer(pageTimer_);
    }

    std::wstring path_;
    std::wstring name_;
    // This member must stay declared before pager_, which holds a reference to it.
    viewer::ActiveFile<char> file_;
    viewer::ViewerPager pager_;
    viewer::EditImpl pane_;
    HWND scrollBar_ = nullptr;
    // This is a stock object and is never deleted.
    HFONT font_ = static_cast<HFONT>(::GetStockObject(OEM_FIXED_FONT));
    // These defaults serve messages such as WM_GETMINMAXINFO that can arrive before MeasureCell
    // runs.
    int charWidth_ = 8;
    int charHeight_ = 12;
    int scrollBarWidth_;
    unsigned indexTimer_ = 0;
    unsigned pageTimer_ = 0;
    handles::Icon icon_;
    handles::Brush background_;
};

InternalViewerDlg::InternalViewerDlg(const std::wstring& path, const std::wstring& name)
    : impl_(new InternalViewerDlgImpl(path, name))
{
}

InternalViewerDlg::~InternalViewerDlg() = default;

INT_PTR InternalViewerDlg::DoModal(HWND owner) { return impl_->DoModal(owner); }
