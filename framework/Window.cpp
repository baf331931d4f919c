/*
 * Implements the CWindow members that need more than one API call. These cover creation,
 * destruction, style changes, finding the top-level parent, reading text, moving, and centring.
 * CenterWindow relies on CentreOver and WorkAreaOver to pick the window to centre over and the
 * work area that bounds the result.
 */
#include "Window.h"

#include <algorithm>
#include <vector>

namespace fw {

HWND CWindow::Create(LPCWSTR className, HWND parent, const RECT* rect, LPCWSTR name, DWORD style,
                     DWORD exStyle, UINT_PTR idOrMenu, LPVOID createParam, HINSTANCE instance)
{
    // A null rect gives CW_USEDEFAULT for position and size. Otherwise the rect's edges become a
    // size, e.g. {10, 20, 110, 70} gives a 100 by 50 window at 10, 20.
    RECT r = rect ? *rect : RECT{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    int width = rect ? r.right - r.left : CW_USEDEFAULT;
    int height = rect ? r.bottom - r.top : CW_USEDEFAULT;
    m_hWnd = ::CreateWindowExW(exStyle, className, name ? name : L"", style, r.left, r.top, width, height,
                               parent, reinterpret_cast<HMENU>(idOrMenu), instance, createParam);
    return m_hWnd;
}

BOOL CWindow::DestroyWindow()
{
    // On failure the handle is kept, so the object still refers to the window.
    if (!::DestroyWindow(m_hWnd)) return FALSE;
    m_hWnd = nullptr;
    return TRUE;
}

BOOL CWindow::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    DWORD style = GetStyle();
    DWORD changed = (style & ~remove) | add;
    // No write happens when the bits are already as asked, and FALSE tells the caller nothing
    // changed.
    if (changed == style) return FALSE;
    SetWindowLongPtr(GWL_STYLE, static_cast<LONG_PTR>(changed));
    // Passing flags such as SWP_FRAMECHANGED makes the window apply the new style; 0 only stores
    // it.
    if (swpFlags != 0)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

CWindow CWindow::GetTopLevelParent() const
{
    HWND h = m_hWnd;
    // Climbs while the window has the child style, stopping at the first non-child or at a window
    // with no parent.
    while (h && (::GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD)) {
        HWND parent = ::GetParent(h);
        if (!parent) break;
        h = parent;
    }
    return CWindow(h);
}

std::wstring CWindow::GetWindowText() const
{
    int length = ::GetWindowTextLengthW(m_hWnd);
    if (length <= 0) return std::wstring();
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    int copied = ::GetWindowTextW(m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
    // The copy may be shorter than measured, so only the copied units are kept.
    return std::wstring(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

BOOL CWindow::MoveWindow(int x, int y, int width, int height, bool repaint)
{
    return ::MoveWindow(m_hWnd, x, y, width, height, repaint ? TRUE : FALSE);
}

BOOL CWindow::MoveWindow(const RECT& rect, bool repaint)
{
    return MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

BOOL CWindow::SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}

namespace {

// The window to centre over: center, or the parent or owner when null, while it is shown.
HWND CentreOver(HWND window, HWND center)
{
    if (!center) center = ::GetParent(window);
    return center && ::IsWindowVisible(center) && !::IsIconic(center) ? center : nullptr;
}

// The work area of the screen of the window centred over, or of the window itself.
RECT WorkAreaOver(HWND window, HWND over)
{
    RECT work{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoW(::MonitorFromWindow(over ? over : window, MONITOR_DEFAULTTOPRIMARY), &monitor))
        work = monitor.rcWork;
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

} // namespace

RECT CWindow::CenteringWorkArea(HWND center) const
{
    return WorkAreaOver(m_hWnd, CentreOver(m_hWnd, center));
}

BOOL CWindow::CenterWindow(HWND center)
{
    center = CentreOver(m_hWnd, center);
    const bool overWindow = center != nullptr;
    // The whole window stays inside the work area.
    const RECT work = WorkAreaOver(m_hWnd, center);
    RECT area = work;
    if (overWindow) ::GetWindowRect(center, &area);
    RECT own{};
    ::GetWindowRect(m_hWnd, &own);
    int width = own.right - own.left, height = own.bottom - own.top;
    // With an area from 0 to 1000 and a width of 300, x = 350.
    int x = area.left + ((area.right - area.left) - width) / 2;
    int y = area.top + ((area.bottom - area.top) - height) / 2;
    if (!(GetStyle() & WS_CHILD)) {
        // A top-level window is pushed back inside the work area: x = 900 with width 300 and a
        // right edge of 1000 becomes 700, and the left edge wins when the window is wider.
        x = std::max<int>(work.left, std::min<int>(x, work.right - width));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    }
    // The centre was computed in screen coordinates, but a child is positioned in its parent's
    // client coordinates.
    if (GetStyle() & WS_CHILD) {
        POINT p{x, y};
        ::ScreenToClient(::GetParent(m_hWnd), &p);
        x = p.x;
        y = p.y;
    }
    // Only the position changes; size, Z order and activation stay as they are.
    return ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace fw
