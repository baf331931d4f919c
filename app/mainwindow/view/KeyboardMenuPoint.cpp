/*
 * Places keyboard-requested context menus at the item's lower-left corner, clamped into the client
 * area, in screen coordinates.
 */
#include "KeyboardMenuPoint.h"

#include <algorithm>

bool IsKeyboardMenuRequest(LPARAM lParam) { return static_cast<DWORD>(lParam) == 0xFFFFFFFF; }

POINT KeyboardMenuPoint(HWND window, const RECT* item)
{
    POINT point{0, 0};
    if (item) {
        RECT client{};
        ::GetClientRect(window, &client);
        // An item with left -5 opens at x 0.
        point.x = std::max(client.left, std::min(item->left, client.right));
        point.y = std::max(client.top, std::min(item->bottom, client.bottom));
    }
    ::ClientToScreen(window, &point);
    return point;
}
