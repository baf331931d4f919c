// What the add commands ask of the program around them.
#include "Application.h"

#include "application/AddDroppedFiles.h"
#include "application/CommandExecutors.h"
#include "dialogs/splitdrop/AddDroppedDlg.h"
#include "model/ArchiveModel.h"

bool Application::CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>& archive, int operation)
{
    return session_->CheckArchiveOperationAllowed(archive, operation);
}

bool Application::ShowAddDroppedDialog(const std::vector<std::wstring>& paths)
{
    // The dialog proposes the target; the user's choice runs through the numbered commands.
    AddDroppedDlg dialog(paths, model_.get());
    return dialog.Init(std::wstring()) && AddDroppedFiles(commands_, model_.get(), dialog.GetChoice());
}

void Application::ExitProgram()
{
    GUIThreadCommandExecutor::Instance()->Execute(commands_.GetCommand(ECommand::Exit));
}
