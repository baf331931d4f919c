// Helpers for tests that drive real windows on the test's own thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace wintest {

// Dispatches the thread's messages (through the thread's hooks, as a message loop does)
// until done is true; false when it is still false after timeoutMs, which only guards
// against a test that would otherwise hang.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);

// Dispatches what is in the queue now, including what that posts in turn, until the queue
// is empty.
void PumpPending();

std::wstring ClassNameOf(HWND window);
// A shown top-level window of the calling thread that holds a child with the id (a progress
// dialog by its bar); null when there is none.
HWND ShownWindowWithChild(int childId);
// A rectangle of a window in its parent's client coordinates.
RECT RectInParent(HWND window);

// Posts a key as the keyboard driver would deliver it to the window (down and up); with alt
// as a system key.
void PostKey(HWND window, WPARAM key, bool alt = false);
// Posts Alt pressed and released alone.
void PostAltAlone(HWND window);

} // namespace wintest
