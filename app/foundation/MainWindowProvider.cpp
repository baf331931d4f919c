#include "MainWindowProvider.h"

#include "Window.h"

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

HWND DialogOwner()
{
    if (HWND active = fw::UsableOwner(::GetActiveWindow())) return active;
    IMainWindowProvider* provider = GetMainWindowProvider();
    return provider ? fw::UsableOwner(provider->GetMainWindow()) : nullptr;
}

MainWindowLock::MainWindowLock(bool waitCursor)
{
    if (IMainWindowProvider* provider = GetMainWindowProvider()) {
        provider->LockMainWindow(waitCursor);
        locked_ = true;
    }
}

MainWindowLock::~MainWindowLock()
{
    if (!locked_) return;
    if (IMainWindowProvider* provider = GetMainWindowProvider()) provider->UnlockMainWindow();
}
