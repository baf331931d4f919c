// Notification reflection and forwarding.
//
// Reflection: a parent sends a control's notification back to the control itself, as the
// message plus OCM_BASE, so the control handles its own notifications in its own window
// (FW_REFLECT_NOTIFICATIONS for all, FW_REFLECT_NOTIFY_CODE for one code). The control's
// answer is the parent's result.
// Forwarding: a container passes its children's notifications up to its own parent
// unchanged (FW_FORWARD_NOTIFICATIONS), so they arrive where they are handled.
#pragma once

#include "MessageMap.h"

#include <windows.h>

namespace fw {

constexpr UINT OCM_BASE = WM_USER + 0x1C00;
constexpr UINT OCM_COMMAND = OCM_BASE + WM_COMMAND;
constexpr UINT OCM_NOTIFY = OCM_BASE + WM_NOTIFY;
constexpr UINT OCM_DRAWITEM = OCM_BASE + WM_DRAWITEM;
constexpr UINT OCM_MEASUREITEM = OCM_BASE + WM_MEASUREITEM;

// The control that a notification message comes from; null for messages that name none
// (and for menu notifications).
HWND NotifyingControl(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam);

// Sends the message back to the control it names. handled becomes FALSE when it names none.
LRESULT ReflectNotification(HWND parent, UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);

// The messages a child sends its parent to report or to ask for drawing: WM_COMMAND,
// WM_NOTIFY, WM_PARENTNOTIFY, the owner-draw and list-box messages, scrolling and colours.
bool IsChildNotification(UINT msg);

// Sends a child's notification (IsChildNotification) on to the window's parent. False for
// other messages or when there is no parent.
bool ForwardNotification(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

} // namespace fw

#define FW_REFLECT_NOTIFICATIONS()                                                                              \
    {                                                                                                           \
        bHandled = TRUE;                                                                                        \
        lResult = ::fw::ReflectNotification(hWnd, uMsg, wParam, lParam, bHandled);                              \
        if (bHandled) return TRUE;                                                                              \
    }

#define FW_REFLECT_NOTIFY_CODE(notifyCode)                                                                      \
    if (uMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(notifyCode)) {         \
        bHandled = TRUE;                                                                                        \
        lResult = ::fw::ReflectNotification(hWnd, uMsg, wParam, lParam, bHandled);                              \
        if (bHandled) return TRUE;                                                                              \
    }

#define FW_FORWARD_NOTIFICATIONS()                                                                              \
    if (::fw::ForwardNotification(hWnd, uMsg, wParam, lParam, lResult)) return TRUE;

// In a control's map: reflected messages that the control does not handle get the default
// processing of the original message.
#define FW_DEFAULT_REFLECTION_HANDLER()                                                                         \
    if (uMsg >= ::fw::OCM_BASE + WM_COMMAND && uMsg <= ::fw::OCM_BASE + WM_CTLCOLORSTATIC) {                    \
        bHandled = TRUE;                                                                                        \
        lResult = this->DefWindowProc(uMsg - ::fw::OCM_BASE, wParam, lParam);                                   \
        return TRUE;                                                                                            \
    }
