#include "StatusView.h"

#include "ECommand.h"
#include "ICommandDispatcher.h"

void StatusView::Update()
{
    commands_.GetCommand(ECommand::UpdateStatusBar)();
    commands_.GetCommand(ECommand::UpdateTitle)();
}
