#include "ViewCommands.h"

#include "CommandManager.h"
#include "CommandParams.h"
#include "PendingFeatures.h"

void RunViewCommand(unsigned number)
{
    CommandManager::Instance()->GetCommand(number)();
}

void RunViewCommand(unsigned number, const boost::any& argument)
{
    CommandManager::Instance()->GetParamCommand(number)(argument);
}

void RunExtractCommand(const std::vector<boost::shared_ptr<ArchiveItem>>& items)
{
    RunViewCommand(kCommandExtract, boost::any(StdExtarctArchiveParam(std::wstring(), items, CommandCompletion())));
}
