// What the front ends (the main window, the command line) and whoever else issues a numbered
// command (ECommand.h) hand it to. The program's command table answers it; the handlers behind
// the numbers stay unknown to the issuer.
//
// Every number has two forms: a plain command without arguments, and a parameterised one that
// takes its argument record (CommandParams.h) inside a boost::any. A command runs on the thread
// that calls the function taken from the table; a caller on another thread that needs the GUI
// thread hands the call to ExecuteOnGuiThread.
#pragma once

#include <boost/any.hpp>
#include <boost/function.hpp>

class ICommandDispatcher {
public:
    // A copy of the plain command. Unregistered numbers of the table give a function that does
    // nothing; numbers beyond it give an empty function, whose call raises
    // boost::bad_function_call.
    virtual boost::function<void()> GetCommand(unsigned id) const = 0;
    // The parameterised form as a function of the argument; a number without a handler gives
    // one that does nothing. The function stays valid while the table lives.
    virtual boost::function<void(const boost::any&)> GetParamCommand(unsigned id) = 0;
    // Runs the job on the GUI thread and returns when it has finished: at once when the caller
    // is the GUI thread (its exceptions pass unchanged), else through the GUI thread's queue,
    // whose failure reaches the caller as a std::exception with the same text. The waiting
    // caller dispatches no messages, so it must not be a thread the GUI thread waits for.
    virtual void ExecuteOnGuiThread(const boost::function<void()>& job) = 0;

protected:
    ~ICommandDispatcher() = default;
};

// Runs the parameterised form of a command with a record on the calling thread: the usual way
// to issue one.
template <class Record>
void RunParamCommand(ICommandDispatcher& commands, unsigned id, const Record& record)
{
    commands.GetParamCommand(id)(boost::any(record));
}

// Takes the plain form from the table on the calling thread and runs it on the GUI thread.
inline void RunOnGuiThread(ICommandDispatcher& commands, unsigned id)
{
    commands.ExecuteOnGuiThread(commands.GetCommand(id));
}

// Takes the parameterised form from the table on the calling thread and runs it with a copy of
// the record on the GUI thread.
template <class Record>
void RunParamOnGuiThread(ICommandDispatcher& commands, unsigned id, const Record& record)
{
    boost::function<void(const boost::any&)> command = commands.GetParamCommand(id);
    commands.ExecuteOnGuiThread([command, record] { command(boost::any(record)); });
}
