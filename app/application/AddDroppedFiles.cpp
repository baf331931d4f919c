#include "AddDroppedFiles.h"

#include "commands/CommandParams.h"
#include "commands/ECommand.h"
#include "commands/ICommandDispatcher.h"
#include "model/ArchiveModel.h"

namespace {

void AddToOpenArchive(ICommandDispatcher& commands, const AddDroppedChoice& choice)
{
    RunParamCommand(commands, ECommand::AddToArchive,
                    AddToArchiveParam(SourceList(), CommandCompletion(), choice.files, choice.properties, true, false));
}

} // namespace

bool AddDroppedFiles(ICommandDispatcher& commands, ArchiveModel* model, const AddDroppedChoice& choice)
{
    if (choice.plan.closeOpenArchive) commands.GetCommand(ECommand::CloseArchive)();

    switch (choice.plan.action) {
    case DroppedAddAction::AddToOpenArchive:
        if (!model || !model->GetArchive()) return false;
        AddToOpenArchive(commands, choice);
        return true;
    case DroppedAddAction::CreateArchive:
        RunParamCommand(commands, ECommand::NewArchive,
                        NewArchiveParam(choice.targetPath, SourceList(), CommandCompletion(), choice.files,
                                        choice.properties));
        return true;
    case DroppedAddAction::OpenAndAdd: {
        // The open runs on the archive's worker; the add follows in its completion, which keeps
        // its own copy of the choice.
        ICommandDispatcher* dispatcher = &commands;
        RunParamCommand(commands, ECommand::OpenArchive,
                        OpenArchiveParam(choice.targetPath,
                                         [dispatcher, choice](bool opened) {
                                             if (opened) AddToOpenArchive(*dispatcher, choice);
                                         },
                                         true));
        return true;
    }
    case DroppedAddAction::RefuseExistingVolumes:
        break;
    }
    return false;
}
