#include "MainWindowProvider.h"

namespace {

PVOID volatile g_provider = nullptr;

} // namespace

IMainWindowProvider* GetMainWindowProvider()
{
    return static_cast<IMainWindowProvider*>(::InterlockedCompareExchangePointer(&g_provider, nullptr, nullptr));
}

void SetMainWindowProvider(IMainWindowProvider* provider)
{
    ::InterlockedExchangePointer(&g_provider, provider);
}
