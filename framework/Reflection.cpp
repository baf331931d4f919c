/*
 * Finds the child control that a parent's message concerns and sends the message back to it at an
 * offset. ForwardNotification instead passes child-notification messages from a window up to its
 * parent.
 */
#include "Reflection.h"

namespace fw {

HWND NotifyingControl(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        return reinterpret_cast<HWND>(lParam);   // null for menus and accelerators
    case WM_NOTIFY:
        return lParam ? reinterpret_cast<NMHDR*>(lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        // Owner-drawn menu items have no control, so none is returned.
        return item && item->CtlType != ODT_MENU ? item->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // This message carries no window handle, so the control is looked up by its id among the
        // parent's children.
        return item && item->CtlType != ODT_MENU ? ::GetDlgItem(parent, static_cast<int>(item->CtlID)) : nullptr;
    }
    case WM_COMPAREITEM:
        return lParam ? reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_DELETEITEM:
        return lParam ? reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem : nullptr;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<HWND>(lParam);
    default:
        (void)wParam;
        return nullptr;
    }
}

LRESULT ReflectNotification(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    HWND control = NotifyingControl(parent, msg, wParam, lParam);
    // The message is left unhandled when there is no control, when the control is the parent
    // itself, or when it is no longer a window.
    if (!control || control == parent || !::IsWindow(control)) {
        handled = FALSE;
        return 0;
    }
    // The control gets the same parameters under the shifted message number, and its result is
    // returned to the parent.
    return ::SendMessageW(control, OCM_BASE + msg, wParam, lParam);
}

bool IsChildNotification(UINT msg)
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

bool ForwardNotification(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Only messages that children send their parent are forwarded.
    if (!IsChildNotification(msg)) return false;
    HWND parent = ::GetParent(window);
    if (!parent) return false;
    // The parent's result goes back through result, and true tells the caller the message was
    // forwarded.
    result = ::SendMessageW(parent, msg, wParam, lParam);
    return true;
}

} // namespace fw
