/*
 * Runs the status bar's command and then the title's, on each change.
 */
#include "StatusView.h"

#include "commands/ECommand.h"
#include "commands/ICommandDispatcher.h"

void StatusView::Update()
{
    commands_.GetCommand(ECommand::UpdateStatusBar)();
    commands_.GetCommand(ECommand::UpdateTitle)();
}
