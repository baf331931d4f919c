// The shell makes its system image lists at their first use, which takes a good part of the
// start-up. A start with a command line (an archive to open, a command) shows no window at
// once: there the lists are asked for first on a thread of its own at the program's entry,
// made while the GUI thread creates the windows, and the view's request finds them ready (or
// waits inside the shell for the rest). A start without one paints its window first and the
// view asks for the lists then: made beside the windows' creation, they would slow it down
// (both threads need the same locks of the system's window and drawing code).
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
