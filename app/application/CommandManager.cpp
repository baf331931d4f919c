/*
 * Plain commands sit in a vector sized to ECommand::Count, where every entry starts as DoNothing.
 * Parameterised forms sit in a map that is filled by registration or by the first lookup.
 */
#include "CommandManager.h"

#include "CommandExecutors.h"

namespace {

void DoNothing() {}

// The shared do-nothing form of the numbers beyond the table.
CommandManager::ICommandWrapper& OutOfTableWrapper()
{
    // A function-local static shared by every manager. Sharing it is harmless because the base
    // form holds no state.
    static CommandManager::ICommandWrapper wrapper;
    return wrapper;
}

} // namespace

CommandManager::CommandManager() : commands_(ECommand::Count, boost::function<void()>(&DoNothing)) {}

void CommandManager::SetCommand(unsigned id, boost::function<void()> command)
{
    if (id >= commands_.size()) return;
    commands_[id] = std::move(command);
}

boost::function<void()> CommandManager::GetCommand(unsigned id) const
{
    // Numbers beyond the table get an empty function, not DoNothing. Calling an empty
    // boost::function throws.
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
        // operator[] creates an empty slot for a new number. Filling it here means a later
        // SetParamCommand for that number is dropped.
        std::unique_ptr<ICommandWrapper>& slot = wrappers_[id];
        if (!slot) slot.reset(new ICommandWrapper());
        wrapper = slot.get();
    }
    // The raw pointer stays valid while the manager lives, because map nodes never move and their
    // wrappers are never replaced.
    return [wrapper](const boost::any& argument) { wrapper->Execute(argument); };
}

void CommandManager::ExecuteOnGuiThread(const boost::function<void()>& job)
{
    GUIThreadCommandExecutor::Instance()->Execute(job);
}
