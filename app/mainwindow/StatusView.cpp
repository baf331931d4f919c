#include "StatusView.h"

#include "CommandManager.h"
#include "ECommand.h"

void StatusView::Update()
{
    CommandManager* commands = CommandManager::Instance();
    commands->GetCommand(ECommand::UpdateStatusBar)();
    commands->GetCommand(ECommand::UpdateTitle)();
}
