// The dialogs that the commands on the open archive as a whole ask for.
#include "Application.h"

#include "dialogs/EncryptDlg.h"
#include "dialogs/splitdrop/SplitMergeDlg.h"

bool Application::AskSplitMerge(const SplitMergeSource& source, SplitMergeChoice& choice)
{
    SplitMergeDlg dialog(source);
    if (dialog.DoModal() != IDOK) return false;
    choice = dialog.GetChoice();
    return true;
}

bool Application::AskEncryptionPassword(bool zip, std::wstring& password)
{
    EncryptDlg dialog(zip);
    if (!dialog.DoModal()) return false;
    password = dialog.GetPassword();
    return true;
}
