/*
 * Carries out the commands that create an archive, add to the open archive and take dropped files,
 * and registers their lambdas with the CommandManager. NewArchive and AddToArchive obtain their
 * list of items in one of three ways: the caller gives it, a scan builds it, or the add-files
 * dialog asks for it. A scan is started by StartScan, and a continuation bound with boost::bind
 * hands its result to OnNewArchiveFinished or OnAddFinished. The list then goes to
 * ArchiveModel::CreateArchive or Archive::AddFiles. An outcome decided before an operation
 * callback exists is reported through Complete; after that it goes through the callback the host
 * created. Dialogs run through OnGuiThread. DropFiles either shows the host's dialog or opens the
 * target archive and then reuses AddToArchive with the dropped paths as sources.
 */
#include "AddCommands.h"

#include "CommandExecutors.h"
#include "CommandManager.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResourceStrings.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "progress/ops/OperationChecks.h"
#include "resource.h"
#include "settings/RecentArchives.h"
#include "settings/SettingManager.h"
#include "temps/ITempsManager.h"

#include <boost/bind/bind.hpp>

using boost::placeholders::_1;

namespace {

// Callers often pass a default-constructed CommandCompletion, so an empty one is skipped rather
// than called.
void Complete(const CommandCompletion& onFinish, const OperationOutcome& outcome)
{
    if (onFinish) onFinish(outcome);
}

// The completion of a new archive: a success makes it the newest recent archive and starts a
// fresh temporary folder for it; a failure drops the temporary folder.
struct AddToRecentIfSucceedFunc {
    typedef void result_type;

    // The command's own completion, called last, after the temporary folder and recent list have
    // been updated.
    CommandCompletion callback;
    std::wstring path;
    // May be empty when the host has no recent list; operator() checks it before use.
    boost::shared_ptr<IRecentArchives> recent;
    // Not owned; it points at the AddCommands' temps manager, which must still exist when the
    // operation ends.
    ITempsManager* temps;

    void operator()(const OperationOutcome& outcome) const
    {
        if (outcome) {
            // On success the temporary folder is opened before the path is added to the recent
            // list. The caller's completion runs after both steps.
            temps->OpenTempFolder();
            if (recent) recent->Add(path);
        } else {
            temps->CloseTempFolder();
        }
        Complete(callback, outcome);
    }
};

// Runs a step that shows windows on the GUI thread; a caller on another thread waits for it.
void OnGuiThread(const boost::function<void()>& step)
{
    GUIThreadCommandExecutor::Instance()->Execute(step);
}

} // namespace

bool AddModeAddsNewItems(int addMode)
{
    // Only the values 2 and 4 mean replace-only; every other value, including one outside the
    // known modes, adds new items. For example, 0 gives true and 4 gives false.
    return addMode != 2 && addMode != 4;
}

AddCommands::AddCommands(ArchiveModel& model, ITempsManager& temps, IAddCommandsHost& host, IAddDialogs& dialogs)
    : model_(model), temps_(temps), host_(host), dialogs_(dialogs)
{
}

// Each command gets a plain form that uses defaults and a parameter form. The lambdas capture
// this, so this object must outlive every use the CommandManager makes of them.
void AddCommands::Register(CommandManager& commands)
{
    commands.SetCommand(ECommand::NewArchive, [this] { OnNewArchive(); });
    commands.SetParamCommand<void, const NewArchiveParam&>(ECommand::NewArchive,
                                                           [this](const NewArchiveParam& param) { NewArchive(param); });
    commands.SetCommand(ECommand::AddToArchive, [this] { OnAddToArchive(); });
    commands.SetParamCommand<void, const AddToArchiveParam&>(
        ECommand::AddToArchive, [this](const AddToArchiveParam& param) { AddToArchive(param); });
    commands.SetParamCommand<void, const DropArchiveParam&>(ECommand::DropFiles,
                                                            [this](const DropArchiveParam& param) { DropFiles(param); });
}

// Command 0 ----------------------------------------------------------------------------------------

void AddCommands::OnNewArchive()
{
    // With an empty path and no sources or files, NewArchive asks for everything: first the
    // new-archive dialog, then the add-files dialog.
    NewArchive(NewArchiveParam(std::wstring(), SourceList(), CommandCompletion(), FilePairList(),
                               CompressorProperties()));
}

