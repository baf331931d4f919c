/*
 * Message-pumping helpers for tests that run jobs on the GUI thread. PumpUntil waits and
 * dispatches this thread's messages until a condition holds or time runs out, PumpQueuedJobs
 * applies it to the process window's job queue, and FindOwnWindow walks top-level windows to find
 * one owned by this process.
 */
#include "GuiTestSupport.h"

#include "foundation/ProcessWindow.h"

namespace guitest {

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!done()) {
        // The unsigned subtraction still gives the right elapsed time if the tick count wraps.
        if (::GetTickCount() - start > timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return true;
}

bool PumpQueuedJobs()
{
    return PumpUntil([] { return ProcessWindow::Instance().QueuedJobs() == 0; });
}

HWND FindOwnWindow(const wchar_t* className, const wchar_t* title)
{
    HWND found = nullptr;
    // Passing the previous match continues the search after it, skipping windows from other
    // processes that have the same class and title.
    while ((found = ::FindWindowExW(nullptr, found, className, title)) != nullptr) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(found, &process);
        if (process == ::GetCurrentProcessId()) return found;
    }
    return nullptr;
}

} // namespace guitest
