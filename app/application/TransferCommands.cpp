#include "TransferCommands.h"

#include "CommandManager.h"
#include "CommandParams.h"
#include "ECommand.h"

void TransferCommands::OpenArchive(const std::wstring& path)
{
    RunParamCommand(ECommand::OpenArchive, OpenArchiveParam(path, CommandCompletion(), true));
}

void TransferCommands::UpdateTitle()
{
    CommandManager::Instance()->GetCommand(ECommand::UpdateTitle)();
}

void TransferCommands::OfferFiles(const std::vector<std::wstring>& paths)
{
    RunParamCommand(ECommand::DropFiles, DropArchiveParam(std::wstring(), paths, true, false, CommandCompletion()));
}

void TransferCommands::ExtractItems(const std::wstring& folder,
                                    const std::vector<boost::shared_ptr<ArchiveItem>>& items,
                                    boost::function<void(bool)> completion)
{
    RunParamCommand(ECommand::ExtractFromArchive, StdExtarctArchiveParam(folder, items, completion));
}
