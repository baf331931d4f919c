/*
 * Records, in static vectors and a counter, the new-archive, open, add and close commands sent
 * through one shared command table, so tests can check what was asked for without carrying it out.
 * Install puts the recorders in place once, Commands hands out the table with them installed, and
 * Clear empties the records between tests while the handlers stay registered.
 */
#include "SplitDropTestSupport.h"

#include "application/CommandManager.h"

namespace splitdroptest {

std::vector<NewArchiveParam> RecordedCommands::newArchives;
std::vector<OpenArchiveParam> RecordedCommands::opens;
std::vector<AddToArchiveParam> RecordedCommands::adds;
int RecordedCommands::closes = 0;

namespace {

CommandManager& Table()
{
    // Built on first use and kept for the whole test run, so every test shares the same handlers.
    static CommandManager table;
    return table;
}

} // namespace

void RecordedCommands::Install()
{
    static bool installed = false;
    if (installed) return;
    installed = true;
    CommandManager* commands = &Table();
    commands->SetParamCommand<void, const NewArchiveParam&>(
        ECommand::NewArchive, [](const NewArchiveParam& param) { newArchives.push_back(param); });
    commands->SetParamCommand<bool, const OpenArchiveParam&>(ECommand::OpenArchive, [](const OpenArchiveParam& param) {
        opens.push_back(param);
        // Each open is recorded and answered as a success.
        return true;
    });
    commands->SetParamCommand<void, const AddToArchiveParam&>(
        ECommand::AddToArchive, [](const AddToArchiveParam& param) { adds.push_back(param); });
    commands->SetCommand(ECommand::CloseArchive, [] { ++closes; });
}

ICommandDispatcher& RecordedCommands::Commands()
{
    // Installing here as well means a caller that reaches the table before any suite setup still
    // finds the recorders.
    Install();
    return Table();
}

void RecordedCommands::Clear()
{
    newArchives.clear();
    opens.clear();
    adds.clear();
    closes = 0;
}

} // namespace splitdroptest
