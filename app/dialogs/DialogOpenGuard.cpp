/*
 * Reads and writes the dialog-open flag in the setting manager's application state; nothing is
 * counted, so each call overrides the last.
 */
#include "DialogOpenGuard.h"

#include "SettingManager.h"

void SetDialogOpenFlag()
{
    GetSettingManager()->GetAppState().dialogOpen.Set(true);
}

void ClearDialogOpenFlag()
{
    GetSettingManager()->GetAppState().dialogOpen.Set(false);
}

bool IsDialogOpen()
{
    return GetSettingManager()->GetAppState().dialogOpen.Get();
}
