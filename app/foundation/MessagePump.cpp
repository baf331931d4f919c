#include "MessagePump.h"

#include <windows.h>

namespace {

// Dispatches the messages waiting at the moment; false when a quit request came.
bool DispatchWaiting()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return true;
}

} // namespace

bool DispatchMessagesUntil(const boost::function<bool()>& done)
{
    while (!done()) {
        if (!DispatchWaiting()) return done();
        if (done()) break;
        // Wakes for the next message; the period only bounds a wait for a condition that
        // changed without one.
        ::MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    return true;
}
