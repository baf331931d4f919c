#include "CommandManager.h"

#include "CommandExecutors.h"

#include <atomic>

namespace {

void DoNothing() {}

// The shared do-nothing form of the numbers beyond the table.
CommandManager::ICommandWrapper& OutOfTableWrapper()
{
    static CommandManager::ICommandWrapper wrapper;
    return wrapper;
}

std::atomic<CommandManager*>& LentTable()
{
    static std::atomic<CommandManager*> table{nullptr};
    return table;
}

} // namespace

CommandManager::CommandManager() : commands_(ECommand::Count, boost::function<void()>(&DoNothing)) {}

CommandManager* CommandManager::Instance()
{
    if (CommandManager* lent = LentTable().load()) return lent;
    return fw::ProcessSingleton<CommandManager>::Get();
}

void CommandManager::LendAsInstance(CommandManager* table)
{
    LentTable().store(table);
}

void CommandManager::SetCommand(unsigned id, boost::function<void()> command)
{
    if (id >= commands_.size()) return;
    commands_[id] = std::move(command);
}

boost::function<void()> CommandManager::GetCommand(unsigned id) const
{
    if (id >= commands_.size()) return boost::function<void()>();
    return commands_[id];
}

void CommandManager::Insert(unsigned id, std::unique_ptr<ICommandWrapper> wrapper)
{
    wrappers_.emplace(id, std::move(wrapper));   // keeps the first; the new wrapper goes here
}

boost::function<void(const boost::any&)> CommandManager::GetParamCommand(unsigned id)
{
    ICommandWrapper* wrapper = nullptr;
    if (id >= ECommand::Count) {
        wrapper = &OutOfTableWrapper();
    } else {
        std::unique_ptr<ICommandWrapper>& slot = wrappers_[id];
        if (!slot) slot.reset(new ICommandWrapper());
        wrapper = slot.get();
    }
    return [wrapper](const boost::any& argument) { wrapper->Execute(argument); };
}

void CommandManager::ExecuteOnGuiThread(const boost::function<void()>& job)
{
    GUIThreadCommandExecutor::Instance()->Execute(job);
}
