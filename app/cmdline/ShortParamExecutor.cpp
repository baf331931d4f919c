#include "ShortParamExecutor.h"

#include "addfiles/EncryptionMethods.h"
#include "commands/CommandParams.h"
#include "commands/ECommand.h"
#include "commands/ICommandDispatcher.h"
#include "DeleteSelection.h"
#include "foundation/MessageBoxes.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "resource.h"
#include "settings/SettingManager.h"

#include <boost/make_shared.hpp>

#include <atomic>
#include <set>

namespace {

void ExitProgram(ICommandDispatcher& commands)
{
    RunOnGuiThread(commands, ECommand::Exit);
}

// The paths one to a line; a long list ends after its first lines with an ellipsis.
std::wstring PathLines(const std::vector<std::wstring>& paths)
{
    const size_t kShown = 20;
    std::wstring lines;
    for (size_t i = 0; i < paths.size() && i < kShown; ++i) lines += (i > 0 ? L"\n" : L"") + paths[i];
    if (paths.size() > kShown) lines += L"\n\x2026";
    return lines;
}

void WriteOverwriteChoice(ExtractOverwrite choice)
{
    Settings::View& view = GetSettingManager()->GetView();
    if (choice == ExtractOverwrite::OverwriteOlder) view.skipExisting.Set(true);
    view.askBeforeOverwrite.Set(choice == ExtractOverwrite::Ask);
    view.overwriteWithoutAsking.Set(choice == ExtractOverwrite::Overwrite || choice == ExtractOverwrite::OverwriteOlder);
}

// The end of a started operation: called once with its outcome, on whichever thread the
// operation ends. It holds everything it needs, so it may outlive the executor.
class OperationEnd {
public:
    OperationEnd(ICommandDispatcher& commands, const boost::shared_ptr<RunOutcome>& outcome,
                 const ShortOptions& options, const ShortOperation& operation, bool restoreAddMode,
                 Settings::Archiver::AddMode previousAddMode)
        : commands_(&commands), outcome_(outcome), keepArchiveTimes_(options.keepArchiveTimes),
          clearArchiveBits_(options.clearArchiveBits || (options.archiveBitOnly && !options.keepArchiveBits)),
          archivePath_(operation.archivePath), archiveTimes_(operation.archiveTimes), files_(operation.filesToAdd),
          restoreAddMode_(restoreAddMode), previousAddMode_(previousAddMode)
    {
    }

    void OnOperationFinished(const OperationOutcome& outcome)
    {
        if (finished_.exchange(true)) return;
        outcome_->Note(outcome);
        const bool ok = outcome;
        // The add mode of this command line is not the user's choice for later adds.
        if (restoreAddMode_) GetSettingManager()->GetArchiver().addMode.Set(previousAddMode_);
        try {
            if (ok && keepArchiveTimes_) {
                const CloseArchiveParam close(archiveTimes_.creation.dwLowDateTime, archiveTimes_.creation.dwHighDateTime,
                                              archiveTimes_.lastAccess.dwLowDateTime, archiveTimes_.lastAccess.dwHighDateTime,
                                              archiveTimes_.lastWrite.dwLowDateTime, archiveTimes_.lastWrite.dwHighDateTime,
                                              archivePath_);
                RunParamOnGuiThread(*commands_, ECommand::CloseArchive, close);
            }
            // A file left out keeps its mark of not being archived; the mark of every file stays
            // then, as which ones were stored is not known here.
            if (ok && clearArchiveBits_ && !outcome.ItemsLeftOut()) ClearArchiveAttributes(files_);
        } catch (...) {
            // The program closes all the same.
        }
        ExitProgram(*commands_);
    }

private:
    std::atomic<bool> finished_{false};
    ICommandDispatcher* commands_;
    boost::shared_ptr<RunOutcome> outcome_;
    bool keepArchiveTimes_;
    bool clearArchiveBits_;
    std::wstring archivePath_;
    FileTimes archiveTimes_;
    std::vector<FileEntry> files_;
    bool restoreAddMode_;
    Settings::Archiver::AddMode previousAddMode_;
};

CommandCompletion MakeCompletion(const boost::shared_ptr<OperationEnd>& end)
{
    return [end](const OperationOutcome& outcome) { end->OnOperationFinished(outcome); };
}

} // namespace

