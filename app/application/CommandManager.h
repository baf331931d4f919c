// The one table through which the program runs its numbered commands (ECommand.h).
//
// Every number has two forms: a plain command without arguments, and a parameterised one
// that takes its argument record inside a boost::any. The application registers its handlers
// while it is built, the user-interface assembly the view's commands; afterwards the table is
// only read. A command runs on the thread that calls the function taken from the table;
// callers on other threads hand it to the GUI thread's executor (CommandExecutors.h).
#pragma once

#include "ECommand.h"
#include "Singleton.h"

#include <boost/any.hpp>
#include <boost/function.hpp>

#include <map>
#include <memory>
#include <type_traits>
#include <vector>

class CommandManager {
public:
    // The parameterised form of one command. The base class is itself the do-nothing form.
    class ICommandWrapper {
    public:
        virtual void Execute(const boost::any&) {}
        virtual ~ICommandWrapper() = default;
    };

    // A handler taking Arg (a record by const reference, or by value), its result dropped.
    template <class R, class Arg>
    class CommandWrapperImpl : public ICommandWrapper {
    public:
        using Value = typename std::remove_cv<typename std::remove_reference<Arg>::type>::type;

        explicit CommandWrapperImpl(boost::function<R(Arg)> handler) : handler_(std::move(handler)) {}

        // The argument must hold exactly a Value: anything else (also an empty any) raises
        // boost::bad_any_cast and runs nothing.
        void Execute(const boost::any& argument) override
        {
            const Value& value = boost::any_cast<const Value&>(argument);
            handler_(value);
        }

    private:
        boost::function<R(Arg)> handler_;
    };

    // The process-wide table, made on first use (any thread) and destroyed at process exit.
    static CommandManager* Instance();

    // Stores the plain command, replacing an earlier one; numbers beyond the table are ignored.
    void SetCommand(unsigned id, boost::function<void()> command);
    // A copy of the plain command. Unregistered numbers of the table give a function that does
    // nothing; numbers beyond it give an empty function, whose call raises
    // boost::bad_function_call.
    boost::function<void()> GetCommand(unsigned id) const;

    // Registers the parameterised form. The first registration of a number wins: a later one
    // is dropped.
    template <class R, class Arg>
    void SetParamCommand(unsigned id, boost::function<R(Arg)> handler)
    {
        Insert(id, std::unique_ptr<ICommandWrapper>(new CommandWrapperImpl<R, Arg>(std::move(handler))));
    }
    // The parameterised form as a function of the argument. A number without a registered
    // handler gets one that does nothing (and keeps it: register before any lookup); numbers
    // beyond the table share one such handler. The function stays valid while the table lives.
    boost::function<void(const boost::any&)> GetParamCommand(unsigned id);

    CommandManager(const CommandManager&) = delete;
    CommandManager& operator=(const CommandManager&) = delete;

private:
    friend class fw::ProcessSingleton<CommandManager>;
    CommandManager();
    ~CommandManager() = default;

    void Insert(unsigned id, std::unique_ptr<ICommandWrapper> wrapper);

    std::vector<boost::function<void()>> commands_;
    std::map<unsigned, std::unique_ptr<ICommandWrapper>> wrappers_;
};

// Runs the parameterised form of a command with a record: the usual way to issue one.
template <class Record>
void RunParamCommand(unsigned id, const Record& record)
{
    CommandManager::Instance()->GetParamCommand(id)(boost::any(record));
}
