// The shell makes its system image lists at their first use, which takes a good part of the
// start-up; the archive view asks for them while the main window is built. Asked first on a
// thread of its own at the program's entry, they are made while the GUI thread creates the
// windows, and the view's request finds them ready (or waits inside the shell for the rest).
#pragma once

#include <thread>

class ShellIconsWarmUp {
public:
    // Starts the thread.
    ShellIconsWarmUp();
    // Waits for it.
    ~ShellIconsWarmUp();
    ShellIconsWarmUp(const ShellIconsWarmUp&) = delete;
    ShellIconsWarmUp& operator=(const ShellIconsWarmUp&) = delete;

private:
    std::thread thread_;
};
