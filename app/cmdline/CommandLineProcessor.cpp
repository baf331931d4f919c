#include "CommandLineProcessor.h"

#include "CommandExecutors.h"
#include "CommandManager.h"
#include "CommandParams.h"
#include "PendingFeatures.h"

#include <shellapi.h>

namespace {

bool IsOption(const std::wstring& argument)
{
    return !argument.empty() && (argument[0] == L'-' || argument[0] == L'/');
}

void ShowMainWindow()
{
    CommandManager::Instance()->GetCommand(ECommand::ShowMainWindow)();
}

} // namespace

CommandLineProcessor::CommandLineProcessor() = default;

// The engine's object goes on its own thread, which then ends.
CommandLineProcessor::~CommandLineProcessor() = default;

bool CommandLineProcessor::Process(const std::wstring& commandLine)
{
    engine_.Post(&Engine::Parse, commandLine);
    return !commandLine.empty();
}

std::vector<std::wstring> CommandLineProcessor::SplitArguments(const std::wstring& commandLine)
{
    std::vector<std::wstring> arguments;
    // The platform treats the first token as the program's name, with rules of its own: a
    // stand-in name keeps the real arguments out of them.
    const std::wstring line = L"Ravo " + commandLine;
    int count = 0;
    LPWSTR* argv = ::CommandLineToArgvW(line.c_str(), &count);
    if (!argv) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(argv[i]);
    ::LocalFree(argv);
    return arguments;
}

void CommandLineProcessor::Engine::Parse(const std::wstring& commandLine)
{
    if (commandLine.empty()) return;
    const std::vector<std::wstring> arguments = SplitArguments(commandLine);
    try {
        ShowMainWindow();
        if (arguments.size() == 1 && !IsOption(arguments[0])) {
            // Opened as an archive; offering files that are not one for adding comes with the
            // view's handling of dropped files.
            GUIThreadCommandExecutor::Instance()->Execute(
                CommandManager::Instance()->GetParamCommand(ECommand::OpenArchive),
                OpenArchiveParam(arguments[0], CommandCompletion(), true));
            return;
        }
        if (!arguments.empty()) ReportNotAvailableYet();
    } catch (const std::exception&) {
        // The window is shown: the user goes on from there.
    }
}
