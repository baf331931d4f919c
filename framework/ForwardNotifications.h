// Container windows (splitters, panes) pass the notifications of their children up to their
// own parent unchanged, so that the window that handles them sees them wherever the child sits.
#pragma once

#include <windows.h>

namespace fw {

// The messages a child sends its parent to report or to ask for drawing.
inline bool IsChildNotification(UINT msg)
{
    switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

} // namespace fw

// Inside a message map: sends a child's notification to the window's parent and answers with
// the parent's result.
#define FW_FORWARD_NOTIFICATIONS()                                                                              \
    if (::fw::IsChildNotification(uMsg)) {                                                                      \
        lResult = ::SendMessageW(::GetParent(hWnd), uMsg, wParam, lParam);                                      \
        return TRUE;                                                                                            \
    }
