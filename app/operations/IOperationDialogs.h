// The dialogs that the archive operations open while they run, behind one face, so that the
// operations' logic can be driven without windows: a test installs its own answers. (Their
// questions in laid-out message boxes go through the message-box presenter instead.)
#pragma once

#include "TestResults.h"

#include <windows.h>

#include <string>

struct PasswordAnswer {
    INT_PTR code = IDCANCEL;   // 1 OK, 2 Cancel, 5 skip, -1 no dialog
    std::wstring password;     // the typed password after OK
};

class IOperationDialogs {
public:
    virtual ~IOperationDialogs() = default;

    // The password of an archive or item (DecryptDlg); without offerSkip the dialog has no
    // button to go on without it (opening an archive has nothing to skip).
    virtual PasswordAnswer AskPassword(const std::wstring& archivePath, bool showName, bool offerSkip,
                                       HWND owner) = 0;
    // A new password with confirmation (EncryptDlg); false when cancelled.
    virtual bool AskNewPassword(bool showMethod, std::wstring& password) = 0;
    // The result of an archive test (CheckArchiveDlgHolder).
    virtual void ShowTestResults(const TestResults& results, const std::wstring& archivePath, bool noError,
                                 unsigned errorCount) = 0;
};

// The dialogs in use: the windows, unless a replacement is installed. A program linked without
// the windows gets answers as if no dialog could be shown.
IOperationDialogs& GetOperationDialogs();

// The windows of the dialogs' library, which installs them when it is linked into a program.
void SetWindowOperationDialogs(IOperationDialogs& windows);

// Installs a replacement for its lifetime (tests of the operations' logic); the previous one
// comes back when it goes.
class OperationDialogsReplacement {
public:
    explicit OperationDialogsReplacement(IOperationDialogs& replacement);
    ~OperationDialogsReplacement();
    OperationDialogsReplacement(const OperationDialogsReplacement&) = delete;
    OperationDialogsReplacement& operator=(const OperationDialogsReplacement&) = delete;

private:
    IOperationDialogs* previous_;
};
