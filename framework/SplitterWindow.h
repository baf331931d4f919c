// A window split vertically into a left and a right pane by a bar that the user drags. The
// panes are other windows, made children of the splitter. The bar keeps its proportion when
// the splitter is resized; either pane may be shown alone. Notifications of the panes go on to
// the splitter's parent unchanged, and the focus given to the splitter goes to a pane.
//
// The derived class names its window class (FW_DECLARE_WND_CLASS_EX) and chains its message
// map to this one.
#pragma once

#include "Reflection.h"
#include "SplitterGeometry.h"
#include "WindowImpl.h"


namespace fw {

// T is the derived window class. panes_ holds the two pane windows and geometry_ places them,
// while singlePane_, when set, lets one pane fill the whole client area instead.
template <class T>
class CSplitterWindowImpl : public CWindowImpl<T, CWindow, ControlWinTraits> {
public:
    // A pane index also indexes panes_; kPaneNone means both panes, or no pane.
    enum { kPaneNone = -1, kPaneLeft = 0, kPaneRight = 1 };

    FW_BEGIN_MSG_MAP(CSplitterWindowImpl)
        FW_MESSAGE_HANDLER(WM_CREATE, OnCreate)
        FW_MESSAGE_HANDLER(WM_SIZE, OnSize)
        FW_MESSAGE_HANDLER(WM_PAINT, OnPaint)
        FW_MESSAGE_HANDLER(WM_PRINTCLIENT, OnPaint)
        FW_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        FW_MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
        FW_MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
        FW_MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
        FW_MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
        FW_MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureChanged)
        FW_MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
        FW_MESSAGE_HANDLER(WM_MOUSEACTIVATE, OnMouseActivate)
        FW_FORWARD_NOTIFICATIONS()
    FW_END_MSG_MAP()

    // Both panes become children of the splitter.
    void SetSplitterPanes(HWND left, HWND right, bool update = true)
    {
        panes_[kPaneLeft] = left;
        panes_[kPaneRight] = right;
        // A window already parented here is not reparented again; a null pane leaves its area
        // drawn as empty.
        for (HWND pane : panes_)
            if (pane && ::GetParent(pane) != this->m_hWnd) ::SetParent(pane, this->m_hWnd);
        // Passing false lets a caller set the panes and the position first, then lay them out
        // once.
        if (update) UpdateSplitterLayout();
    }
    HWND GetSplitterPane(int pane) const { return IsPane(pane) ? panes_[pane] : nullptr; }

    // -1 puts the bar in the middle. True when the bar moved.
    bool SetSplitterPos(int position = -1, bool update = true)
    {
        // Without update, only the geometry changes; the windows stay where they are until
        // UpdateSplitterLayout runs.
        bool changed = geometry_.SetPosition(position);
        if (changed && update) UpdateSplitterLayout();
        return changed;
    }
    int GetSplitterPos() const { return geometry_.Position(); }
    void SetMinPaneWidth(int width) { geometry_.SetMinPaneWidth(width); }
    const SplitterGeometry& Geometry() const { return geometry_; }

    // kPaneNone shows both panes again.
    void SetSinglePaneMode(int pane)
    {
        // An invalid index or the mode already in force changes nothing.
        if (pane != kPaneNone && !IsPane(pane)) return;
        if (pane == singlePane_) return;
        singlePane_ = pane;
        if (pane == kPaneNone) {
            // Leaving single-pane mode shows the panes that were hidden; a pane whose own style is
            // already visible is left alone.
            for (HWND window : panes_)
                if (window && !HasVisibleStyle(window)) ::ShowWindow(window, SW_SHOW);
        } else {
            HWND shown = panes_[pane];
            HWND other = panes_[1 - pane];
            if (shown && !HasVisibleStyle(shown)) ::ShowWindow(shown, SW_SHOW);
            // The other pane is hidden, and the shown one becomes the pane that OnSetFocus gives
            // the focus to.
            if (other) ::ShowWindow(other, SW_HIDE);
            defaultActivePane_ = pane;
        }
        UpdateSplitterLayout();
        // The repaint covers the bar area that disappears or returns.
        this->Invalidate(false);
    }
    int GetSinglePaneMode() const { return singlePane_; }

