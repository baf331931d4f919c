/*
 * Answers each transfer request from the view by running the matching command on the dispatcher.
 * The request's arguments are wrapped in that command's parameter object. The title update runs
 * the plain command without parameters.
 */
#include "TransferCommands.h"

#include "commands/CommandParams.h"
#include "commands/ECommand.h"
#include "commands/ICommandDispatcher.h"

void TransferCommands::OpenArchive(const std::wstring& path)
{
    // The completion is default-made, so nothing is passed back to the caller when the opening
    // ends.
    RunParamCommand(commands_, ECommand::OpenArchive, OpenArchiveParam(path, CommandCompletion(), true));
}

void TransferCommands::UpdateTitle()
{
    commands_.GetCommand(ECommand::UpdateTitle)();
}

void TransferCommands::OfferFiles(const std::vector<std::wstring>& paths)
{
    // No archive name is given; the dropped paths alone go to the drop command.
    RunParamCommand(commands_, ECommand::DropFiles,
                    DropArchiveParam(std::wstring(), paths, true, false, CommandCompletion()));
}

void TransferCommands::ExtractItems(const std::wstring& folder,
                                    const std::vector<boost::shared_ptr<ArchiveItem>>& items,
                                    boost::function<void(bool)> completion)
{
    // The caller's completion is handed on unchanged and receives the extraction's bool result.
    RunParamCommand(commands_, ECommand::ExtractFromArchive, StdExtarctArchiveParam(folder, items, completion));
}
