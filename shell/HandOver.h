// Handing files dropped onto an archive to a running program window that shows that archive.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ravoshell {

// How long one window may take to answer; a window that does not answer in time does not accept.
const UINT kHandOverTimeoutMs = 2000;

// Offers the list (the dropped paths, the target archive last) to every top-level window whose
// title holds "ravo" in any letter case, in the system's order, until one accepts it.
bool HandOffToRunningInstance(const std::vector<std::wstring>& paths);

// The window's title, read at its full length without a message to the window.
std::wstring GetWindowTitle(HWND window);

} // namespace ravoshell
