#include "DialogServices.h"

#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxes.h"
#include "resource.h"
#include "settings/SettingManager.h"

namespace dialogs {

int GetEncryptionMethodSetting()
{
    return GetSettingManager()->GetArchiver().encryption.Get();
}

void SetEncryptionMethodSetting(int method)
{
    GetSettingManager()->GetArchiver().encryption.Set(method);
}

HWND GetMainWindowHandle()
{
    return MainWindowHandle();
}

void ShowDialogWarning(HWND owner, int textId)
{
    try {
        ShowWarning(MessageFormat(static_cast<unsigned>(textId)), MessageFormat(IDS_PROGRAM_NAME),
                    MB_OK, owner, true);
    } catch (const std::exception&) {
        // A damaged text must not end the dialog's window procedure; the dialog stays open.
    }
}

} // namespace dialogs
