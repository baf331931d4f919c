// Helpers for tests that run jobs on the GUI thread (the test's main thread).
#pragma once

#include <windows.h>

#include <functional>

namespace guitest {

// Dispatches the GUI thread's messages until done() holds or the time is up; returns done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);
// Dispatches whatever is queued now, for the given time.
// Pumps until every job queued for the GUI thread has run.
bool PumpQueuedJobs();
// A top-level window of this process with the given class and title (null when none).
HWND FindOwnWindow(const wchar_t* className, const wchar_t* title);

} // namespace guitest
