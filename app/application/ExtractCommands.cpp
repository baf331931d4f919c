/*
 * Registers the extraction commands and carries them out: the open archive through the dialog or
 * into a given folder, index-to-name selections into a given folder, a batch over several archive
 * files, and a filtered extraction of one file. Each record handler reports false through its
 * completion on any stop before the engine is reached, and otherwise hands the completion to a
 * host callback before calling the archive or the multi-archive helpers. Batch requests are shaped
 * by PlanBatchExtraction and may then ask for one shared destination. SetOverwriteFlags writes the
 * overwrite choice into the shared view settings just before each single-archive extraction.
 */
#include "ExtractCommands.h"

#include "CommandExecutors.h"
#include "CommandManager.h"
#include "dialogs/extract/ExtractFromArchiveDlg.h"
#include "model/Archive.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "progress/SeveralArchives.h"
#include "settings/SettingManager.h"

#include <shellapi.h>

#include <algorithm>

namespace {

// Stands in for the archive view where there is none: nothing selected, no archive.
class NoExtractSource : public IExtractSource {
public:
    ExtractItems GetSelectedItems() override { return ExtractItems(); }
    ExtractItems GetListItems() override { return ExtractItems(); }
    // The root folder, as the dialog expects a current folder path even with no archive.
    std::wstring GetCurrentFolderPath() override { return L"\\"; }
    boost::shared_ptr<Archive> GetArchive() override { return boost::shared_ptr<Archive>(); }
};

// The completion of an extraction whose folder is opened afterwards: the caller's completion
// first, then, after success only, the file manager.
OperationCompletion ThenOpenFolder(const OperationCompletion& completion, const std::wstring& folder,
                                   IExtractCommandsHost& host)
{
    // The lambda keeps a pointer to the host, so the host has to outlive the completion.
    IExtractCommandsHost* target = &host;
    return [completion, folder, target](bool success) {
        if (completion) completion(success);
        // On failure, or with no folder, only the caller's completion runs; the folder window
        // follows it, never precedes it.
        if (success && !folder.empty()) target->OpenFolderWindow(folder);
    };
}

void SetOverwriteFlags(bool overwriteWithoutAsking)
{
    Settings::View& view = GetSettingManager()->GetView();
    // The two view flags are always written as opposites of each other.
    view.askBeforeOverwrite.Set(!overwriteWithoutAsking);
    view.overwriteWithoutAsking.Set(overwriteWithoutAsking);
}

} // namespace

BatchExtractionPlan PlanBatchExtraction(const std::vector<std::wstring>& destinations,
                                        const std::vector<std::wstring>& archives)
{
    BatchExtractionPlan plan;
    // With no archives the plan stays empty and askDestination stays false, so nothing is asked.
    if (archives.empty()) return plan;
    plan.askDestination = destinations.empty();
    // Example: destinations {D1, D2, D3} and archives {a, b} give 2 pairs; one destination or none
    // walks every archive.
    const size_t pairs = destinations.size() > 1 ? std::min(destinations.size(), archives.size()) : archives.size();
    for (size_t i = 0; i < pairs; ++i) {
        // Only the neighbour just kept is compared: {a, a, b} with {D} gives archives {a, b} and
        // destinations {D, D}, while {a, b, a} keeps all three; with {D1, D2} and {a, a} the
        // result is {a} with {D1}.
        if (!plan.archives.empty() && plan.archives.back() == archives[i]) continue;
        plan.archives.push_back(archives[i]);
        // With no destinations the list stays empty; the caller fills it after asking.
        if (!destinations.empty()) plan.destinations.push_back(destinations.size() == 1 ? destinations[0] : destinations[i]);
    }
    return plan;
}

std::wstring FileManagerArgument(const std::wstring& folder)
{
    return L"\"" + folder + L"\"";
}

void StartFileManager(const std::wstring& folder)
{
    // An empty folder starts nothing; otherwise the result of ShellExecuteW is not checked.
    if (folder.empty()) return;
    const std::wstring argument = FileManagerArgument(folder);
    ::ShellExecuteW(nullptr, nullptr, L"explorer.exe", argument.c_str(), nullptr, SW_SHOWNORMAL);
}

ExtractCommands::ExtractCommands(ArchiveModel& model, IExtractCommandsHost& host) : model_(model), host_(host) {}

void ExtractCommands::Register(CommandManager& commands)
{
    commands.SetCommand(ECommand::ExtractFromArchive, [this] { OnStdExtract(); });
    commands.SetParamCommand<void, const StdExtarctArchiveParam&>(
        ECommand::ExtractFromArchive, [this](const StdExtarctArchiveParam& param) { StdExtractFromArchive(param); });
    commands.SetParamCommand<void, const TempExtarctArchiveParam&>(
        ECommand::ExtractToTemp, [this](const TempExtarctArchiveParam& param) { TempExtract(param); });
    commands.SetParamCommand<void, const BatchExtractArchiveParam&>(
        ECommand::BatchExtract, [this](const BatchExtractArchiveParam& param) { BatchExtractFromArchive(param); });
    commands.SetParamCommand<void, const SelectiveExtractArchiveParam&>(
        ECommand::SelectiveExtract, [this](const SelectiveExtractArchiveParam& param) { SelectiveExtract(param); });
}

void ExtractCommands::OnStdExtract()
{
    IExtractSource* source = host_.GetExtractSource();
    // No source means an empty selection rather than a failure.
    ExtractItems selected = source ? source->GetSelectedItems() : ExtractItems();
    // The empty destination makes StdExtractFromArchive show the dialog.
    StdExtractFromArchive(StdExtarctArchiveParam(std::wstring(), selected, CommandCompletion()));
}

