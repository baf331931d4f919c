// What the command-line parsing engine reports to: it declares the options, then hears every
// long command and one-letter option present, the plain arguments and at most one error, in
// that order, on the engine's thread.
#pragma once

#include <boost/any.hpp>

#include <string>
#include <vector>

class ICommandLineHandler {
public:
    // Declares the options through the engine's three registration operations.
    virtual void RegisterOptions() = 0;
    // One registered long command that is present; a value-taking one holds std::wstring.
    virtual void OnCommand(const std::wstring& name, boost::any value) = 0;
    // One registered one-letter option that is present; a value-taking one holds std::wstring
    // (empty when an optional value was left out).
    virtual void OnOption(const std::wstring& name, boost::any value) = 0;
    // The plain arguments in command-line order. commandSeen: a long command or a one-letter
    // option was reported before; letterSeen: a one-letter option was.
    virtual void OnFiles(const std::vector<std::wstring>& files, bool commandSeen, bool letterSeen) = 0;
    // One error to show: the string id of its message.
    virtual void OnError(unsigned messageId) = 0;
    virtual ~ICommandLineHandler() = default;
    // Called once at the end of every parse, after every other report, also after an error:
    // the handler settles how the run goes on.
    virtual void OnParseEnd() = 0;
};
