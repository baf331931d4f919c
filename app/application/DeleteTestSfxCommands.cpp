/*
 * Binds the delete, test and self-extractor commands, plus the comment and about dialogs, to the
 * command table, and carries them out on the archive the model holds. The handlers without a
 * record build one with an empty completion and pass it to the record handler, so both routes
 * share one body. Each early stop goes through EndEarly, while a started operation hands the
 * completion to the host's callback. OnMakeSfx has no completion, so its early returns report
 * nothing.
 */
#include "DeleteTestSfxCommands.h"

#include "CommandManager.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/CommentsDlg.h"
#include "dialogs/DeleteDlg.h"
#include "foundation/MessageBoxes.h"
#include "model/Archive.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "resource.h"

namespace {

// A handler that stops before an operation starts still tells the completion, once.
void EndEarly(const CommandCompletion& completion)
{
    if (completion) completion(false);
}

} // namespace

std::wstring SelfExtractorPathFor(const std::wstring& archivePath)
{
    const std::wstring name = GetFileNamePart(archivePath);
    // The dot is searched in the file-name part only, so a dot in a folder name is never taken for
    // an extension: for C:\a.b\data the title stays data and the result is C:\a.b\data.exe.
    const size_t dot = name.rfind(L'.');
    const std::wstring title = dot == std::wstring::npos ? name : name.substr(0, dot);
    const std::wstring folder = GetDirectoryPart(archivePath);
    // With no folder part the bare title plus .exe is returned instead of being combined with an
    // empty folder.
    return folder.empty() ? title + L".exe" : CombinePath(folder, title + L".exe");
}

DeleteTestSfxCommands::DeleteTestSfxCommands(ArchiveModel& model, IDeleteTestSfxHost& host)
    : model_(model), host_(host)
{
}

namespace {

// A dialog front made on the stack, run and dropped; its answer is not used.
template <class Dialog>
void ShowDialog()
{
    Dialog dialog;
    dialog.DoModal();
}

} // namespace

void DeleteTestSfxCommands::Register(CommandManager& commands)
{
    // DeleteFromArchive and TestArchive each get two registrations under one id: a plain handler
    // and one that takes a record.
    commands.SetCommand(ECommand::DeleteFromArchive, [this] { OnDelete(); });
    commands.SetParamCommand<void, const DeleteFromArchiveParam&>(
        ECommand::DeleteFromArchive, [this](const DeleteFromArchiveParam& param) { DeleteFromArchive(param); });
    commands.SetCommand(ECommand::TestArchive, [this] { OnTestArchive(); });
    commands.SetParamCommand<void, const TestParam&>(ECommand::TestArchive,
                                                     [this](const TestParam& param) { TestArchive(param); });
    commands.SetCommand(ECommand::MakeSfx, [this] { OnMakeSfx(); });
    // ShowDialog instantiations are plain function pointers, so these two handlers capture
    // nothing.
    commands.SetCommand(ECommand::EditComment, &ShowDialog<CommentsDlg>);
    commands.SetCommand(ECommand::ShowAbout, &ShowDialog<AboutDlg>);
}

void DeleteTestSfxCommands::OnDelete()
{
    // true asks for the dialog; the empty completion means nobody waits for the outcome.
    DeleteFromArchive(DeleteFromArchiveParam(host_.GetSelectedItems(), true, CommandCompletion()));
}

void DeleteTestSfxCommands::DeleteFromArchive(const DeleteFromArchiveParam& param)
{
    const CommandCompletion completion = param.GetOnFinish();
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    // EndEarly returns void, so it can be the operand of return and end the handler in one line.
    if (!archive) return EndEarly(completion);
    if (archive->IsEmpty()) {
        ShowInformation(MessageFormat(IDS_NOTHING_TO_DELETE), MessageFormat(IDS_DELETE_CAPTION), MB_OK);
        return EndEarly(completion);
    }
    if (!host_.CheckArchiveOperationAllowed(archive, OpDelete)) return EndEarly(completion);

    ItemList items = param.GetItems();
    if (param.GetShowDialog()) {
        int choice = -1;
        // The dialog is told whether the view had a selection; choice stays as the host sets it.
        if (!host_.AskWhatToDelete(!items.empty(), choice)) return EndEarly(completion);
        if (choice == DeleteDlg::WholeContent) {
            if (ShowWarning(MessageFormat(IDS_ASK_DELETE_ALL_CONTENT), MessageFormat(IDS_PROGRAM_NAME), MB_YESNO) !=
                IDYES)
                return EndEarly(completion);
            // The root folder stands for every item below it.
            items.assign(1, archive->GetRootFolder());
        } else if (choice != DeleteDlg::SelectedItems) {
            // Any other choice, the -1 of an unchecked dialog included, stops without deleting.
            return EndEarly(completion);
        }
    }
    // Without the dialog the record's items are passed as given; from here the completion rides on
    // the callback and is not called in this handler.
    archive->DeleteItems(items, host_.CreateOperationCallback(OpDelete, completion));
}

void DeleteTestSfxCommands::OnTestArchive()
{
    TestArchive(TestParam(CommandCompletion()));
}

void DeleteTestSfxCommands::TestArchive(const TestParam& param)
{
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    if (!archive) return EndEarly(param.GetOnFinish());
    archive->Test(host_.CreateOperationCallback(OpTest, param.GetOnFinish()));
}

void DeleteTestSfxCommands::OnMakeSfx()
{
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    if (!archive) return;
    // Example: C:\x\data.zip gives the target C:\x\data.exe.
    const std::wstring archivePath = archive->GetPath();
    const std::wstring path = SelfExtractorPathFor(archivePath);
    if (FileExists(path)) {
        // An archive that is itself named .exe would be written over while it is open.
        if (CompareNoCase(path, archivePath) == 0 || IsSameFileOnDisk(path, archivePath)) {
            // The target path is fed into the message text through operator%.
            ShowError(MessageFormat(IDS_CANNOT_CREATE_FILE) % path, MessageFormat(IDS_PROGRAM_NAME), MB_OK);
            return;
        }
        // Declining keeps the existing file and starts nothing.
        if (ShowQuestion(MessageFormat(IDS_ASK_REPLACE_TARGET) % path, MessageFormat(IDS_PROGRAM_NAME), MB_YESNO) !=
            IDYES)
            return;
    }
    // The self-extractor is written as an OpAdd operation, with an empty completion; its outcome
    // goes only through the callback.
    archive->MakeSfx(path, host_.CreateOperationCallback(OpAdd, OperationCompletion()));
}
