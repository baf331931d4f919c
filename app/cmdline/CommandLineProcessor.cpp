#include "CommandLineProcessor.h"

#include "CommandLineOptions.h"
#include "commands/ECommand.h"
#include "commands/ICommandDispatcher.h"
#include "FileSelection.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxes.h"
#include "foundation/MessagePump.h"
#include "PathUtils.h"
#include "resource.h"
#include "ShortParamExecutor.h"

#include <boost/make_shared.hpp>

namespace {

// Registers through the engine's active object; RegisterOptions runs on the engine's thread,
// where the calls go straight to the engine.
template <class Engine>
class EngineRegistrar {
public:
    explicit EngineRegistrar(Engine& engine) : engine_(engine) {}
    void AddValueOption(const wchar_t* name, const wchar_t* shortName, const wchar_t* description, bool isCommand)
    {
        engine_.Call(&CommandLineProcessorImpl::AddValueOption, std::wstring(name), std::wstring(shortName),
                     std::wstring(description), isCommand);
    }
    void AddSwitch(const wchar_t* name, const wchar_t* shortName, const wchar_t* description, bool isCommand)
    {
        engine_.Call(&CommandLineProcessorImpl::AddSwitch, std::wstring(name), std::wstring(shortName),
                     std::wstring(description), isCommand);
    }
    void AddOptionalValueOption(const wchar_t* name, const wchar_t* shortName, const wchar_t* description,
                                bool isCommand)
    {
        engine_.Call(&CommandLineProcessorImpl::AddOptionalValueOption, std::wstring(name), std::wstring(shortName),
                     std::wstring(description), isCommand);
    }

private:
    Engine& engine_;
};

std::wstring Text(const boost::any& value) { return boost::any_cast<std::wstring>(value); }

} // namespace

CommandLineProcessor::CommandLineProcessor(ICommandDispatcher& commands, IMainWindowProvider* mainWindow)
    : commands_(commands), mainWindow_(mainWindow)
{
    // The folder that is current now is the one relative paths of the command line start from.
    GetStartFolder();
    outcome_ = boost::make_shared<RunOutcome>();
    shortParams_.reset(new CShortParamExecutor(commands_, outcome_));
    engine_.reset(new Engine(static_cast<ICommandLineHandler*>(this), std::wstring(kCommandLineCaption)));
}

CommandLineProcessor::~CommandLineProcessor()
{
    // A command still running on the engine's thread may wait for the GUI thread, which is the
    // thread that destroys the processor: its messages are dispatched until the engine has come
    // to the end of its queue. Then the engine goes with its thread.
    auto reached = boost::make_shared<std::atomic<bool>>(false);
    try {
        engine_->Post(&CommandLineProcessorImpl::Mark, reached);
        DispatchMessagesUntil([reached] { return reached->load(); });
    } catch (...) {
    }
    engine_.reset();
    shortParams_.reset();
}

bool CommandLineProcessor::Process(const std::wstring& commandLine)
{
    // Without a command line the application shows the window itself.
    if (commandLine.empty()) windowShown_ = true;
    engine_->Post(&CommandLineProcessorImpl::Parse, commandLine);
    return !commandLine.empty();
}

void CommandLineProcessor::RegisterOptions()
{
    EngineRegistrar<Engine> registrar(*engine_);
    RegisterCommandLineOptions(registrar);
}

void CommandLineProcessor::OnCommand(const std::wstring& name, boost::any value)
{
    const bool waitCursor = name != kWordShowSettings;
    // These run without the main window's lock: they never show the window.
    if (name == kWordAddToNamedZipAndMail) return AddToNamedZipFileAndEmail(Text(value));
    if (name == kWordExtractArchive) return ExtractArchive(Text(value));
    if (name == kWordExtractHere) return ExtractHere(Text(value));
    if (name == kWordExtractToFolder) return ExtractToFolder(Text(value));
    if (name == kWordExtractHereUsingFilenames) return ExtractHereUsingFilenames(Text(value));

    MainWindowLock lock(mainWindow_, waitCursor);
    if (name == kWordOpenArchive) OpenArchive(Text(value));
    else if (name == kWordAddFile) AddToZipFile(Text(value));
    else if (name == kWordAddToNamedZip) AddToNamedZipFile(Text(value));
    else if (name == kWordShowSettings) ShowSettings();
    else if (name == kWordAddDropFiles) AddDropFiles(Text(value));
    else if (name == L"help" || name == L"how-to") ShowHelp();
}

void CommandLineProcessor::OnOption(const std::wstring& name, boost::any value)
{
    shortParams_->SetOption(name, value);
}

void CommandLineProcessor::OnFiles(const std::vector<std::wstring>& files, bool commandSeen, bool letterSeen)
{
    if (letterSeen && shortParams_->Execute(files)) runEnds_ = true;
    if (files.empty() || commandSeen) return;
    if (files.size() == 1) {
        OpenArchive(files.front());
        return;
    }
    // The first is the archive, the others go into it.
    shortParams_->SetOption(L"a", boost::any(std::wstring()));
    if (shortParams_->Execute(files)) runEnds_ = true;
}

void CommandLineProcessor::OnError(unsigned messageId)
{
    outcome_->NoteFailure();
    ShowMainWindow();
    ShowInformation(MessageFormat(messageId), MessageFormat(IDS_PROGRAM_NAME), MB_OK);
}

void CommandLineProcessor::OnParseEnd()
{
    // Nothing shows the window and nothing closes the program: the window opens as at a plain start.
    if (!windowShown_ && !runEnds_) ShowMainWindow();
}

void CommandLineProcessor::ShowMainWindow()
{
    if (windowShown_.exchange(true)) return;
    commands_.GetCommand(ECommand::ShowMainWindow)();
}

void CommandLineProcessor::OnArchiveOpenEnded(const std::wstring& path, bool opened)
{
    std::lock_guard<std::mutex> lock(openMutex_);
    if (awaitedOpen_.empty() || !IsSameFileSystemPath(awaitedOpen_, path)) return;
    awaitedOpen_.clear();
    outcome_->Note(opened);
}

void CommandLineProcessor::ExitProgram(bool succeeded)
{
    outcome_->Note(succeeded);
    runEnds_ = true;
    RunOnGuiThread(commands_, ECommand::Exit);
}