void ExtractCommands::StdExtractFromArchive(const StdExtarctArchiveParam& param)
{
    ExtractItems items = param.GetItems();
    std::wstring destination = param.GetDestination();
    OperationCompletion completion = param.GetOnFinish();
    // Every road that ends before the extraction starts tells the completion so.
    const auto endUnstarted = [&completion] {
        if (completion) completion(false);
    };
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    if (!archive) return endUnstarted();

    ISettingManager* settings = GetSettingManager();
    // Relative paths are the default for a given destination; the dialog route overrides it from
    // the user's choice.
    settings->GetAppState().extractWithRelativePaths.Set(true);
    // A given destination never overwrites without asking.
    bool overwrite = false;
    if (destination.empty()) {
        IExtractSource* source = host_.GetExtractSource();
        if (!source) return endUnstarted();
        ExtractFromArchiveDlg dialog(*source);
        if (!dialog.DoModal()) return endUnstarted();
        items = dialog.GetItemsToExtract();
        destination = dialog.GetDestinationFolder();
        if (dialog.IsOpenFolderAfterExtract()) completion = ThenOpenFolder(completion, destination, host_);
        overwrite = dialog.IsOverwriteWithoutAsking();
        settings->GetView().skipExisting.Set(dialog.IsOverwriteNewerOnly());
        settings->GetAppState().extractWithRelativePaths.Set(dialog.IsUseDirFromRootNames());
        // A confirmed dialog with an empty folder still stops before extracting.
        if (destination.empty()) return endUnstarted();
    }
    boost::shared_ptr<IClientCallback> callback =
        host_.CreateOperationCallback(OpExtract, completion, std::vector<std::wstring>());
    // The flags are written after the callback is made and before the extraction is posted, so the
    // extraction sees this request's choice.
    SetOverwriteFlags(overwrite);
    archive->ExtractSelection(destination, items, callback, true);
}

void ExtractCommands::TempExtract(const TempExtarctArchiveParam& param)
{
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    const std::wstring destination = param.GetDestination();
    if (!archive || destination.empty()) {
        // No archive or no folder stops at once with false.
        if (param.GetOnFinish()) param.GetOnFinish()(false);
        return;
    }
    boost::shared_ptr<IClientCallback> callback =
        host_.CreateOperationCallback(OpExtract, param.GetOnFinish(), std::vector<std::wstring>());
    // Here the user is always asked before a file is overwritten.
    SetOverwriteFlags(false);
    const std::map<unsigned, std::wstring> selection = param.GetSelection();
    // The index map is copied key by key into the key type the archive takes.
    archive->Extract(destination, std::map<uint32_t, std::wstring>(selection.begin(), selection.end()), callback,
                     true);
}

void ExtractCommands::BatchExtractFromArchive(const BatchExtractArchiveParam& param)
{
    const OperationCompletion completion = param.GetOnFinish();
    const auto endUnstarted = [&completion] {
        if (completion) completion(false);
    };
    std::vector<std::wstring> archives = param.GetArchives();
    // Each path goes through GetFirstVolumePath before planning, as PlanBatchExtraction expects
    // first-volume paths.
    for (std::wstring& archive : archives) GetFirstVolumePath(archive);
    BatchExtractionPlan plan = PlanBatchExtraction(param.GetDestinations(), archives);
    if (plan.archives.empty()) return endUnstarted();
    if (plan.askDestination) {
        const std::wstring destination = AskBatchDestination();
        if (destination.empty()) return endUnstarted();
        // The asked folder is repeated once per kept archive, so the two lists stay the same
        // length.
        plan.destinations.assign(plan.archives.size(), destination);
    }
    BatchExtractOne(plan.destinations, plan.archives, completion);
}

std::wstring ExtractCommands::AskBatchDestination()
{
    std::wstring destination;
    IExtractCommandsHost& host = host_;
    GUIThreadCommandExecutor::Instance()->Execute([&destination, &host] {
        NoExtractSource none;
        IExtractSource* source = host.GetExtractSource();
        // Without a host source the dialog reads NoExtractSource: no items and the root folder.
        ExtractFromArchiveDlg dialog(source ? *source : none);
        // After Cancel destination stays empty, which the caller takes as a stop.
        if (dialog.DoModal()) destination = dialog.GetDestinationFolder();
    });
    return destination;
}

void ExtractCommands::BatchExtractOne(const std::vector<std::wstring>& destinations,
                                      const std::vector<std::wstring>& archives, const OperationCompletion& completion)
{
    // The open step gets no completion; only the batch callback reports the outcome, and both see
    // the archive list.
    boost::shared_ptr<IClientCallback> open = host_.CreateOperationCallback(OpOpen, OperationCompletion(), archives);
    boost::shared_ptr<IClientCallback> batch = host_.CreateOperationCallback(OpBatchExtract, completion, archives);
    ExtractArchives(destinations, archives, open, batch, true);
}

void ExtractCommands::SelectiveExtract(const SelectiveExtractArchiveParam& param)
{
    // The same split: the open callback reports nothing, the extract callback carries the record's
    // completion.
    boost::shared_ptr<IClientCallback> open =
        host_.CreateOperationCallback(OpOpen, OperationCompletion(), std::vector<std::wstring>());
    boost::shared_ptr<IClientCallback> extract =
        host_.CreateOperationCallback(OpExtract, param.GetOnFinish(), std::vector<std::wstring>());
    // An extraction that does not start has told the user why, and its completion hears it.
    SelectiveExtractArchives(param.GetDestination(), param.GetArchivePath(), open, extract, param.GetItemFilter(),
                             param.GetKeepPaths());
}
