#include "AddDroppedFiles.h"

#include "commands/CommandParams.h"
#include "commands/ECommand.h"
#include "commands/ICommandDispatcher.h"
#include "foundation/MessagePump.h"
#include "model/ArchiveModel.h"
#include "settings/SettingManager.h"

#include <boost/make_shared.hpp>

namespace {

// Dispatches this thread's messages until the operations asked of the open archive so far have
// ended here; false when the program was told to quit meanwhile.
bool AwaitOperationsOnOpenArchive(ArchiveModel* model)
{
    boost::shared_ptr<Archive> archive = model ? model->GetArchive() : boost::shared_ptr<Archive>();
    if (!archive) return true;
    const auto ended = boost::make_shared<bool>(false);
    archive->AfterOperations([ended] { *ended = true; });
    // Not held meanwhile: an operation that fails closes the archive.
    archive.reset();
    return DispatchMessagesUntil([ended] { return *ended; });
}

// The add encrypts with the password given in the dialog, whatever was opened since.
void TakePasswordOf(const AddDroppedChoice& choice)
{
    if (choice.properties.encrypt) GetSettingManager()->GetArchiver().password.Set(choice.password);
}

void AddToOpenArchive(ICommandDispatcher& commands, const AddDroppedChoice& choice)
{
    TakePasswordOf(choice);
    RunParamCommand(commands, ECommand::AddToArchive,
                    AddToArchiveParam(SourceList(), CommandCompletion(), choice.files, choice.properties, true, false));
}

} // namespace

bool AddDroppedFiles(ICommandDispatcher& commands, ArchiveModel* model, const AddDroppedChoice& choice)
{
    // The dialog of a hand-over can be answered while an operation started before it still runs
    // on the open archive (the next hand-over's dialog opens before that operation has locked
    // the window). Closing, replacing or adding to the archive would wait for its worker, which
    // may itself be waiting for this thread: the choice is carried out once they are done.
    if (!AwaitOperationsOnOpenArchive(model)) return false;
    if (choice.plan.closeOpenArchive) commands.GetCommand(ECommand::CloseArchive)();

    switch (choice.plan.action) {
    case DroppedAddAction::AddToOpenArchive:
        if (!model || !model->GetArchive()) return false;
        AddToOpenArchive(commands, choice);
        return true;
    case DroppedAddAction::CreateArchive:
        TakePasswordOf(choice);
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
