/*
 * Provides the process-wide set of dialogs that operations use to ask for passwords and to show
 * test results. GetOperationDialogs returns whatever g_current points at: the window-based set,
 * unless an OperationDialogsReplacement object is alive. Each replacement swaps its own set in and
 * restores the one it found when it is destroyed, so nested replacements must be destroyed in the
 * reverse order of their creation.
 */
#include "IOperationDialogs.h"

#include "DecryptDlg.h"
#include "EncryptDlg.h"

#include <atomic>

namespace {

class WindowOperationDialogs : public IOperationDialogs {
public:
    PasswordAnswer AskPassword(const std::wstring& archivePath, bool showName, bool offerSkip, HWND owner) override
    {
        DecryptDlg dialog(archivePath, showName);
        dialog.OfferSkip(offerSkip);
        PasswordAnswer answer;
        answer.code = dialog.DoModal(owner);
        // The password is read only after OK. Any other code, such as Cancel, returns the answer
        // with its password left as it was constructed.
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

WindowOperationDialogs g_windows;
std::atomic<IOperationDialogs*> g_current{&g_windows};

} // namespace

IOperationDialogs& GetOperationDialogs()
{
    return *g_current.load();
}

OperationDialogsReplacement::OperationDialogsReplacement(IOperationDialogs& replacement)
    : previous_(g_current.exchange(&replacement))
{
}

OperationDialogsReplacement::~OperationDialogsReplacement()
{
    g_current.store(previous_);
}
