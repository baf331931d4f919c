// The add commands of the application: registration, and what they ask of the application.
#include "Application.h"

#include "AddDroppedDlg.h"
#include "AddDroppedFiles.h"
#include "ArchiveModel.h"
#include "CommandExecutors.h"
#include "CommandManager.h"
#include "TempsManager.h"

#include <boost/bind/bind.hpp>

using boost::placeholders::_1;

void Application::RegisterAddCommands()
{
    // Made here, on the GUI thread, before any command can reach it from another thread.
    Adding();
    CommandManager* commands = CommandManager::Instance();
    commands->SetCommand(ECommand::NewArchive, [this] { Adding().OnNewArchive(); });
    commands->SetParamCommand<void, const NewArchiveParam&>(
        ECommand::NewArchive, [this](const NewArchiveParam& param) { Adding().NewArchive(param); });
    commands->SetCommand(ECommand::AddToArchive, [this] { Adding().OnAddToArchive(); });
    commands->SetParamCommand<void, const AddToArchiveParam&>(
        ECommand::AddToArchive, [this](const AddToArchiveParam& param) { Adding().AddToArchive(param); });
    commands->SetParamCommand<void, const DropArchiveParam&>(
        ECommand::DropFiles, [this](const DropArchiveParam& param) { Adding().DropFiles(param); });
}

AddCommands& Application::Adding()
{
    if (!addCommands_)
        addCommands_.reset(new AddCommands(*model_, *TempsManager::Instance(), *this, GetWindowAddDialogs()));
    return *addCommands_;
}

bool Application::CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>& archive, int operation)
{
    return session_->CheckArchiveOperationAllowed(archive, operation);
}

bool Application::ShowAddDroppedDialog(const std::vector<std::wstring>& paths)
{
    // The dialog proposes the target; the user's choice runs through the numbered commands.
    AddDroppedDlg dialog(paths, model_.get());
    return dialog.Init(std::wstring()) && AddDroppedFiles(*CommandManager::Instance(), model_.get(), dialog.GetChoice());
}

void Application::ExitProgram()
{
    GUIThreadCommandExecutor::Instance()->Execute(CommandManager::Instance()->GetCommand(ECommand::Exit));
}
