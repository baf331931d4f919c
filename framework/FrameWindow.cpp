/*
 * Does the frame's work that does not depend on the derived class. It creates the rebar and status
 * bar and records them in the members that LayoutFrame reads. It adds bands sized from their child
 * and turns resource strings into menu help and tool tips. It places the client window between the
 * bars and builds the chevron popup of the buttons a band hides. Strings come from the resource
 * instance and are split at their first line feed: help text before it, tool tip after it.
 */
#include "FrameWindow.h"

#include "CommandBar.h"
#include "Module.h"
#include "ToolBarCtrl.h"
#include "WindowClass.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fw {

namespace {

std::wstring LoadText(UINT id)
{
    const wchar_t* text = nullptr;
    // With a buffer length of 0, LoadStringW stores a read-only pointer to the resource text in
    // text and returns its length; that text is not NUL-terminated, so the copy uses the length.
    int length = ::LoadStringW(GetModule().GetResourceInstance(), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

bool HasVisibleStyle(HWND window)
{
    // The window's own WS_VISIBLE bit is tested rather than IsWindowVisible, so bars still take
    // room while the frame itself is hidden.
    return window && ::IsWindow(window) && (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE);
}

int WindowHeight(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

// A tool bar: the common control itself, or a framework superclass of it.
bool IsToolBar(HWND window)
{
    // A class name longer than the buffer is truncated and then simply fails the comparison.
    wchar_t name[64] = L"";
    ::GetClassNameW(window, name, 64);
    if (::lstrcmpiW(name, TOOLBARCLASSNAMEW) == 0) return true;
    WNDCLASSEXW toolBar{};
    toolBar.cbSize = sizeof(toolBar);
    // A superclass is recognised by its class atom: WindowClassInfo::BaseProcOf must give the
    // common control's own window procedure.
    if (!::GetClassInfoExW(nullptr, TOOLBARCLASSNAMEW, &toolBar)) return false;
    ATOM atom = static_cast<ATOM>(::GetClassWord(window, GCW_ATOM));
    return WindowClassInfo::BaseProcOf(atom) == toolBar.lpfnWndProc;
}

} // namespace

HWND CFrameWindowImplBase::CreateReBarOf(HWND frame, DWORD style, UINT id)
{
    HWND rebar = ::CreateWindowExW(0, REBARCLASSNAMEW, nullptr, style, 0, 0, 100, 100, frame,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                   GetModule().GetModuleInstance(), nullptr);
    if (!rebar) return nullptr;
    REBARINFO info{};
    info.cbSize = sizeof(info);
    // The zeroed description sets no image list; if the rebar refuses it, the window is destroyed
    // and m_hWndToolBar keeps its earlier value.
    if (!::SendMessageW(rebar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info))) {
        ::DestroyWindow(rebar);
        return nullptr;
    }
    m_hWndToolBar = rebar;
    return rebar;
}

BOOL CFrameWindowImplBase::AddReBarBand(HWND child, const wchar_t* title, bool newRow, int width, UINT extraStyle)
{
    CReBarCtrl rebar(m_hWndToolBar);
    if (!rebar.IsWindow() || !::IsWindow(child)) return FALSE;
    REBARBANDINFOW band{};
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_ID | RBBIM_SIZE | RBBIM_IDEALSIZE;
    band.fStyle = RBBS_CHILDEDGE | (newRow ? RBBS_BREAK : 0) | extraStyle;
    band.hwndChild = child;
    // For example, the third band added gets 0xEB00 + 2 = 0xEB02.
    band.wID = kFirstReBarBandId + rebar.GetBandCount();
    if (title) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = const_cast<wchar_t*>(title);
    }
    CToolBarCtrl toolBar(child);
    int buttons = IsToolBar(child) ? toolBar.GetButtonCount() : 0;
    if (buttons > 0) {
        RECT first{}, last{};
        toolBar.GetItemRect(0, &first);
        toolBar.GetItemRect(buttons - 1, &last);
        // For example, a first button with its right edge at 23 and a last button spanning 200 to
        // 223 horizontally and 0 to 22 vertically give a minimum width of 23, a height of 22, and
        // a width and ideal width of 223.
        band.cxMinChild = static_cast<UINT>(first.right);
        band.cyMinChild = static_cast<UINT>(last.bottom - last.top);
        band.cx = band.cxIdeal = static_cast<UINT>(last.right);
        band.fStyle |= RBBS_USECHEVRON;
        // Clipped buttons vanish instead of showing in part; the chevron menu lists them.
        toolBar.SetExtendedStyle(toolBar.GetExtendedStyle() | TBSTYLE_EX_HIDECLIPPEDBUTTONS);
    } else {
        RECT rect{};
        ::GetWindowRect(child, &rect);
        band.cxMinChild = 0;
        band.cyMinChild = static_cast<UINT>(rect.bottom - rect.top);
        band.cx = band.cxIdeal = static_cast<UINT>(rect.right - rect.left);
    }
    // Only cx is overridden; cxIdeal stays at the content width, so a narrower band still gets its
    // chevron.
    if (width > 0) band.cx = static_cast<UINT>(width);
    return rebar.InsertBand(-1, &band);
}

HWND CFrameWindowImplBase::CreateStatusBarOf(HWND frame, UINT textId, DWORD style, UINT id)
{
    std::wstring text = LoadText(textId);
    if (text.size() > 127) text.resize(127);
    HWND status = ::CreateStatusWindowW(static_cast<LONG>(style), text.c_str(), frame, id);
    m_hWndStatusBar = status;
    return status;
}

std::wstring CFrameWindowImplBase::MenuHelpText(UINT id, UINT flags)
{
    if (flags & (MF_POPUP | MF_SEPARATOR)) return std::wstring();
    UINT stringId = id;
    // Each SC_ command spans 16 ids. For example, SC_CLOSE, 0xF060, maps to 0xEF00 + 6 = 0xEF06.
    // The exclusive end 0xF1F0 keeps the largest result at 0xEF1E, just below kWindowListStringId.
    if (id >= 0xF000 && id < 0xF1F0) stringId = kFirstSystemCommandStringId + (id - 0xF000) / 16;
    else if (id >= 0xE110 && id <= 0xE11F) stringId = kRecentFileStringId;
    else if (id >= 0xFF00 && id <= 0xFFFD) stringId = kWindowListStringId;
    // Id 0 has no help string, so the status bar shows empty text.
    if (stringId == 0) return std::wstring();
    std::wstring text = LoadText(stringId);
    size_t lineFeed = text.find(L'\n');
    // A string without a line feed is used whole as help text.
    if (lineFeed != std::wstring::npos) text.resize(lineFeed);
    if (text.size() > 255) text.resize(255);
    return text;
}

std::wstring CFrameWindowImplBase::ToolTipText(UINT id)
{
    std::wstring text = LoadText(id);
    size_t lineFeed = text.find(L'\n');
    // Unlike help text, a tool tip needs the line feed: "Open a file\nOpen" gives "Open", while
    // "Open a file" gives nothing.
    return lineFeed == std::wstring::npos ? std::wstring() : text.substr(lineFeed + 1);
}

void CFrameWindowImplBase::LayoutFrame(HWND frame, bool resizeBars)
{
    RECT rect{};
    ::GetClientRect(frame, &rect);
    if (HasVisibleStyle(m_hWndToolBar)) {
        // WM_SIZE with zero sizes makes the bar fit itself to the frame; this must happen before
        // its height is read below.
        if (resizeBars) ::SendMessageW(m_hWndToolBar, WM_SIZE, 0, 0);
        rect.top += WindowHeight(m_hWndToolBar);
    }
    if (HasVisibleStyle(m_hWndStatusBar)) {
        if (resizeBars) ::SendMessageW(m_hWndStatusBar, WM_SIZE, 0, 0);
        rect.bottom -= WindowHeight(m_hWndStatusBar);
    }
    // For example, a client area 600 high with a 50-pixel rebar and a 22-pixel status bar puts the
    // client window at top 50 with a height of 528. Bars taller than the frame leave a height of 0
    // rather than a negative one.
    if (rect.bottom < rect.top) rect.bottom = rect.top;
    if (m_hWndClient && ::IsWindow(m_hWndClient))
        ::SetWindowPos(m_hWndClient, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFrameWindowImplBase::OnFrameMenuSelect(WPARAM wParam, LPARAM lParam)
{
    CStatusBarCtrl status(m_hWndStatusBar);
    if (!status.IsWindow()) return;
    UINT flags = HIWORD(wParam);
    // A flags value of 0xFFFF with a null menu is the system's signal that the menu closed;
    // leaving simple mode brings the status bar's panes back.
    if (flags == 0xFFFF && lParam == 0) {   // the menu closed
        status.SetSimple(false);
        return;
    }
    std::wstring text = MenuHelpText(LOWORD(wParam), flags);
    status.SetSimple(true);
    status.SetText(SB_SIMPLEID, text.c_str(), SBT_NOBORDERS);
}

void CFrameWindowImplBase::ShowChevronMenu(HWND frame, const NMREBARCHEVRON& chevron)
{
    CReBarCtrl rebar(chevron.hdr.hwndFrom);
    REBARBANDINFOW band{};
    band.fMask = RBBIM_CHILD;
    // Only bands whose child is a tool bar get a chevron menu.
    if (!rebar.GetBandInfo(static_cast<int>(chevron.uBand), &band) || !IsToolBar(band.hwndChild)) return;
    CToolBarCtrl toolBar(band.hwndChild);
    detail::CommandBarEngine* menuBar = detail::FindCommandBar(band.hwndChild);
    // A command bar that is not a menu bar is handled like an ordinary tool bar.
    if (menuBar && !menuBar->IsMenuBar()) menuBar = nullptr;

    // Buttons reaching past the chevron, or past the tool bar's own client area, are hidden.
    RECT client{};
    toolBar.GetClientRect(&client);
    POINT chevronLeft{chevron.rc.left, chevron.rc.top};
    ::MapWindowPoints(rebar, toolBar, &chevronLeft, 1);
    // The chevron's left edge, mapped into tool bar coordinates, bounds the visible part; any
    // button whose right edge passes it is listed.
    LONG visibleRight = std::min<LONG>(client.right, chevronLeft.x);

    HMENU menu = ::CreatePopupMenu();
    if (!menu) return;
    std::vector<HMENU> borrowed;
    int count = toolBar.GetButtonCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON button{};
        RECT rect{};
        if (!toolBar.GetButton(i, &button) || (button.fsState & TBSTATE_HIDDEN)) continue;
        toolBar.GetItemRect(i, &rect);
        if (rect.right <= visibleRight) continue;
        int items = ::GetMenuItemCount(menu);
        if (button.fsStyle & BTNS_SEP) {
            // A separator is added only after a non-separator item, so there is never a leading or
            // doubled one; a trailing one is removed after the loop.
            if (items > 0 && !(::GetMenuState(menu, static_cast<UINT>(items - 1), MF_BYPOSITION) & MF_SEPARATOR))
                ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (menuBar) {
            HMENU popup = menuBar->GetButtonPopup(i);
            std::wstring text = menuBar->GetButtonText(i);
            // A menu bar button becomes a submenu holding the menu bar's own popup, labelled with
            // the button's text.
            if (popup && ::AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), text.c_str()))
                borrowed.push_back(popup);
            continue;
        }
        UINT id = static_cast<UINT>(button.idCommand);
        // The label falls back from the button's text to its tool tip and then to its help text.
        std::wstring text = toolBar.GetButtonText(id);
        if (text.empty()) text = ToolTipText(id);
        if (text.empty()) text = MenuHelpText(id, 0);
        UINT flags = MF_STRING;
        if (!(button.fsState & TBSTATE_ENABLED)) flags |= MF_GRAYED;
        if (button.fsState & TBSTATE_CHECKED) flags |= MF_CHECKED;
        ::AppendMenuW(menu, flags, id, text.c_str());
    }
    int items = ::GetMenuItemCount(menu);
    if (items > 0 && (::GetMenuState(menu, static_cast<UINT>(items - 1), MF_BYPOSITION) & MF_SEPARATOR))
        ::DeleteMenu(menu, static_cast<UINT>(items - 1), MF_BYPOSITION);

    if (::GetMenuItemCount(menu) > 0) {
        RECT exclude = chevron.rc;
        ::MapWindowPoints(rebar, nullptr, reinterpret_cast<POINT*>(&exclude), 2);
        UINT flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL | TPM_LEFTBUTTON;
        // The menu bar tracks it, so its items show their images and states and its chosen
        // commands run where the menu bar's own items run.
        if (detail::CommandBarEngine* tracker = detail::FindMenuBarOfFrame(frame)) {
            tracker->TrackPopupMenu(menu, flags, exclude.left, exclude.bottom, &exclude);
        } else {
            TPMPARAMS params{};
            params.cbSize = sizeof(params);
            params.rcExclude = exclude;
            ::TrackPopupMenuEx(menu, flags, exclude.left, exclude.bottom, frame, &params);
        }
    }
    // The popups of the menu bar stay with the menu bar.
    for (int i = ::GetMenuItemCount(menu); i-- > 0;) {
        // Going from the last position down keeps the remaining positions valid. RemoveMenu
        // detaches a submenu without destroying it, so DestroyMenu frees only this popup and its
        // own items.
        if (::GetSubMenu(menu, i)) ::RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
    }
    ::DestroyMenu(menu);
}

} // namespace fw
