// The program obeys its command line here. The processor declares the option table to the
// parsing engine, which runs on a worker thread of its own, and turns what the engine reports
// into numbered commands: long command words (mostly from the shell extension, with list
// files), one-letter options with their plain arguments, and plain arguments alone (one:
// open it; several: add the others to the first).
//
// Every run ends in one of two ways: the main window is shown (the program stays open) or the
// program closes, at once or when the operation it started has ended. A command line after
// which neither would happen (nothing in it, or nothing started) shows the window. The run has
// failed once the command line was refused, an archive it named could not be opened, or an
// operation it started failed, was refused or was cancelled; the program's exit code says so.
//
// Commands 2, 7, 15, 50 and 67 run on the GUI thread through the dispatcher; the others run on
// the engine's thread, which must never be one the GUI thread waits for.
#pragma once

#include "CommandLineProcessorImpl.h"
#include "ICommandLineHandler.h"
#include "RunOutcome.h"

#include "foundation/ActiveObject.h"

#include <boost/any.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CShortParamExecutor;
class ICommandDispatcher;
class IMainWindowProvider;

class CommandLineProcessor : public ICommandLineHandler {
public:
    // Starts the engine's thread and makes the engine there. The numbered commands go to the
    // dispatcher, which outlives the processor and the operations it starts. The main window is
    // locked while a long option that may show it runs (null: there is none to lock).
    CommandLineProcessor(ICommandDispatcher& commands, IMainWindowProvider* mainWindow);
    // The engine goes first (on its own thread, which then ends), then the letters' state.
    ~CommandLineProcessor() override;
    CommandLineProcessor(const CommandLineProcessor&) = delete;
    CommandLineProcessor& operator=(const CommandLineProcessor&) = delete;

    // Queues the parse of the text after the program's name and returns at once: true when the
    // text is not empty (blanks count), and the main window then stays hidden until a command
    // shows it or the program closes. Once per run, on the GUI thread.
    bool Process(const std::wstring& commandLine);

    // True once something the command line asked for failed (see above). Any thread.
    bool RunFailed() const { return outcome_->Failed(); }
    // The end of an open of the path (after the first-volume rule), as the application's
    // opening tells it: the archive the command line named could not be opened, or it could.
    void OnArchiveOpenEnded(const std::wstring& path, bool opened);

    // The engine's reports, on the engine's thread.
    void RegisterOptions() override;
    void OnCommand(const std::wstring& name, boost::any value) override;
    void OnOption(const std::wstring& name, boost::any value) override;
    void OnFiles(const std::vector<std::wstring>& files, bool commandSeen, bool letterSeen) override;
    void OnError(unsigned messageId) override;
    void OnParseEnd() override;

    // The long commands; the value of each but the first is the path of a list file.
    void OpenArchive(const std::wstring& path);
    void AddToZipFile(const std::wstring& listFile);
    void AddToNamedZipFile(const std::wstring& listFile);
    void AddToNamedZipFileAndEmail(const std::wstring& listFile);
    void ShowSettings();
    void ExtractArchive(const std::wstring& listFile);
    void ExtractHere(const std::wstring& listFile);
    void ExtractToFolder(const std::wstring& listFile);
    void ExtractHereUsingFilenames(const std::wstring& listFile);
    void AddDropFiles(const std::wstring& listFile);
    void ShowHelp();

private:
    using Engine = AOTL::detail::ActiveObject<CommandLineProcessorImpl,
                                              AOTL::OwnThread<CommandLineProcessorImpl, std::exception>>;

    // The path of a new archive for the paths: beside the first path, or in the run's
    // temporary folder (CNoRunTempFolder when there is none).
    std::wstring ProposeArchivePath(const std::vector<std::wstring>& paths, bool inTempFolder);
    // Command 65, once.
    void ShowMainWindow();
    // Command 7 on the GUI thread, after the outcome of the run's last step.
    void ExitProgram(bool succeeded);
    // A completion that tells the run's outcome, then takes the step, once.
    boost::function<void(OperationOutcome)> Ending(boost::function<void(OperationOutcome)> step);
    // The paths of a list file; a list that is not whole throws CDamagedList.
    std::vector<std::wstring> ReadList(const std::wstring& listFile);
    void BatchExtract(const std::vector<std::wstring>& destinations, const std::vector<std::wstring>& archives);

    ICommandDispatcher& commands_;
    IMainWindowProvider* mainWindow_;
    boost::shared_ptr<RunOutcome> outcome_;
    std::unique_ptr<CShortParamExecutor> shortParams_;
    std::unique_ptr<Engine> engine_;
    std::atomic<bool> windowShown_{false};
    std::atomic<bool> runEnds_{false};
    std::mutex openMutex_;
    std::wstring awaitedOpen_;   // the archive the command line asked to open, until its open ends
};
