// The long command words: how each reads its value, which numbered commands it runs, and how
// its run ends.
#include "CommandLineProcessor.h"

#include "CmdLineErrors.h"
#include "commands/CommandParams.h"
#include "commands/ECommand.h"
#include "commands/ICommandDispatcher.h"
#include "FileSelection.h"
#include "foundation/MessageBoxes.h"
#include "integration/ShellFileList.h"
#include "PathUtils.h"
#include "ProposedNames.h"
#include "resource.h"
#include "temps/TempsManager.h"

#include <boost/make_shared.hpp>

#include <atomic>

namespace {

void RunExit(ICommandDispatcher& commands)
{
    RunOnGuiThread(commands, ECommand::Exit);
}

// Runs once, with the outcome of an operation, on whichever thread it ends.
class RunOnce {
public:
    explicit RunOnce(CommandCompletion step) : step_(std::move(step)) {}
    void operator()(const OperationOutcome& outcome)
    {
        if (!done_.exchange(true)) step_(outcome);
    }

private:
    CommandCompletion step_;
    std::atomic<bool> done_{false};
};

// The end of adding to a Zip file named after the files: whatever the outcome, the program closes.
class Exit {
public:
    explicit Exit(ICommandDispatcher& commands) : commands_(&commands) {}
    void operator()(bool) const { RunExit(*commands_); }

private:
    ICommandDispatcher* commands_;
};

// The end of the add-dropped dialog of "Add to archive...": an add it started leaves the program
// open with its archive; a dialog closed without one leaves nothing to stay for.
class ExitUnlessAdded {
public:
    explicit ExitUnlessAdded(ICommandDispatcher& commands) : commands_(&commands) {}
    void operator()(bool added) const
    {
        if (!added) RunExit(*commands_);
    }

private:
    ICommandDispatcher* commands_;
};

// The end of adding to a Zip file named after the files and mailing it: the new archive goes
// to the mail client, then the program closes.
class MailArchiveFunc {
public:
    MailArchiveFunc(ICommandDispatcher& commands, const std::wstring& archivePath)
        : commands_(&commands), archivePath_(archivePath)
    {
    }
    void operator()(bool ok) const
    {
        try {
            if (ok)
                RunParamCommand(*commands_, ECommand::SendByMail,
                                std::make_pair(GetFileNamePart(archivePath_), archivePath_));
        } catch (...) {
            // The program closes all the same.
        }
        RunExit(*commands_);
    }

private:
    ICommandDispatcher* commands_;
    std::wstring archivePath_;
};

std::wstring RunTempFolder(ICommandDispatcher& commands)
{
    std::wstring folder;
    commands.ExecuteOnGuiThread([&folder] { folder = TempsManager::Instance()->GetRunTempFolder(); });
    return folder;
}

} // namespace

boost::function<void(OperationOutcome)> CommandLineProcessor::Ending(boost::function<void(OperationOutcome)> step)
{
    boost::shared_ptr<RunOutcome> run = outcome_;
    auto once = boost::make_shared<RunOnce>([run, step](const OperationOutcome& outcome) {
        run->Note(outcome);
        step(outcome);
    });
    return [once](const OperationOutcome& outcome) { (*once)(outcome); };
}

std::wstring CommandLineProcessor::ProposeArchivePath(const std::vector<std::wstring>& paths, bool inTempFolder)
{
    std::wstring folder;
    if (inTempFolder) {
        folder = RunTempFolder(commands_);
        if (folder.empty()) throw CNoRunTempFolder();
    } else if (!paths.empty()) {
        folder = FolderOfPath(paths.front());
    }
    if (folder.empty()) folder = GetStartFolder();
    return ProposeArchivePathIn(folder, paths);
}

std::vector<std::wstring> CommandLineProcessor::ReadList(const std::wstring& listFile)
{
    const ShellFileList list = ReadShellFileList(listFile);
    if (list.IsUsable()) return list.paths;
    // A missing list names nothing; a file that is there but is no whole list is refused as a
    // whole, so that no part of it is taken for what it is not (a file to add for the target).
    if (list.isListDocument || FileExists(listFile)) throw CDamagedList();
    return std::vector<std::wstring>();
}

void CommandLineProcessor::OpenArchive(const std::wstring& path)
{
    {
        std::wstring archive = path;
        GetFirstVolumePath(archive);
        std::lock_guard<std::mutex> lock(openMutex_);
        awaitedOpen_ = archive;
    }
    ShowMainWindow();
    RunParamOnGuiThread(commands_, ECommand::OpenPaths, std::vector<std::wstring>(1, path));
}

