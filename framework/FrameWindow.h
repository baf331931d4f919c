// The frame window: a top-level window with a bar window at the top (normally a rebar with
// the menu bar and tool bars), a status bar at the bottom and a client window between them.
//
// The derived class declares its class with FW_DECLARE_FRAME_WND_CLASS(name, resourceId); the
// resource id names, in the resource instance, the icon, the title string, the menu and the
// accelerator table that CreateEx loads. It chains its message map to the frame's, which:
//  - lays the parts out on WM_SIZE (not when minimised) and on the rebar's RBN_AUTOSIZE;
//  - gives the focus to the client window;
//  - does not erase its background while there is a client window;
//  - shows the help text of the selected menu item in the status bar's simple mode;
//  - answers tool tip requests with the text of the button's string;
//  - shows the chevron menu of a rebar band's hidden buttons;
//  - ends the thread's message loop (exit code 1) when a top-level frame is destroyed.
// Strings of commands are "help text\ntool tip or label".
#pragma once

#include "ReBarCtrl.h"
#include "StatusBarCtrl.h"
#include "WindowImpl.h"

#include <commctrl.h>

#include <string>

namespace fw {

// Ids and styles of the frame's parts, by convention.
constexpr UINT kFrameToolBarId = 0xE800;     // the bar window (rebar)
constexpr UINT kFrameStatusBarId = 0xE801;
constexpr UINT kFirstReBarBandId = 0xEB00;   // band n has the id kFirstReBarBandId + n
constexpr UINT kIdleMessageStringId = 0xE001;
constexpr DWORD kDefaultReBarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | RBS_VARHEIGHT |
                                     RBS_BANDBORDERS | RBS_AUTOSIZE | CCS_NODIVIDER;
constexpr DWORD kDefaultStatusBarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | SBARS_SIZEGRIP;

// The string ids of menu help that are not the item's own id.
constexpr UINT kFirstSystemCommandStringId = 0xEF00;   // + (id - 0xF000) / 16 for SC_* commands
constexpr UINT kRecentFileStringId = 0xEFDA;           // ids 0xE110 to 0xE11F
constexpr UINT kWindowListStringId = 0xEF1F;           // ids 0xFF00 to 0xFFFD

// The frame's state and the work that does not depend on the derived class.
class CFrameWindowImplBase {
public:
    HWND m_hWndToolBar = nullptr;     // the bar window at the top: a rebar, or any window
    HWND m_hWndStatusBar = nullptr;
    HWND m_hWndClient = nullptr;
    HACCEL m_hAccel = nullptr;

    // Creates a rebar as the frame's bar window: an empty bar description, no image list.
    // Null, with no bar window, when it cannot be created or refuses the description.
    HWND CreateReBarOf(HWND frame, DWORD style = kDefaultReBarStyle, UINT id = kFrameToolBarId);
    // Appends a band to the rebar, with the id kFirstReBarBandId + the number of bands. A tool
    // bar child gives the band its sizes from its buttons (minimum width to the first button's
    // right edge, height of the last button, width and ideal width to the last button's right
    // edge), a chevron and hides the buttons that do not fit; another child gives its window
    // size and no minimum width. width 0 keeps the child's width. extraStyle adds band styles
    // (RBBS_...) from the start, which later changes would each lay the bar out again for.
    BOOL AddReBarBand(HWND child, const wchar_t* title = nullptr, bool newRow = false, int width = 0,
                      UINT extraStyle = 0);
    // The status bar with the text of a string (at most 127 characters).
    HWND CreateStatusBarOf(HWND frame, UINT textId = kIdleMessageStringId, DWORD style = kDefaultStatusBarStyle,
                           UINT id = kFrameStatusBarId);

    // The help text of a menu item id: the part of its string before the first line feed.
    static std::wstring MenuHelpText(UINT id, UINT flags);
    // The tool tip of a button id: the part of its string after the first line feed.
    static std::wstring ToolTipText(UINT id);

protected:
    CFrameWindowImplBase() = default;
    ~CFrameWindowImplBase() = default;

    void LayoutFrame(HWND frame, bool resizeBars);
    void OnFrameMenuSelect(WPARAM wParam, LPARAM lParam);
    void ShowChevronMenu(HWND frame, const NMREBARCHEVRON& chevron);
};

template <class T, class TBase = CWindow, class TTraits = FrameWinTraits>
class CFrameWindowImpl : public CWindowImplBaseT<TBase, TTraits>, public CFrameWindowImplBase {
public:
    // Creates the frame with the title, menu and accelerator table of the class's resource id.
    // rect null: the system's default position and size; style and exStyle 0: the traits'.
    HWND CreateEx(HWND parent = nullptr, const RECT* rect = nullptr, DWORD style = 0, DWORD exStyle = 0,
                  LPVOID createParam = nullptr)
    {
        WindowClassInfo& info = T::GetWndClassInfo();
        UINT id = info.iconId;
        HINSTANCE resources = GetModule().GetResourceInstance();
        wchar_t title[256] = L"";
        HMENU menu = nullptr;
        if (id) {
            ::LoadStringW(resources, id, title, 256);
            menu = ::LoadMenuW(resources, MAKEINTRESOURCEW(id));
        }
        HWND hwnd = this->CreateWindowOfClass(info, parent, rect, title, TTraits::GetStyle(style),
                                              TTraits::GetExStyle(exStyle), reinterpret_cast<UINT_PTR>(menu),
                                              createParam);
        if (!hwnd) {
            if (menu && ::IsMenu(menu)) ::DestroyMenu(menu);
            return nullptr;
        }
        if (id && !m_hAccel) m_hAccel = ::LoadAcceleratorsW(resources, MAKEINTRESOURCEW(id));
        return hwnd;
    }

