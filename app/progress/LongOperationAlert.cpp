/*
 * The installed replacement is swapped atomically; when none is installed, a static system alert
 * is used, built on GetTickCount, MessageBeep and FlashWindow.
 */
#include "LongOperationAlert.h"

#include <atomic>

namespace {

class SystemAlert : public ILongOperationAlert {
public:
    DWORD Now() override { return ::GetTickCount(); }
    void Signal(HWND mainWindow) override
    {
        ::MessageBeep(static_cast<UINT>(-1));
        ::FlashWindow(mainWindow, TRUE);
    }
};

SystemAlert g_system;
std::atomic<ILongOperationAlert*> g_installed{nullptr};

} // namespace

ILongOperationAlert& GetLongOperationAlert()
{
    ILongOperationAlert* installed = g_installed.load();
    return installed ? *installed : g_system;
}

ILongOperationAlert* SetLongOperationAlert(ILongOperationAlert* alert)
{
    return g_installed.exchange(alert);
}
