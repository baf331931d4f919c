// Ravo.exe started from a test: its main window found and read from this process, and its end
// waited for. Every wait ends on a state of the program (a window, a text, the process's end)
// or on the program ending early; the limit only turns a hang into a failure.
#pragma once

#include "Handles.h"
#include "TestSupport.h"

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

// What a start does with the program's settings file before the program runs.
enum class StartSettings {
    // The automatic update check is switched off, every other value kept: a program started for
    // another test meets no update offer from whatever server answers on this machine.
    UpdateCheckOff,
    // The file as the test left it, or none: for the tests of the update check and of a start
    // from the defaults.
    AsTheyAre,
};

class RunningProgram {
public:
    // Starts Ravo.exe from the deliverables' folder, or from another folder, with the command line;
    // its current folder is the program's folder unless startFolder names another.
    explicit RunningProgram(const std::wstring& commandLine, const std::wstring& folder = std::wstring(),
                            StartSettings settings = StartSettings::UpdateCheckOff,
                            const std::wstring& startFolder = std::wstring());
    // A program still running is asked to close, and ended when it does not.
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return process_.Valid(); }
    // Why the program did not start: the system's error code.
    DWORD StartError() const { return startError_; }
    DWORD ProcessId() const { return processId_; }
    // Signalled when the program ends.
    HANDLE Handle() const { return process_.Get(); }
    bool IsRunning() const;
    // Checks the condition until it holds, while the program runs; false on its end or after
    // the limit.
    bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs = 30000) const;
    // The exit code, once the program has ended; STILL_ACTIVE after the limit.
    DWORD WaitForExit(DWORD limitMs = 30000);

    // The program's visible top-level window with a rebar: its main window; null when none.
    HWND MainWindow() const;
    // The same window also while it is hidden (a run of the command line); null before it exists.
    HWND Frame() const;
    // A visible top-level dialog of the program (a message box); null when none.
    HWND Dialog() const;
    // Every visible top-level dialog of the program.
    std::vector<HWND> Dialogs() const;
    // A visible top-level window of the program that holds a control with the id; null when none.
    HWND WindowWithControl(int id) const;
    // The first child of the main window (at any depth) of the class; null when none.
    HWND Child(const wchar_t* className) const;
    // The item list and the folder tree (controls of their own classes over the system's).
    HWND ListView() const;
    HWND TreeView() const;
    // The tool bar of the main window that has a button with the command id.
    HWND ToolBarWith(int id) const;

    static std::wstring Text(HWND window);
    static std::wstring ClassName(HWND window);
    // The message of a message box: its longest static text (the icon's has none).
    static std::wstring MessageOf(HWND box);
    static int ListCount(HWND list);
    // Texts of the program's controls, read through a buffer in the program's memory: the
    // messages that fill a buffer carry its address, which must be the program's own.
    std::wstring ListText(HWND list, int row, int column) const;
    std::wstring StatusText(HWND statusBar) const;
    // Where the label of a row of the item list (its name) and of an item of the folder tree are
    // on the screen, where a click takes the item; empty rectangles when they cannot be read.
    RECT ListItemRect(HWND list, int row) const;
    RECT TreeItemRect(HWND tree, HTREEITEM item) const;
    static bool ButtonEnabled(HWND toolBar, int id);

private:
    std::vector<HWND> TopWindows(bool visibleOnly = true) const;
    HWND FindChild(bool (*matches)(HWND)) const;

    handles::KernelHandle process_;
    DWORD processId_ = 0;
    DWORD startError_ = 0;
};

// A text of the program's resource library.
using testsupport::ResourceText;

// Writes the program's settings file with the start-up questions off (the file-type dialog and
// the automatic update check), keeping its other values: a started program meets neither by chance.
void WriteQuietSettings();
// Switches the automatic update check off in the program's settings file, keeping its other
// values; a file that has it off already is left as it is.
void WriteUpdateCheckOff();

// The program's settings files, put back as they were when this goes; while it lives the
// program starts from its defaults, with the start-up questions off.
class SavedSettingsFiles {
public:
    SavedSettingsFiles();
    ~SavedSettingsFiles();
    SavedSettingsFiles(const SavedSettingsFiles&) = delete;
    SavedSettingsFiles& operator=(const SavedSettingsFiles&) = delete;

private:
    struct File {
        std::wstring path;
        bool existed;
        std::string content;
    };
    std::vector<File> files_;
};
