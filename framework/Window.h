// A thin, copyable wrapper over a window handle. It owns nothing: copying or destroying
// the wrapper never touches the window. Control wrappers derive from it.
#pragma once

#include <windows.h>

#include <string>

namespace fw {

// The sign-extended halves of a message's point (screen or client coordinates).
inline int PointX(LPARAM lParam) { return static_cast<int>(static_cast<short>(LOWORD(lParam))); }
inline int PointY(LPARAM lParam) { return static_cast<int>(static_cast<short>(HIWORD(lParam))); }

// The window to own a dialog or box, or null: only a window of this process that still exists.
// The active window the system reports can belong to another program and can be gone a moment
// later; a dialog given an owner that is gone is not made at all.
HWND UsableOwner(HWND candidate);

class CWindow {
public:
    HWND m_hWnd = nullptr;

    CWindow(HWND hwnd = nullptr) noexcept : m_hWnd(hwnd) {}
    CWindow& operator=(HWND hwnd) noexcept { m_hWnd = hwnd; return *this; }
    operator HWND() const noexcept { return m_hWnd; }

    void Attach(HWND hwnd) noexcept { m_hWnd = hwnd; }
    HWND Detach() noexcept { HWND h = m_hWnd; m_hWnd = nullptr; return h; }

    HWND Create(LPCWSTR className, HWND parent, const RECT* rect = nullptr, LPCWSTR name = nullptr,
                DWORD style = 0, DWORD exStyle = 0, UINT_PTR idOrMenu = 0, LPVOID createParam = nullptr,
                HINSTANCE instance = nullptr);
    BOOL DestroyWindow();

    bool IsWindow() const noexcept { return ::IsWindow(m_hWnd) != FALSE; }
    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageW(m_hWnd, msg, wp, lp); }
    BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessageW(m_hWnd, msg, wp, lp); }

    LONG_PTR GetWindowLongPtr(int index) const { return ::GetWindowLongPtrW(m_hWnd, index); }
    LONG_PTR SetWindowLongPtr(int index, LONG_PTR value) { return ::SetWindowLongPtrW(m_hWnd, index, value); }
    DWORD GetStyle() const { return static_cast<DWORD>(GetWindowLongPtr(GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(GetWindowLongPtr(GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

    CWindow GetParent() const { return CWindow(::GetParent(m_hWnd)); }
    CWindow GetDlgItem(int id) const { return CWindow(::GetDlgItem(m_hWnd, id)); }
    CWindow GetTopLevelParent() const;

    BOOL SetWindowText(const wchar_t* text) { return ::SetWindowTextW(m_hWnd, text); }
    BOOL SetWindowText(const std::wstring& text) { return SetWindowText(text.c_str()); }
    std::wstring GetWindowText() const;
    BOOL SetDlgItemText(int id, const wchar_t* text) { return ::SetDlgItemTextW(m_hWnd, id, text); }
    std::wstring GetDlgItemText(int id) const { return GetDlgItem(id).GetWindowText(); }

    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    bool IsWindowVisible() const { return ::IsWindowVisible(m_hWnd) != FALSE; }
    BOOL EnableWindow(bool enable = true) { return ::EnableWindow(m_hWnd, enable ? TRUE : FALSE); }
    bool IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd) != FALSE; }
    CWindow SetFocus() { return CWindow(::SetFocus(m_hWnd)); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    BOOL Invalidate(bool erase = true) { return ::InvalidateRect(m_hWnd, nullptr, erase ? TRUE : FALSE); }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }

    BOOL GetClientRect(RECT* rect) const { return ::GetClientRect(m_hWnd, rect); }
    BOOL GetWindowRect(RECT* rect) const { return ::GetWindowRect(m_hWnd, rect); }
    BOOL MoveWindow(int x, int y, int width, int height, bool repaint = true);
    BOOL MoveWindow(const RECT& rect, bool repaint = true);
    BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags);
    // Over center (the parent or owner when null) while it is shown, else over the work area;
    // a top-level window is kept inside the work area of its screen.
    BOOL CenterWindow(HWND center = nullptr);
    // The work area that CenterWindow with the same center keeps the window inside.
    RECT CenteringWorkArea(HWND center = nullptr) const;

    UINT_PTR SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    void SetFont(HFONT font, bool redraw = true) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
    HMENU GetMenu() const { return ::GetMenu(m_hWnd); }
    // The placement's length is filled here.
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const
    {
        placement->length = sizeof(WINDOWPLACEMENT);
        return ::GetWindowPlacement(m_hWnd, placement);
    }
    BOOL SetWindowPlacement(WINDOWPLACEMENT* placement)
    {
        placement->length = sizeof(WINDOWPLACEMENT);
        return ::SetWindowPlacement(m_hWnd, placement);
    }
    BOOL SetMenu(HMENU menu) { return ::SetMenu(m_hWnd, menu); }
};

} // namespace fw
