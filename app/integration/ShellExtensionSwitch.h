// The switch of the shell extension: RavoShell.dll in the program folder, registered and
// unregistered by the system's regsvr32. Whether it is on is read from its class key.
#pragma once

#include <string>

// The class key of the shell extension's object, below HKEY_CLASSES_ROOT.
extern const wchar_t kShellExtensionClassKey[];

// How a run of regsvr32 went.
struct RegServerRun {
    enum Outcome { Finished, NotStarted, NotFinished } outcome = NotStarted;
    unsigned long code = 0;   // the exit code when finished, else the system error
};

// Starts regsvr32 with the parameters and waits for it, at most waitMs.
RegServerRun RunRegServer(const std::wstring& parameters, unsigned long waitMs);

// Whether the extension's class key exists.
bool IsShellExtensionRegistered();

// The extension's library in the program folder.
std::wstring ShellExtensionLibrary();

// Registers (on) or unregisters the library, waits for regsvr32 and checks its exit code and the
// class key. Empty when the switch worked, else why it did not, in the user's words.
std::wstring SwitchShellExtension(const std::wstring& library, bool on);
