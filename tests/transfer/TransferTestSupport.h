// What the tests of files moving in and out of the main window need beside the running program:
// helper programs that stand in for other programs, their logs, and the mouse and the keyboard
// driven through SendInput. Every wait has a deadline and ends on an event (a line in a log, a
// window, the end of a process).
#pragma once

#include "Handles.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace transfertest {

// Checks the condition until it holds or the limit has passed.
bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs = 30000);

// The log a helper program writes, one event per line.
class PeerLogFile {
public:
    explicit PeerLogFile(std::wstring path) : path_(std::move(path)) {}
    const std::wstring& Path() const { return path_; }
    std::vector<std::string> Lines() const;
    // Waits until a line at or after index `from` starts with the text; its index, or -1.
    int WaitFor(const std::string& start, size_t from = 0, DWORD limitMs = 30000) const;

private:
    std::wstring path_;
};

// A helper program from the tests' folder, ended when this goes if it still runs.
class Peer {
public:
    Peer(const std::wstring& program, const std::vector<std::wstring>& arguments);
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Started() const { return process_.Valid(); }
    // Waits until the program's log has its line "ready"; false with a failure that says where
    // the program stood (not started with the system's error, running, or ended with its exit
    // code) and what it logged.
    bool WaitUntilReady(const PeerLogFile& log) const;
    // The exit code; STILL_ACTIVE when the program has not ended within the limit.
    DWORD WaitForExit(DWORD limitMs = 30000);
    // The program's visible top-level window; null when it has none.
    HWND Window() const;

private:
    handles::KernelHandle process_;
    DWORD processId_ = 0;
    DWORD startError_ = 0;
};

// Runs a helper program to its end; its exit code, or STILL_ACTIVE.
DWORD RunPeer(const std::wstring& program, const std::vector<std::wstring>& arguments);

// The mouse and the keyboard as a user drives them.
void MoveMouse(POINT point);
// Moves in steps, as a hand does, so that every window on the way sees the mouse pass.
void GlideMouse(POINT from, POINT to);
void PressLeftButton();
void ReleaseLeftButton();
void PressKey(WORD key);

POINT Center(const RECT& rect);

// The window that holds the mouse capture on the GUI thread of the window's program.
HWND CaptureOfThreadOf(HWND window);

} // namespace transfertest
