/*
 * Drives the test thread's own message queue and builds keyboard input for windows on that thread.
 * PumpUntil and PumpPending dispatch through TranslateMessage and DispatchMessageW as a message
 * loop would. The key posters build the lParam bit fields of keyboard messages, and the lookups
 * search the thread's top-level windows and map rectangles.
 */
#include "WindowTestSupport.h"

namespace wintest {

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            // The condition is tested after every dispatched message, so pumping stops as soon as
            // it holds rather than after draining the queue.
            if (done()) return true;
        }
        if (done()) return true;
        // Unsigned subtraction gives the right elapsed time even across a tick count wrap.
        DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed, QS_ALLINPUT);
    }
}

void PumpPending()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

std::wstring ClassNameOf(HWND window)
{
    wchar_t name[256] = L"";
    ::GetClassNameW(window, name, 256);
    return name;
}

RECT RectInParent(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void PostKey(HWND window, WPARAM key, bool alt)
{
    UINT scan = ::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    // Repeat count 1, the scan code in bits 16 to 23, and bit 29 set for a key pressed with Alt.
    LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16) | (alt ? (1 << 29) : 0);
    // Bits 30 and 31 mark a key that was down and is being released.
    LPARAM up = down | (1u << 30) | (1u << 31);
    ::PostMessageW(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, down);
    ::PostMessageW(window, alt ? WM_SYSKEYUP : WM_KEYUP, key, up);
}

void PostAltAlone(HWND window)
{
    UINT scan = ::MapVirtualKeyW(VK_MENU, MAPVK_VK_TO_VSC);
    LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16) | (1 << 29);
    ::PostMessageW(window, WM_SYSKEYDOWN, VK_MENU, down);
    ::PostMessageW(window, WM_SYSKEYUP, VK_MENU, down | (1u << 30) | (1u << 31));
}

HWND ShownWindowWithChild(int childId)
{
    struct Search {
        int childId;
        HWND found;
    } search{childId, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto* search = reinterpret_cast<Search*>(param);
            // TRUE keeps enumerating; FALSE stops at the first shown window that has that child.
            if (!::IsWindowVisible(window) || !::GetDlgItem(window, search->childId)) return TRUE;
            search->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace wintest