CShortParamExecutor::CShortParamExecutor(ICommandDispatcher& commands, boost::shared_ptr<RunOutcome> outcome)
    : commands_(commands), outcome_(std::move(outcome)), startFolder_(GetStartFolder())
{
    operation_.destinationFolder = startFolder_;
}

CShortParamExecutor::~CShortParamExecutor()
{
    if (savedTemporaryFolder_.empty()) return;
    try {
        GetSettingManager()->GetFolders().temporaryFolder.Set(savedTemporaryFolder_);
    } catch (...) {
    }
}

void CShortParamExecutor::SetOption(const std::wstring& name, boost::any value)
{
    const std::wstring* text = boost::any_cast<std::wstring>(&value);
    ApplyShortOption(options_, name, text ? *text : std::wstring());
    if (name == L"e") {
        WriteOverwriteChoice(options_.overwrite);
    } else if (name == L"b" && !options_.temporaryFolder.empty()) {
        Settings::Folders& folders = GetSettingManager()->GetFolders();
        if (savedTemporaryFolder_.empty()) savedTemporaryFolder_ = folders.temporaryFolder.Get();
        folders.temporaryFolder.Set(options_.temporaryFolder);
    }
}

bool CShortParamExecutor::Execute(const std::vector<std::wstring>& arguments)
{
    operation_ = PlanShortOperation(options_, arguments, startFolder_, &FindCompressorForPath);
    switch (operation_.mode) {
    case ShortMode::Extract:
        return ExtractFiles();
    case ShortMode::Test:
        return TestArchive();
    case ShortMode::Add:
        return AddFiles();
    case ShortMode::Delete:
        return DeleteFiles();
    }
    return false;
}

bool CShortParamExecutor::ExtractFiles()
{
    const NamePatterns patterns = operation_.patterns;
    const ItemFilter filter = [patterns](const ArchItemProperties& item) { return MatchesPatterns(patterns, item.path); };
    auto end = boost::make_shared<OperationEnd>(commands_, outcome_, options_, operation_, false,
                                                Settings::Archiver::AddMode(0));
    RunParamCommand(commands_, ECommand::SelectiveExtract,
              SelectiveExtractArchiveParam(operation_.destinationFolder, operation_.archivePath, operation_.keepPaths,
                                           filter, MakeCompletion(end)));
    return true;
}

bool CShortParamExecutor::TestArchive()
{
    if (!FileExists(operation_.archivePath)) {
        // Nothing is started: the user hears why, and the window opens.
        outcome_->NoteFailure();
        ShowWarning(MessageFormat(IDS_FILE_DOES_NOT_EXIST) % operation_.archivePath, MessageFormat(IDS_PROGRAM_NAME),
                    MB_OK);
        return false;
    }
    auto end = boost::make_shared<OperationEnd>(commands_, outcome_, options_, operation_, false,
                                                Settings::Archiver::AddMode(0));
    RunParamCommand(commands_, ECommand::OpenArchive,
                    OpenArchiveParam(operation_.archivePath, CommandCompletion(), false));
    RunParamCommand(commands_, ECommand::TestArchive, TestParam(MakeCompletion(end)));
    return true;
}

bool CShortParamExecutor::TakePassword()
{
    if (!options_.encrypt) return true;
    Settings::Archiver& archiver = GetSettingManager()->GetArchiver();
    if (options_.password.empty()) {
        // Asked with the encryption methods of the archive's format; the method chosen is the add's.
        RunParamOnGuiThread(commands_, ECommand::SetPassword, SetPasswordParam(operation_.formatName));
        if (OffersEncryptionMethodChoice(operation_.formatName))
            operation_.properties.encryptionMethod = archiver.encryption.Get();
    } else {
        archiver.password.Set(options_.password);
    }
    // A password dialog left with Cancel leaves none: nothing is written in the clear.
    return !archiver.password.Get().empty();
}

