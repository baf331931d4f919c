#include "ViewTestWindows.h"

#include "application/CommandManager.h"
#include "foundation/MainWindowProvider.h"

namespace viewtest {

CommandManager& Commands()
{
    static CommandManager table;
    return table;
}

IMainWindowProvider& UnlockedMainWindow()
{
    struct Unlocked : IMainWindowProvider {
        void LockMainWindow(bool) override {}
        void UnlockMainWindow() override {}
        HWND GetMainWindow() override { return nullptr; }
    };
    static Unlocked mainWindow;
    return mainWindow;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    while (!done()) {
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