    // Gives the focus to a pane; refused for the pane that single-pane mode hides.
    bool SetActivePane(int pane)
    {
        if (!IsPane(pane)) return false;
        // A pane hidden by single-pane mode cannot take the focus.
        if (singlePane_ != kPaneNone && singlePane_ != pane) return false;
        if (panes_[pane]) ::SetFocus(panes_[pane]);
        defaultActivePane_ = pane;
        return true;
    }
    // The pane whose window has the focus or holds the focus window; kPaneNone otherwise.
    int GetActivePane() const
    {
        HWND focus = ::GetFocus();
        if (!focus) return kPaneNone;
        // IsChild also matches a focus window nested inside a pane, such as a control on a dialog
        // pane.
        for (int pane = kPaneLeft; pane <= kPaneRight; ++pane)
            if (panes_[pane] && (panes_[pane] == focus || ::IsChild(panes_[pane], focus))) return pane;
        return kPaneNone;
    }
    int GetDefaultActivePane() const { return defaultActivePane_; }

    void UpdateSplitterLayout()
    {
        // Before the window exists there is no client area, so layout waits for WM_SIZE.
        if (!this->m_hWnd) return;
        RECT client{};
        this->GetClientRect(&client);
        if (singlePane_ != kPaneNone) {
            HWND shown = panes_[singlePane_];
            // Without a window for the shown pane, invalidating lets DrawSplitter paint the area
            // as an empty pane.
            if (shown)
                ::SetWindowPos(shown, nullptr, client.left, client.top, client.right - client.left,
                               client.bottom - client.top, SWP_NOZORDER | SWP_NOACTIVATE);
            else
                this->Invalidate(false);
            return;
        }
        // Until a position exists, layout waits for the first paint, which puts the bar in the
        // middle.
        if (!geometry_.IsPositionSet()) return;
        const RECT rects[2] = {geometry_.LeftPane(client), geometry_.RightPane(client)};
        for (int pane = kPaneLeft; pane <= kPaneRight; ++pane) {
            const RECT& r = rects[pane];
            if (panes_[pane])
                ::SetWindowPos(panes_[pane], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                               SWP_NOZORDER | SWP_NOACTIVATE);
            else
                ::InvalidateRect(this->m_hWnd, &r, FALSE);
        }
        // The splitter paints the bar itself, so the bar is invalidated after any move.
        RECT bar = geometry_.Bar(client);
        ::InvalidateRect(this->m_hWnd, &bar, FALSE);
    }

protected:
    LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        // Reads the bar width, the minimum pane width and the drag style before any sizing;
        // handled FALSE lets default creation continue.
        ReadSystemSettings();
        handled = FALSE;
        return 0;
    }

    LRESULT OnSize(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        // A minimized window has an empty client area, so the layout is left as it was.
        if (wParam == SIZE_MINIMIZED) return 0;
        RECT client{};
        this->GetClientRect(&client);
        // Resize keeps the proportion, and the layout also runs in single-pane mode, where the
        // shown pane is stretched to the new size.
        geometry_.Resize(client.right - client.left);
        UpdateSplitterLayout();
        return 0;
    }

    // Returning 1 reports the background as erased: every part of the client area is either
    // covered by a pane window or painted by DrawSplitter.
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }

    LRESULT OnPaint(UINT msg, WPARAM wParam, LPARAM, BOOL&)
    {
        // By the first paint the size is known, so a two-pane splitter without a position gets the
        // middle.
        if (singlePane_ == kPaneNone && !geometry_.IsPositionSet()) {
            geometry_.SetPosition(-1);
            UpdateSplitterLayout();
        }
        PAINTSTRUCT ps{};
        // WM_PRINTCLIENT supplies its DC in wParam; BeginPaint and EndPaint are used only for
        // WM_PAINT.
        HDC dc = msg == WM_PRINTCLIENT ? reinterpret_cast<HDC>(wParam) : ::BeginPaint(this->m_hWnd, &ps);
        DrawSplitter(dc);
        if (msg != WM_PRINTCLIENT) ::EndPaint(this->m_hWnd, &ps);
        return 0;
    }

    LRESULT OnSetCursor(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        // Only the splitter's own client area is checked; over a pane, or over the frame, the
        // default cursor handling runs.
        if (reinterpret_cast<HWND>(wParam) == this->m_hWnd && LOWORD(lParam) == HTCLIENT) {
            POINT point{};
            ::GetCursorPos(&point);
            ::ScreenToClient(this->m_hWnd, &point);
            if (IsOverBar(point)) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
                // Returning TRUE keeps the default processing from resetting the cursor.
                return TRUE;
            }
        }
        handled = FALSE;
        return 0;
    }

    LRESULT OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& handled)
    {
        POINT point{fw::PointX(lParam), fw::PointY(lParam)};
        if (!IsOverBar(point)) {
            handled = FALSE;
            return 0;
        }
        ::SetCapture(this->m_hWnd);
        dragging_ = true;
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
        RECT client{};
        this->GetClientRect(&client);
        // The offset is where the bar was grabbed. Example: with the bar's left edge at 100 and a
        // click at 102, the offset is 2, so the mouse at 150 puts the bar at 148.
        dragOffset_ = point.x - geometry_.Bar(client).left;
        // In outline mode only a ghost bar follows the mouse; the panes move when the drag ends.
        if (!fullDrag_) DrawGhostBar();
        return 0;
    }

    LRESULT OnMouseMove(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        // Dragging continues only while this window holds the capture and the left button is still
        // down.
        if (!dragging_ || ::GetCapture() != this->m_hWnd || !(wParam & MK_LBUTTON)) {
            handled = FALSE;
            return 0;
        }
        int position = fw::PointX(lParam) - dragOffset_;
        if (position == -1) position = -2;   // -1 would mean the middle
        if (fullDrag_) {
            // UpdateWindow paints at once, so the panes and the bar keep up with the mouse.
            if (SetSplitterPos(position, true)) this->UpdateWindow();
        } else {
            // The ghost is erased at the old position, the geometry alone is moved, and the ghost
            // is drawn again at the new position; the pane windows do not move yet.
            DrawGhostBar();
            geometry_.SetPosition(position);
            DrawGhostBar();
        }
        return 0;
    }

    LRESULT OnLButtonUp(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        // Releasing capture sends WM_CAPTURECHANGED, and that handler ends the drag.
        if (dragging_ && ::GetCapture() == this->m_hWnd) ::ReleaseCapture();
        handled = FALSE;
        return 0;
    }

    LRESULT OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        // Any loss of capture, including to another window, ends the drag. In outline mode the
        // ghost is erased and the stored position is applied only now.
        if (dragging_) {
            dragging_ = false;
            if (!fullDrag_) {
                DrawGhostBar();
                UpdateSplitterLayout();
                this->UpdateWindow();
            }
        }
        handled = FALSE;
        return 0;
    }

    LRESULT OnSetFocus(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        // In single-pane mode the shown pane gets the focus; otherwise the last active pane does.
        int pane = singlePane_ != kPaneNone ? singlePane_ : defaultActivePane_;
        if (IsPane(pane) && panes_[pane]) {
            ::SetFocus(panes_[pane]);
            return 0;
        }
        // Without such a pane, the focus stays on the splitter through default processing.
        handled = FALSE;
        return 0;
    }

    LRESULT OnMouseActivate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
    {
        // The default activation result is returned unchanged; clicking into a pane only records
        // that pane as the default active pane.
        LRESULT result = this->DefWindowProc(msg, wParam, lParam);
        POINT point{};
        ::GetCursorPos(&point);
        for (int pane = kPaneLeft; pane <= kPaneRight; ++pane) {
            RECT r{};
            // GetWindowRect and GetCursorPos both use screen coordinates, so the two can be
            // compared directly.
            if (panes_[pane] && HasVisibleStyle(panes_[pane]) && ::GetWindowRect(panes_[pane], &r) &&
                ::PtInRect(&r, point)) {
                defaultActivePane_ = pane;
                break;
            }
        }
        return result;
    }

