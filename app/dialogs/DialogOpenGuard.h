// The dialog-open flag: raised while one of the program's dialogs is open, so that nothing is
// dropped on the main window meanwhile. It is a plain flag, not a count: the first dialog to
// go lowers it, whoever raised it.
#pragma once

void SetDialogOpenFlag();
void ClearDialogOpenFlag();
bool IsDialogOpen();

// A dialog's member: raises the flag when the dialog is made and lowers it when it goes.
class DialogOpenGuard {
public:
    DialogOpenGuard() { SetDialogOpenFlag(); }
    ~DialogOpenGuard() { ClearDialogOpenFlag(); }
    DialogOpenGuard(const DialogOpenGuard&) = delete;
    DialogOpenGuard& operator=(const DialogOpenGuard&) = delete;
};