    // Places the bar window at the top, the status bar at the bottom and the client window
    // between them; hidden bars take no room. With resizeBars the bars first size themselves.
    void UpdateLayout(BOOL resizeBars = TRUE) { LayoutFrame(this->m_hWnd, resizeBars != FALSE); }

    HWND CreateSimpleReBarCtrl(DWORD style = kDefaultReBarStyle, UINT id = kFrameToolBarId)
    {
        return CreateReBarOf(this->m_hWnd, style, id);
    }
    BOOL AddSimpleReBarBand(HWND child, const wchar_t* title = nullptr, BOOL newRow = FALSE, int width = 0,
                            UINT extraStyle = 0)
    {
        return AddReBarBand(child, title, newRow != FALSE, width, extraStyle);
    }
    BOOL CreateSimpleStatusBar(UINT textId = kIdleMessageStringId, DWORD style = kDefaultStatusBarStyle,
                               UINT id = kFrameStatusBarId)
    {
        return CreateStatusBarOf(this->m_hWnd, textId, style, id) ? TRUE : FALSE;
    }

    FW_BEGIN_MSG_MAP(CFrameWindowImpl)
        FW_MESSAGE_HANDLER(WM_SIZE, OnFrameSize)
        FW_MESSAGE_HANDLER(WM_ERASEBKGND, OnFrameEraseBackground)
        FW_MESSAGE_HANDLER(WM_SETFOCUS, OnFrameSetFocus)
        FW_MESSAGE_HANDLER(WM_DESTROY, OnFrameDestroy)
        FW_MESSAGE_HANDLER(WM_MENUSELECT, OnFrameMenuSelectMessage)
        FW_NOTIFY_CODE_HANDLER(TTN_GETDISPINFOA, OnFrameToolTipTextA)
        FW_NOTIFY_CODE_HANDLER(TTN_GETDISPINFOW, OnFrameToolTipTextW)
        FW_NOTIFY_CODE_HANDLER(RBN_AUTOSIZE, OnFrameReBarAutoSize)
        FW_NOTIFY_CODE_HANDLER(RBN_CHEVRONPUSHED, OnFrameChevronPushed)
    FW_END_MSG_MAP()

private:
    LRESULT OnFrameSize(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (wParam != SIZE_MINIMIZED) UpdateLayout();
        handled = FALSE;
        return 0;
    }
    LRESULT OnFrameEraseBackground(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (m_hWndClient && ::IsWindow(m_hWndClient)) return 1;   // the client covers it
        handled = FALSE;
        return 0;
    }
    LRESULT OnFrameSetFocus(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (m_hWndClient && ::IsWindow(m_hWndClient)) ::SetFocus(m_hWndClient);
        handled = FALSE;
        return 0;
    }
    LRESULT OnFrameDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (!(this->GetStyle() & (WS_CHILD | WS_POPUP))) ::PostQuitMessage(1);
        handled = FALSE;
        return 0;
    }
    LRESULT OnFrameMenuSelectMessage(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        OnFrameMenuSelect(wParam, lParam);
        handled = FALSE;
        return 1;
    }
    LRESULT OnFrameToolTipTextA(int, NMHDR* header, BOOL&)
    {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        info->szText[0] = 0;
        if (!(info->uFlags & TTF_IDISHWND) && header->idFrom != 0) {
            std::wstring text = ToolTipText(static_cast<UINT>(header->idFrom));
            if (text.size() > 79) text.resize(79);
            ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, info->szText, 80, nullptr, nullptr);
            info->szText[79] = 0;
            info->lpszText = info->szText;
        }
        return 0;
    }
    LRESULT OnFrameToolTipTextW(int, NMHDR* header, BOOL&)
    {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        info->szText[0] = 0;
        if (!(info->uFlags & TTF_IDISHWND) && header->idFrom != 0) {
            std::wstring text = ToolTipText(static_cast<UINT>(header->idFrom));
            if (text.size() > 79) text.resize(79);
            ::lstrcpynW(info->szText, text.c_str(), 80);
            info->lpszText = info->szText;
        }
        return 0;
    }
    LRESULT OnFrameReBarAutoSize(int, NMHDR* header, BOOL& handled)
    {
        if (header->hwndFrom != m_hWndToolBar) {
            handled = FALSE;
            return 0;
        }
        UpdateLayout(FALSE);
        return 0;
    }
    LRESULT OnFrameChevronPushed(int, NMHDR* header, BOOL& handled)
    {
        if (header->hwndFrom != m_hWndToolBar) {
            handled = FALSE;
            return 0;
        }
        ShowChevronMenu(this->m_hWnd, *reinterpret_cast<NMREBARCHEVRON*>(header));
        return 0;
    }
};

} // namespace fw
