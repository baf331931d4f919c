/*
 * Gives the view tests one command table for the whole program, and pumps the thread's messages so
 * that windows a test creates can handle them while the test waits.
 */
#include "ViewTestWindows.h"

#include "application/CommandManager.h"

namespace viewtest {

CommandManager& Commands()
{
    // A function-local static, built on the first call and shared by every later one.
    static CommandManager table;
    return table;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!done()) {
        // Unsigned DWORD subtraction keeps the elapsed time right even when GetTickCount wraps
        // around.
        if (::GetTickCount() - start > timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpPending();
    }
    return true;
}

void PumpPending()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

} // namespace viewtest
