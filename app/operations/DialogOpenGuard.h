// The dialog-open flag: raised while one of the program's dialogs is open, so that nothing is
// dropped on the main window meanwhile. Dialogs open over each other, so the flag counts them:
// it falls only when the last one goes.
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
