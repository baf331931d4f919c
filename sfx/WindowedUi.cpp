/*
 * Implements the run with dialogs. The thread that builds the object is taken as the window
 * thread. While RunExtraction's progress dialog is open, a password request from any other thread
 * goes through that dialog; otherwise a modal password box is shown directly.
 */
#include "WindowedUi.h"

#include "CDestinationDlg.h"
#include "CPasswordDlg.h"
#include "CProgressDlg.h"
#include "Texts.h"

namespace sfx {

WindowedUi::WindowedUi() : windowThread_(GetCurrentThreadId()) {}

bool WindowedUi::DialogPrompt::AskPassword(std::wstring& password, bool afterWrongOne)
{
    CPasswordDlg dialog(afterWrongOne);
    if (dialog.DoModal(::GetActiveWindow()) != IDOK) return false;
    password = dialog.Password();
    return true;
}

bool WindowedUi::AskPassword(std::wstring& password, bool afterWrongOne)
{
    // progress_ is set only while RunExtraction's dialog is running.
    if (GetCurrentThreadId() != windowThread_ && progress_)
        return progress_->AskPasswordFromWorker(password, afterWrongOne);
    return dialogPrompt_.AskPassword(password, afterWrongOne);
}

bool WindowedUi::ChooseDestination(const std::wstring& archiveName, std::wstring& folder)
{
    CDestinationDlg dialog(archiveName, folder);
    if (dialog.DoModal(nullptr) != IDOK) return false;
    folder = dialog.Folder();
    return true;
}

ExtractReport WindowedUi::RunExtraction(const std::function<ExtractReport(IExtractProgress&)>& work)
{
    CProgressDlg dialog(work, dialogPrompt_);
    progress_ = &dialog;
    INT_PTR result = dialog.DoModal(nullptr);
    progress_ = nullptr;
    // A result of -1 means the dialog could not be shown; the work then runs here, with the dialog
    // object as its progress sink.
    if (result == -1) {
        // Without a window the work still has to be done.
        return work(dialog);
    }
    // Otherwise the report is the one the dialog collected.
    return dialog.Report();
}

void WindowedUi::ShowError(const std::wstring& text)
{
    MessageBoxW(nullptr, text.c_str(), LoadText(IDS_TITLE).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

} // namespace sfx
