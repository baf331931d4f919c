#include "MessagePump.h"

#include <windows.h>

// Waits in GetMessage, as the thread's own loop does. Polling instead (PeekMessage until the
// queue is empty, then a wait) costs one look into an empty queue per message, and under Wine
// that look also polls the display connection and yields the processor: this loop answers
// every report of an operation run on the GUI thread's behalf, so each report would pay for it.
bool DispatchMessagesUntil(const boost::function<bool()>& done)
{
    if (done()) return true;
    // Wakes the loop now and then, for a condition that changed without a message.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, nullptr);
    bool quit = false;
    MSG msg;
    while (!done()) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) continue;
        if (got == 0) {
            // The request is put back for the outer loop.
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            quit = true;
            break;
        }
        if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    if (timer) ::KillTimer(nullptr, timer);
    return !quit || done();
}
