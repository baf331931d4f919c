// The parsing engine of the command line: it knows no option of its own. Its handler declares
// the options, then Parse splits the text, parses it in two passes and reports to the handler,
// in a fixed order: every long command present (in registration order), every one-letter
// option present (in registration order), the plain arguments, and at most one error.
//
// Syntax: "--name[=value]" (a unique beginning of a long name will do; an exact name wins over
// the names it begins), "-x" with grouping of switches and an attached value, "/x[value]",
// "--" before plain arguments only. A required value may follow as the next token, unless that
// token is itself an option's letter ("-a"); an optional value must be attached. Errors:
// string 166 for options that nothing registered (reported after everything else), string 343
// for any other fault (a missing, surplus or empty value, an ambiguous beginning, an option
// given twice), and the message of a CmdLineException that a handler throws.
//
// Lives on a thread of its own (the processor's active object); every report runs there.
#pragma once

#include "ICommandLineHandler.h"

#include <boost/program_options.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>

#include <string>
#include <vector>

class CommandLineProcessorImpl {
public:
    CommandLineProcessorImpl(ICommandLineHandler* handler, const std::wstring& caption);

    // Each registers one option under its name and, when shortName is not empty, its letter.
    // isCommand: reported through OnCommand, else through OnOption.
    void AddValueOption(const std::wstring& name, const std::wstring& shortName, const std::wstring& description,
                        bool isCommand);
    void AddSwitch(const std::wstring& name, const std::wstring& shortName, const std::wstring& description,
                   bool isCommand);
    void AddOptionalValueOption(const std::wstring& name, const std::wstring& shortName,
                                const std::wstring& description, bool isCommand);

    // One parse and its reports; once per run.
    void Parse(std::wstring commandLine);
    // Sets the flag: every job queued before it has run.
    void Mark(boost::shared_ptr<std::atomic<bool>> reached) { *reached = true; }

private:
    void Register(const std::wstring& name, const std::wstring& shortName, const std::wstring& description,
                  const boost::program_options::value_semantic* semantic, bool isCommand);
    // Runs the reports of steps that may throw; returns the id of the error to show, or 0.
    unsigned ParseAndReport(const std::wstring& commandLine);

    ICommandLineHandler* handler_;
    boost::program_options::options_description options_;
    boost::program_options::options_description inputFiles_;
    boost::program_options::variables_map values_;
    boost::program_options::positional_options_description positional_;
    int style_;
    std::vector<std::wstring> commandNames_;
    std::vector<std::wstring> optionNames_;
    std::vector<std::wstring> optionalValueNames_;
};

// The arguments of a command line by the platform's rules for quotes and backslashes, with the
// blank as the only separator (a tab is an ordinary character).
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);
