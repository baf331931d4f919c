// Where a context menu opens that the keyboard asked for (Shift+F10, the menu key): such a
// request carries no point of its own, so the menu opens at the item it is about.
#pragma once

#include <windows.h>

// The request came from the keyboard: its point is (-1, -1).
bool IsKeyboardMenuRequest(LPARAM lParam);

// In screen coordinates: below the start of the item's rectangle (client coordinates of the
// window), kept within the window's client area; the client area's top-left corner when there
// is no item.
POINT KeyboardMenuPoint(HWND window, const RECT* item);
