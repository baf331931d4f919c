// What the operation dialogs take from the application around them: the encryption method
// of the archiver settings, the dialog-open flag that refuses drops while a dialog is up,
// and the main window (owner of the result dialog, locked while it is shown).
#pragma once

#include <windows.h>

namespace dialogs {

int GetEncryptionMethodSetting();
// Changes the setting without writing the settings file.
void SetEncryptionMethodSetting(int method);

bool IsDialogOpenFlagSet();

// Sets the dialog-open flag for its lifetime. The flag is not counted: the first guard to
// go clears it, whoever set it.
class DialogOpenGuard {
public:
    DialogOpenGuard();
    ~DialogOpenGuard();
    DialogOpenGuard(const DialogOpenGuard&) = delete;
    DialogOpenGuard& operator=(const DialogOpenGuard&) = delete;
};

// The main frame's window; null while the application has none.
HWND GetMainWindowHandle();

// Locks the main window for its lifetime (nothing while there is no application).
class MainWindowLockScope {
public:
    explicit MainWindowLockScope(bool waitCursor);
    ~MainWindowLockScope();
    MainWindowLockScope(const MainWindowLockScope&) = delete;
    MainWindowLockScope& operator=(const MainWindowLockScope&) = delete;

private:
    bool locked_ = false;
};

} // namespace dialogs

namespace dialogs {

// A warning box with an OK button over owner: the text of textId, the program's name as caption.
void ShowDialogWarning(HWND owner, int textId);

} // namespace dialogs
