// Message maps: a class lists the messages, commands and notifications it handles between
// FW_BEGIN_MSG_MAP and FW_END_MSG_MAP. The macros expand into one ProcessWindowMessage member
// that returns TRUE when an entry handled the message (and then sets the result).
//
// Handler signatures (the handled flag arrives TRUE; clear it to let later entries and the
// default processing see the message):
//   message:      LRESULT OnX(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled)
//   command:      LRESULT OnX(WORD notifyCode, WORD id, HWND control, BOOL& handled)
//   notification: LRESULT OnX(int controlId, NMHDR* header, BOOL& handled)
//
// A map may hold alternate sections (FW_ALT_MSG_MAP(n)), selected by the map id that the
// caller passes; section 0 is the default. FW_CHAIN_MSG_MAP hands the message to a base
// class's map, FW_CHAIN_MSG_MAP_MEMBER to a member object's map.
#pragma once

#include <windows.h>

namespace fw {

// Anything with a message map; windows, and helper objects that windows chain to.
class IMessageMap {
public:
    // Returns TRUE when an entry handled the message; result then holds that handler's reply.
    // mapId picks the section, 0 by default.
    virtual BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId = 0) = 0;
protected:
    // Protected and not virtual: objects are never deleted through this interface.
    ~IMessageMap() = default;
};

} // namespace fw

// Opens a switch on the map id; entries that follow belong to section 0 until the first
// FW_ALT_MSG_MAP. The void casts keep maps with few entries free of unused-parameter warnings.
#define FW_BEGIN_MSG_MAP(theClass)                                                                              \
public:                                                                                                         \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,             \
                              DWORD dwMsgMapID = 0)                                                             \
    {                                                                                                           \
        BOOL bHandled = TRUE;                                                                                   \
        (void)hWnd; (void)uMsg; (void)wParam; (void)lParam; (void)lResult; (void)bHandled;                      \
        switch (dwMsgMapID) {                                                                                   \
        case 0:

// The break closes the section before, so its entries never run for another id. mapId must be a
// constant distinct from 0 and the other sections, or the switch will not compile.
#define FW_ALT_MSG_MAP(mapId)                                                                                   \
            break;                                                                                              \
        case mapId:

// Ids with no section reach default; when no entry returned TRUE, the map answers FALSE and the
// message goes on to the default processing.
#define FW_END_MSG_MAP()                                                                                        \
            break;                                                                                              \
        default:                                                                                                \
            break;                                                                                              \
        }                                                                                                       \
        return FALSE;                                                                                           \
    }

// The flag is reset to TRUE before each handler, since an earlier one may have cleared it. lResult
// is written even when the handler clears the flag; a later entry that handles the message
// overwrites it.
#define FW_DETAIL_HANDLE(call)                                                                                  \
    {                                                                                                           \
        bHandled = TRUE;                                                                                        \
        lResult = call;                                                                                         \
        if (bHandled) return TRUE;                                                                              \
    }

// Entries are tried in map order; the first whose handler keeps the flag set ends the map.
#define FW_MESSAGE_HANDLER(msg, func)                                                                           \
    if (uMsg == (msg)) FW_DETAIL_HANDLE(func(uMsg, wParam, lParam, bHandled))

// Both bounds are inclusive, as in WM_KEYFIRST to WM_KEYLAST.
#define FW_MESSAGE_RANGE_HANDLER(first, last, func)                                                             \
    if (uMsg >= (first) && uMsg <= (last)) FW_DETAIL_HANDLE(func(uMsg, wParam, lParam, bHandled))

// WM_COMMAND carries the id in the low word of wParam, the notification code in the high word and
// the control's handle in lParam (null for menus and accelerators).
#define FW_COMMAND_HANDLER(id, notifyCode, func)                                                                \
    if (uMsg == WM_COMMAND && LOWORD(wParam) == (id) && HIWORD(wParam) == (notifyCode))                         \
        FW_DETAIL_HANDLE(func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled))

// Any notification code matches, so one entry catches a menu item, its accelerator and a button
// with that id.
#define FW_COMMAND_ID_HANDLER(id, func)                                                                         \
    if (uMsg == WM_COMMAND && LOWORD(wParam) == (id))                                                           \
        FW_DETAIL_HANDLE(func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled))

#define FW_COMMAND_CODE_HANDLER(notifyCode, func)                                                               \
    if (uMsg == WM_COMMAND && HIWORD(wParam) == (notifyCode))                                                   \
        FW_DETAIL_HANDLE(func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled))

// Ids are compared as WORDs, inclusive at both ends.
#define FW_COMMAND_RANGE_HANDLER(first, last, func)                                                             \
    if (uMsg == WM_COMMAND && LOWORD(wParam) >= (first) && LOWORD(wParam) <= (last))                            \
        FW_DETAIL_HANDLE(func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled))

// For WM_NOTIFY, lParam points to an NMHDR, and both idFrom and code must match. wParam, cast to
// int, is passed on as the control id.
#define FW_NOTIFY_HANDLER(id, notifyCode, func)                                                                 \
    if (uMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->idFrom == static_cast<UINT_PTR>(id) &&           \
        reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(notifyCode))                                \
        FW_DETAIL_HANDLE(func(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam), bHandled))

#define FW_NOTIFY_ID_HANDLER(id, func)                                                                          \
    if (uMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->idFrom == static_cast<UINT_PTR>(id))             \
        FW_DETAIL_HANDLE(func(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam), bHandled))

// Matches the code from any control, so the handler should look at header->idFrom or hwndFrom when
// several controls send it.
#define FW_NOTIFY_CODE_HANDLER(notifyCode, func)                                                                \
    if (uMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(notifyCode))           \
        FW_DETAIL_HANDLE(func(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam), bHandled))

// Inclusive range of control ids; any code matches.
#define FW_NOTIFY_RANGE_HANDLER(first, last, func)                                                              \
    if (uMsg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->idFrom >= static_cast<UINT_PTR>(first) &&        \
        reinterpret_cast<NMHDR*>(lParam)->idFrom <= static_cast<UINT_PTR>(last))                                \
        FW_DETAIL_HANDLE(func(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam), bHandled))

// The qualified call runs the base class's map directly, not through a virtual override. It passes
// no map id, so the base's section 0 runs whatever section this entry sits in.
#define FW_CHAIN_MSG_MAP(baseClass)                                                                             \
    if (baseClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult)) return TRUE;

// Like FW_CHAIN_MSG_MAP, but selects the base's section mapId.
#define FW_CHAIN_MSG_MAP_ALT(baseClass, mapId)                                                                  \
    if (baseClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, mapId)) return TRUE;

// The member's map receives this window's hWnd and parameters unchanged, with map id 0.
#define FW_CHAIN_MSG_MAP_MEMBER(member)                                                                         \
    if ((member).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult)) return TRUE;

#define FW_CHAIN_MSG_MAP_ALT_MEMBER(member, mapId)                                                              \
    if ((member).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, mapId)) return TRUE;