bool CShortParamExecutor::AddFiles()
{
    Settings::Archiver& archiver = GetSettingManager()->GetArchiver();
    const bool exists = FileExists(operation_.archivePath);
    if (options_.freshenOnly && !exists) {
        // Freshening replaces only what the archive holds: without one, nothing is written and
        // no source is moved.
        outcome_->NoteFailure();
        ShowWarning(MessageFormat(IDS_FILE_DOES_NOT_EXIST) % operation_.archivePath, MessageFormat(IDS_PROGRAM_NAME),
                    MB_OK, nullptr, true);
        ExitProgram(commands_);
        return true;
    }
    if (operation_.filesToAdd.empty()) {
        outcome_->NoteFailure();
        ShowWarning(MessageFormat(IDS_NO_FILES_TO_WORK_ON), MessageFormat(IDS_PROGRAM_NAME), MB_OK, nullptr, true);
        ExitProgram(commands_);
        return true;
    }
    if (!operation_.sameNameLeftOut.empty()) {
        // The others are added all the same; the run tells that it did not do all it was asked.
        outcome_->NoteFailure();
        ShowWarning(MessageFormat(IDS_SAME_NAME_LEFT_OUT) % PathLines(operation_.sameNameLeftOut),
                    MessageFormat(IDS_PROGRAM_NAME), MB_OK, nullptr, true);
    }

    const Settings::Archiver::AddMode previousAddMode = archiver.addMode.Get();
    archiver.addMode.Set(Settings::Archiver::AddMode(operation_.addMode));
    auto end = boost::make_shared<OperationEnd>(commands_, outcome_, options_, operation_, true, previousAddMode);
    const CommandCompletion completion = MakeCompletion(end);
    try {
        // Opening an archive forgets the password remembered before it: this add's password is
        // taken once the archive is open. The password given is the first one tried for
        // encrypted names; the user is asked only when it does not open the archive.
        if (exists)
            RunParamCommand(commands_, ECommand::OpenArchive,
                            OpenArchiveParam(operation_.archivePath, CommandCompletion(), false, options_.password));
        if (!TakePassword()) {
            completion(false);
            return true;
        }
        if (!exists) {
            RunParamCommand(commands_, ECommand::NewArchive,
                            NewArchiveParam(operation_.archivePath, SourceList(), completion, operation_.filesToAdd,
                                            operation_.properties));
        } else {
            RunParamCommand(commands_, ECommand::AddToArchive,
                            AddToArchiveParam(SourceList(), completion, operation_.filesToAdd, operation_.properties,
                                              false, false));
        }
    } catch (...) {
        archiver.addMode.Set(previousAddMode);
        throw;
    }
    return true;
}

bool CShortParamExecutor::DeleteFiles()
{
    if (!FileExists(operation_.archivePath)) {
        outcome_->NoteFailure();
        ShowWarning(MessageFormat(IDS_FILE_DOES_NOT_EXIST) % operation_.archivePath, MessageFormat(IDS_PROGRAM_NAME),
                    MB_OK, nullptr, true);
        ExitProgram(commands_);
        return true;
    }
    std::set<boost::shared_ptr<ArchiveItem>> items;
    RunParamCommand(commands_, ECommand::GetItems, ItemsGetterParam(&items, operation_.archivePath, options_.password));

    const ItemList selected = SelectItemsToDelete(items, operation_.patterns);
    auto end = boost::make_shared<OperationEnd>(commands_, outcome_, options_, operation_, false,
                                                Settings::Archiver::AddMode(0));
    RunParamCommand(commands_, ECommand::DeleteFromArchive,
                    DeleteFromArchiveParam(selected, false, MakeCompletion(end)));
    return true;
}
