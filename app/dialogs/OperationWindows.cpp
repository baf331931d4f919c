#include "operations/IOperationDialogs.h"

#include "CheckArchiveDlgHolder.h"
#include "DecryptDlg.h"
#include "EncryptDlg.h"

namespace {

class WindowOperationDialogs : public IOperationDialogs {
public:
    PasswordAnswer AskPassword(const std::wstring& archivePath, bool showName, bool offerSkip, HWND owner) override
    {
        DecryptDlg dialog(archivePath, showName);
        dialog.OfferSkip(offerSkip);
        PasswordAnswer answer;
        answer.code = dialog.DoModal(owner);
        if (answer.code == IDOK) answer.password = dialog.GetPassword();
        return answer;
    }

    bool AskNewPassword(bool showMethod, std::wstring& password) override
    {
        EncryptDlg dialog(showMethod);
        if (!dialog.DoModal()) return false;
        password = dialog.GetPassword();
        return true;
    }

    void ShowTestResults(const TestResults& results, const std::wstring& archivePath, bool noError,
                         unsigned errorCount) override
    {
        CheckArchiveDlgHolder holder(results, archivePath, noError, errorCount);
        holder.Run();
    }
};

// Installs the windows before the program's main runs.
struct Installation {
    Installation()
    {
        static WindowOperationDialogs windows;
        SetWindowOperationDialogs(windows);
    }
};

const Installation g_installation;

} // namespace

// Named to the linker by this library's users, so that this file and its installation are
// linked into every program that links the dialogs.
extern "C" void RavoOperationWindowsLinked() {}