void AddCommands::NewArchive(const NewArchiveParam& param)
{
    // These are copies, because the dialogs below may replace the path, extend the sources and
    // overwrite the settings.
    std::wstring path = param.GetArchivePath();
    SourceList sources = param.GetSources();
    FilePairList files = param.GetFiles();
    CompressorProperties settings = param.GetProperties();
    const CommandCompletion onFinish = param.GetOnFinish();
    CompressorInfo format;

    if (path.empty()) {
        // The dialog proposes the first source's folder as the name, in the folder above it.
        const std::wstring initial = sources.empty() ? std::wstring() : GetDirectoryPart(sources.front());
        NewArchiveChoice choice;
        bool chosen = false;
        // chosen and choice are captured by reference, which relies on OnGuiThread returning only
        // after the step has run.
        OnGuiThread([&] { chosen = dialogs_.AskNewArchive(host_.GetOwnerWindow(), initial, choice); });
        if (!chosen) {
            Complete(onFinish, false);
            return;
        }
        path = choice.path;
        if (!path.empty() && FileExists(path)) {
            // An existing file is never overwritten: the user may open it instead.
            const int answer = ShowQuestion(MessageFormat(IDS_ASK_OPEN_EXISTING_ARCHIVE) % path,
                                            MessageFormat(IDS_PROGRAM_NAME), MB_YESNO, host_.GetOwnerWindow());
            // The third argument of OpenArchiveParam is the async flag, as ArchiveSession reads
            // it. Either way this command reports false, because no new archive was made.
            if (answer == IDYES) host_.OpenArchive(OpenArchiveParam(path, CommandCompletion(), true));
            Complete(onFinish, false);
            return;
        }
        format = choice.format;
        // Only a single-file format with a chosen file takes that file as a source and the
        // dialog's properties; otherwise settings stay as the parameter gave them.
        if (format.singleFile && !choice.singleFile.empty()) {
            sources.push_back(choice.singleFile);
            settings = choice.properties;
        }
    } else {
        // When a path is given, the format is taken from it, and a formatName the caller set is
        // kept.
        FindCompressorForPath(path, format);
        if (settings.formatName.empty()) settings.formatName = format.name;
    }

    // Asked before anything is made, so that a cancelled dialog leaves everything as it was.
    if (sources.empty() && files.empty() && !ShowAddFilesDialog(sources, files, settings, format, true)) {
        Complete(onFinish, false);
        return;
    }

    // The completion is built only after every dialog has been answered, so a cancel never touches
    // the temporary folder or the recent list.
    AddToRecentIfSucceedFunc completion{onFinish, path, host_.GetRecentArchives(), &temps_};
    boost::shared_ptr<IClientCallback> callback = host_.CreateOperationCallback(OpCreate, completion);
    if (!sources.empty()) {
        // The bind copies callback, settings and path into the continuation; the scanned list
        // arrives as _1. The callback passed to the scan is the same one that drives the later
        // creation.
        StartScan(sources, callback,
                  boost::bind(&AddCommands::OnNewArchiveFinished, this, _1, callback, settings, path));
        return;
    }
    // Files were given directly, so the archive is created without a scan.
    CreateNewArchive(files, callback, settings, path);
}

void AddCommands::OnNewArchiveFinished(boost::shared_ptr<FilePairList> files,
                                       boost::shared_ptr<IClientCallback> callback, CompressorProperties settings,
                                       std::wstring path)
{
    if (files->empty()) {
        // Nothing to write: the progress the scan started ends, and the open archive stays.
        callback->Finish(false);
        return;
    }
    CreateNewArchive(*files, callback, settings, path);
}

void AddCommands::CreateNewArchive(const FilePairList& files, boost::shared_ptr<IClientCallback> callback,
                                   const CompressorProperties& settings, const std::wstring& path)
{
    model_.CreateArchive(path, files, settings, callback);
}

bool AddCommands::ShowAddFilesDialog(const SourceList& sources, FilePairList& files, CompressorProperties& settings,
                                     const CompressorInfo& format, bool newArchive)
{
    // The format's name replaces any formatName already in settings before the dialog sees it.
    settings.formatName = format.name;
    if (!sources.empty()) return true;
    bool confirmed = false;
    // confirmed is captured by reference, which again relies on OnGuiThread waiting for the step
    // to finish.
    OnGuiThread([&] { confirmed = dialogs_.AskFilesToAdd(host_.GetOwnerWindow(), format, newArchive, files, settings); });
    return confirmed;
}

void AddCommands::StartScan(const SourceList& sources, boost::shared_ptr<IClientCallback> callback,
                            const boost::function<void(boost::shared_ptr<FilePairList>)>& continuation)
{
    // Start comes before the scan is queued, so the progress shows the looking-for-files text
    // while the scan runs.
    callback->Start();
    callback->SetCurrentItem(LoadResourceString(IDS_OPERATION_LOOKING_FOR_FILES));
    StartDirectoryScan(AsynchDirectoryScanner(sources, continuation, callback));
}

// Command 8 ----------------------------------------------------------------------------------------

void AddCommands::OnAddToArchive()
{
    // The arguments are empty sources, no completion, no files and default properties, with async
    // set to true and exitWhenDone set to false.
    AddToArchive(AddToArchiveParam(SourceList(), CommandCompletion(), FilePairList(), CompressorProperties(), true,
                                   false));
}