void CommandLineProcessor::AddToZipFile(const std::wstring& listFile)
{
    ShowMainWindow();
    const std::vector<std::wstring> paths = ReadList(listFile);
    if (paths.empty()) return;
    RunParamOnGuiThread(commands_, ECommand::DropFiles,
                        DropArchiveParam(ProposeArchivePath(paths, false), paths, true, false,
                                         Ending(ExitUnlessAdded(commands_))));
}

void CommandLineProcessor::AddToNamedZipFile(const std::wstring& listFile)
{
    const std::vector<std::wstring> paths = ReadList(listFile);
    if (paths.empty()) return ExitProgram(false);
    const std::wstring target = ProposeArchivePath(paths, false);
    runEnds_ = true;
    if (FileExists(target)) {
        // The add closes the program itself; a target that cannot be opened or changed ends
        // the run through the completion.
        RunParamCommand(commands_, ECommand::DropFiles,
                        DropArchiveParam(target, paths, false, true, Ending(Exit(commands_))));
    } else {
        RunParamCommand(
            commands_, ECommand::NewArchive,
            NewArchiveParam(target, paths, Ending(Exit(commands_)), FilePairList(), CompressorProperties()));
    }
}

void CommandLineProcessor::AddToNamedZipFileAndEmail(const std::wstring& listFile)
{
    const std::vector<std::wstring> paths = ReadList(listFile);
    if (paths.empty()) return ExitProgram(false);
    const std::wstring target = ProposeArchivePath(paths, true);
    runEnds_ = true;
    RunParamCommand(commands_, ECommand::NewArchive,
                    NewArchiveParam(target, paths, Ending(MailArchiveFunc(commands_, target)), FilePairList(),
                                    CompressorProperties()));
}

void CommandLineProcessor::ShowSettings()
{
    ShowMainWindow();
    RunOnGuiThread(commands_, ECommand::ShowConfiguration);
}

void CommandLineProcessor::ExtractArchive(const std::wstring& listFile)
{
    BatchExtract(std::vector<std::wstring>(), ReadList(listFile));
}

void CommandLineProcessor::ExtractHere(const std::wstring& listFile)
{
    const std::vector<std::wstring> archives = ReadList(listFile);
    std::vector<std::wstring> destinations;
    if (!archives.empty()) destinations.push_back(FolderOfPath(archives.front()));
    BatchExtract(destinations, archives);
}

void CommandLineProcessor::ExtractToFolder(const std::wstring& listFile)
{
    const std::vector<std::wstring> archives = ReadList(listFile);
    std::vector<std::wstring> destinations;
    if (!archives.empty()) destinations.push_back(FolderNamedAfter(archives.front()));
    BatchExtract(destinations, archives);
}

void CommandLineProcessor::ExtractHereUsingFilenames(const std::wstring& listFile)
{
    // Each archive with its own folder: the volumes of one set become its first volume and
    // count once, together with their folder, so no archive gets another's folder.
    std::vector<std::wstring> archives;
    std::vector<std::wstring> destinations;
    for (std::wstring archive : ReadList(listFile)) {
        GetFirstVolumePath(archive);
        if (!archives.empty() && archives.back() == archive) continue;
        archives.push_back(archive);
        destinations.push_back(FolderNamedAfter(archive));
    }
    BatchExtract(destinations, archives);
}

void CommandLineProcessor::BatchExtract(const std::vector<std::wstring>& destinations,
                                        const std::vector<std::wstring>& archives)
{
    runEnds_ = true;
    // The extraction has ended, its completion included, when the command returns.
    auto extracted = boost::make_shared<std::atomic<bool>>(false);
    RunParamCommand(commands_, ECommand::BatchExtract,
                    BatchExtractArchiveParam(destinations, archives, [extracted](bool ok) { *extracted = ok; }));
    ExitProgram(*extracted);
}

void CommandLineProcessor::AddDropFiles(const std::wstring& listFile)
{
    std::vector<std::wstring> paths = ReadList(listFile);
    if (paths.empty()) return ExitProgram(false);
    // The last path is the target; a list of the target alone has nothing to add to it.
    if (paths.size() == 1) return ExitProgram(true);
    const std::wstring target = paths.back();
    paths.pop_back();
    runEnds_ = true;
    RunParamCommand(commands_, ECommand::DropFiles,
                    DropArchiveParam(target, paths, false, true, Ending(Exit(commands_))));
}

void CommandLineProcessor::ShowHelp()
{
    ShowInformation(MessageFormat(IDS_CMDLINE_HELP), MessageFormat(IDS_PROGRAM_NAME), MB_OK);
    ExitProgram(true);
}
