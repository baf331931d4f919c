// The one table through which the program runs its numbered commands (ECommand.h): the
// dispatcher that the front ends are handed (ICommandDispatcher.h).
//
// The program's composition root owns the table and hands it to what registers or issues
// commands; the command groups register their handlers while the root is built, the
// user-interface assembly the view's commands; afterwards the table is only read. Calls that
// must run on the GUI thread go through its executor (CommandExecutors.h).
#pragma once

#include "commands/ECommand.h"
#include "commands/ICommandDispatcher.h"
#include "framework/Singleton.h"

#include <boost/any.hpp>
#include <boost/function.hpp>

#include <map>
#include <memory>
#include <type_traits>
#include <vector>

class CommandManager final : public ICommandDispatcher {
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

    // Every number of the table with a plain command that does nothing and no parameterised
    // form.
    CommandManager();
    ~CommandManager() = default;

    // Stores the plain command, replacing an earlier one; numbers beyond the table are ignored.
    void SetCommand(unsigned id, boost::function<void()> command);
    // ICommandDispatcher
    boost::function<void()> GetCommand(unsigned id) const override;
    // The first lookup of a number without a handler gives it one that does nothing, and it
    // keeps it: register before any lookup. Numbers beyond the table share one such handler.
    boost::function<void(const boost::any&)> GetParamCommand(unsigned id) override;
    void ExecuteOnGuiThread(const boost::function<void()>& job) override;

    // Registers the parameterised form. The first registration of a number wins: a later one
    // is dropped.
    template <class R, class Arg>
    void SetParamCommand(unsigned id, boost::function<R(Arg)> handler)
    {
        Insert(id, std::unique_ptr<ICommandWrapper>(new CommandWrapperImpl<R, Arg>(std::move(handler))));
    }

    CommandManager(const CommandManager&) = delete;
    CommandManager& operator=(const CommandManager&) = delete;

private:
    void Insert(unsigned id, std::unique_ptr<ICommandWrapper> wrapper);

    std::vector<boost::function<void()>> commands_;
    std::map<unsigned, std::unique_ptr<ICommandWrapper>> wrappers_;
};