void AddCommands::AddToArchive(const AddToArchiveParam& param)
{
    FilePairList files = param.GetFiles();
    CompressorProperties settings = param.GetProperties();
    const CommandCompletion onFinish = param.GetOnFinish();
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    // Without an open archive there is nothing to add to, and the command reports false at once.
    if (!archive) {
        Complete(onFinish, false);
        return;
    }

    CompressorInfo format;
    // When this returns false, or files were given, the scan and the dialog are skipped. The given
    // files go straight to AddFilesToOpenArchive, and an empty list then reports false.
    const bool writable = archive->GetCompressorInfo(format);
    if (writable && files.empty()) {
        const SourceList sources = param.GetSources();
        // Refused before files are asked for or scanned: a refusal after the scan would leave
        // its progress open.
        if (!host_.CheckArchiveOperationAllowed(archive, OpAdd)) {
            Complete(onFinish, false);
            return;
        }
        if (!sources.empty()) {
            boost::shared_ptr<IClientCallback> callback = host_.CreateOperationCallback(OpAdd, onFinish);
            // This path bypasses ShowAddFilesDialog, so the format name is set here instead.
            settings.formatName = format.name;
            StartScan(sources, callback,
                      boost::bind(&AddCommands::OnAddFinished, this, _1, callback, settings, param.GetAsync(),
                                  param.GetExitWhenDone()));
            return;
        }
        if (!ShowAddFilesDialog(sources, files, settings, format, false)) {
            Complete(onFinish, false);
            return;
        }
    }
    // AddFilesToOpenArchive checks the archive and the permission again, because it is also the
    // step that ends the scan path.
    boost::shared_ptr<IClientCallback> callback = host_.CreateOperationCallback(OpAdd, onFinish);
    // The callback is created but not started, so a refusal is reported directly to the
    // completion.
    if (!AddFilesToOpenArchive(files, settings, callback, param.GetAsync())) Complete(onFinish, false);
}

void AddCommands::OnAddFinished(boost::shared_ptr<FilePairList> files, boost::shared_ptr<IClientCallback> callback,
                                CompressorProperties settings, bool async, bool exitWhenDone)
{
    // The scan's progress is showing: an add that does not start ends it.
    if (!AddFilesToOpenArchive(*files, settings, callback, async)) callback->Finish(false);
    // The exit is requested whether or not the add started.
    if (exitWhenDone) host_.ExitProgram();
}

bool AddCommands::AddFilesToOpenArchive(const FilePairList& files, const CompressorProperties& settings,
                                        boost::shared_ptr<IClientCallback> callback, bool async)
{
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    // An empty list, such as one from a scan that found nothing, starts nothing.
    if (!archive || files.empty()) return false;
    if (!host_.CheckArchiveOperationAllowed(archive, OpAdd)) return false;
    // The add mode is read from the settings on each add, so a changed setting applies to the next
    // add.
    const int mode = static_cast<int>(GetSettingManager()->GetArchiver().addMode.Get());
    archive->AddFiles(files, AddModeAddsNewItems(mode), settings, callback, async, true);
    return true;
}

// Command 14 ---------------------------------------------------------------------------------------

void AddCommands::DropFiles(const DropArchiveParam& param)
{
    // The paths are copied so the GUI-thread lambda can hold them by value.
    const std::vector<std::wstring> paths = param.GetPaths();
    if (param.GetShowDialog()) {
        bool started = false;
        // started is captured by reference, which relies on the executor returning only after the
        // dialog has closed.
        OnGuiThread([this, paths, &started] { started = host_.ShowAddDroppedDialog(paths); });
        Complete(param.GetOnFinish(), started);
        return;
    }
    const CommandCompletion onFinish = param.GetOnFinish();
    const bool exitWhenDone = param.GetExitWhenDone();
    // The target is open when this returns (a synchronous open on the GUI thread waits while
    // the thread goes on dispatching its messages).
    if (!host_.OpenArchive(OpenArchiveParam(param.GetTargetArchive(), CommandCompletion(), false))) {
        // The open has explained itself; a program started only for this add does not stay
        // hidden.
        Complete(onFinish, false);
        if (exitWhenDone) host_.ExitProgram();
        return;
    }
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    // The opened archive must pass the add check before the add is issued. The dropped paths go in
    // as sources, with async off, so the scan path's OnAddFinished carries out exitWhenDone.
    if (archive && CheckArchiveOperation(archive, OpAdd, false)) {
        AddToArchive(AddToArchiveParam(paths, onFinish, FilePairList(), CompressorProperties(), false, exitWhenDone));
        return;
    }
    // The open succeeded but no add can run, so the command reports false and the program exits if
    // it was asked to.
    Complete(onFinish, false);
    if (exitWhenDone) host_.ExitProgram();
}
