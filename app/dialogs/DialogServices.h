// What the operation dialogs take from the application around them: the encryption method
// of the archiver settings and the main window (owner of the result dialog).
#pragma once

#include "foundation/MainWindowProvider.h"

#include <windows.h>

namespace dialogs {

int GetEncryptionMethodSetting();
// Changes the setting without writing the settings file.
void SetEncryptionMethodSetting(int method);

// The main frame's window; null while the application has none.
HWND GetMainWindowHandle();

// A warning box with an OK button over owner: the text of textId, the program's name as caption.
void ShowDialogWarning(HWND owner, int textId);

} // namespace dialogs
