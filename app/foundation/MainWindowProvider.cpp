#include "MainWindowProvider.h"

#include "framework/Window.h"

namespace {

PVOID volatile g_provider = nullptr;

} // namespace

IMainWindowProvider* GetMainWindowProvider()
{
    return static_cast<IMainWindowProvider*>(::InterlockedCompareExchangePointer(&g_provider, nullptr, nullptr));
}

void SetMainWindowProvider(IMainWindowProvider* provider)
{
    if (!provider) ClearMainWindowProvider();
    else ::InterlockedCompareExchangePointer(&g_provider, provider, nullptr);
}

void ClearMainWindowProvider()
{
    ::InterlockedExchangePointer(&g_provider, nullptr);
}

HWND MainWindowHandle()
{
    IMainWindowProvider* provider = GetMainWindowProvider();
    return provider ? provider->GetMainWindow() : nullptr;
}

HWND DialogOwner()
{
    if (HWND active = fw::UsableOwner(::GetActiveWindow())) return active;
    return fw::UsableOwner(MainWindowHandle());
}

bool TakeMainWindowLock(bool waitCursor)
{
    IMainWindowProvider* provider = GetMainWindowProvider();
    if (!provider) return false;
    provider->LockMainWindow(waitCursor);
    return true;
}

void GiveBackMainWindowLock()
{
    if (IMainWindowProvider* provider = GetMainWindowProvider()) provider->UnlockMainWindow();
}

MainWindowLock::MainWindowLock(bool waitCursor) : locked_(TakeMainWindowLock(waitCursor)) {}

MainWindowLock::~MainWindowLock()
{
    if (locked_) GiveBackMainWindowLock();
}
