#include "DialogOpenGuard.h"

#include "settings/SettingManager.h"

#include <mutex>

namespace {

// The open dialogs, from any thread; the settings value mirrors whether there is one.
std::mutex g_lock;
unsigned g_openDialogs = 0;

void Mirror()
{
    GetSettingManager()->GetAppState().dialogOpen.Set(g_openDialogs != 0);
}

} // namespace

void SetDialogOpenFlag()
{
    std::lock_guard<std::mutex> hold(g_lock);
    ++g_openDialogs;
    Mirror();
}

void ClearDialogOpenFlag()
{
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_openDialogs != 0) --g_openDialogs;
    Mirror();
}

bool IsDialogOpen()
{
    return GetSettingManager()->GetAppState().dialogOpen.Get();
}