private:
    static bool IsPane(int pane) { return pane == kPaneLeft || pane == kPaneRight; }
    // Visible itself, whether or not its parents are shown yet.
    static bool HasVisibleStyle(HWND window) { return (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

    void ReadSystemSettings()
    {
        // The bar is as wide as a sizing frame, and each pane keeps at least two edge widths.
        geometry_.SetBarWidth(::GetSystemMetrics(SM_CXSIZEFRAME));
        geometry_.SetMinPaneWidth(2 * ::GetSystemMetrics(SM_CXEDGE));
        BOOL full = FALSE;
        ::SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
        // If the query fails, full stays FALSE and dragging uses the ghost outline.
        fullDrag_ = full != FALSE;
    }

    bool IsOverBar(POINT point) const
    {
        // There is no bar in single-pane mode or before a position is set.
        if (singlePane_ != kPaneNone || !geometry_.IsPositionSet()) return false;
        RECT client{};
        this->GetClientRect(&client);
        RECT bar = geometry_.Bar(client);
        return ::PtInRect(&bar, point) != FALSE;
    }

    void DrawSplitter(HDC dc)
    {
        RECT client{};
        this->GetClientRect(&client);
        if (singlePane_ != kPaneNone) {
            // In single-pane mode the splitter paints only when the shown pane has no window.
            if (!panes_[singlePane_]) DrawEmptyPane(dc, client);
            return;
        }
        if (!geometry_.IsPositionSet()) return;
        // The bar is filled with the 3D face colour.
        RECT bar = geometry_.Bar(client);
        ::FillRect(dc, &bar, ::GetSysColorBrush(COLOR_3DFACE));
        // Only missing panes are drawn here; pane windows paint themselves.
        const RECT rects[2] = {geometry_.LeftPane(client), geometry_.RightPane(client)};
        for (int pane = kPaneLeft; pane <= kPaneRight; ++pane)
            if (!panes_[pane]) DrawEmptyPane(dc, rects[pane]);
    }

    // The rect is taken by value because BF_ADJUST shrinks it inside the edge, which keeps the
    // fill off the border.
    static void DrawEmptyPane(HDC dc, RECT rect)
    {
        ::DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        ::FillRect(dc, &rect, ::GetSysColorBrush(COLOR_APPWORKSPACE));
    }

    // The bar's rectangle inverted with a halftone pattern; drawing it twice erases it.
    void DrawGhostBar()
    {
        if (!geometry_.IsPositionSet()) return;
        RECT client{};
        this->GetClientRect(&client);
        RECT bar = geometry_.Bar(client);
        HDC dc = ::GetDC(this->m_hWnd);
        if (!dc) return;
        static const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
        // If the bitmap or the brush cannot be made, nothing is drawn, but the DC is still
        // released.
        HBITMAP bitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
        HBRUSH brush = bitmap ? ::CreatePatternBrush(bitmap) : nullptr;
        if (brush) {
            // PATINVERT XORs the brush onto the screen, which is why a second call restores the
            // original pixels.
            HGDIOBJ old = ::SelectObject(dc, brush);
            ::PatBlt(dc, bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top, PATINVERT);
            ::SelectObject(dc, old);
            ::DeleteObject(brush);
        }
        if (bitmap) ::DeleteObject(bitmap);
        ::ReleaseDC(this->m_hWnd, dc);
    }

    // Either pane may be null; the splitter then draws an empty pane in its place.
    HWND panes_[2] = {nullptr, nullptr};
    SplitterGeometry geometry_;
    // When set, this overrides the geometry: the named pane fills the client area and no bar is
    // drawn.
    int singlePane_ = kPaneNone;
    // The pane that OnSetFocus targets outside single-pane mode; it is updated by SetActivePane,
    // SetSinglePaneMode and mouse activation.
    int defaultActivePane_ = kPaneNone;
    // Replaced at WM_CREATE by the system's full-window-drag setting.
    bool fullDrag_ = true;
    // Set on a press over the bar and cleared only when capture changes.
    bool dragging_ = false;
    // The distance from the bar's left edge to the point where it was grabbed, kept for the whole
    // drag.
    int dragOffset_ = 0;
};

} // namespace fw
