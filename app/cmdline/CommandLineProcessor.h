// The program's command line, taken apart on a worker thread of its own while the GUI thread
// runs its message loop. For now it knows one form: a single plain argument, the path of an
// archive, which the window shows opened. Every other command line shows the window and says
// that its operations are not available yet.
#pragma once

#include "ActiveObject.h"

#include <exception>
#include <string>
#include <vector>

class CommandLineProcessor {
public:
    CommandLineProcessor();
    virtual ~CommandLineProcessor();
    CommandLineProcessor(const CommandLineProcessor&) = delete;
    CommandLineProcessor& operator=(const CommandLineProcessor&) = delete;

    // Queues the command line on the worker and returns at once: true when it is not empty
    // (blanks count), and the main window then stays hidden until a command shows it.
    bool Process(const std::wstring& commandLine);

    // The arguments of a command line, as the platform splits them.
    static std::vector<std::wstring> SplitArguments(const std::wstring& commandLine);

private:
    class Engine {
    public:
        void Parse(const std::wstring& commandLine);
    };

    AOTL::detail::ActiveObject<Engine, AOTL::OwnThread<Engine, std::exception>> engine_;
};
