// What the shell extension's tests share: the real RavoShell.dll loaded by path, the program's
// home in the registry, a recorder standing in for Ravo.exe, and waits with deadlines.
#pragma once

#include "Handles.h"
#include "TestSupport.h"

#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

namespace shelltest {

// Checks the condition until it holds or the limit has passed.
bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs = 20000);

// A text of the resource library.
using testsupport::ResourceText;

// RavoShell.dll of the deliverables' folder, loaded for the test's life, and objects made
// through its class factory.
class ShellLibrary {
public:
    ShellLibrary();
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object) const;
    HRESULT CanUnloadNow() const;
    handles::ComPtr<IContextMenu3> NewObject() const;

private:
    handles::ModuleHandle module_;
};

// HKLM\SOFTWARE\Ravo\Home set to the folder (or removed for an empty one) while this lives.
class ProgramHome {
public:
    explicit ProgramHome(const std::wstring& folder);
    ~ProgramHome();
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

private:
    bool existed_ = false;
    std::wstring previous_;
};

// A folder holding the recorder under the name Ravo.exe.
class ProgramRecorder {
public:
    struct Record {
        std::wstring commandLine;  // as the program got it
        std::wstring parameters;   // the command line after the program's quoted path
        int show = -1;
        std::string list;          // the bytes of the list file it was given
        bool hasList = false;
    };

    ProgramRecorder();
    const std::wstring& Folder() const { return folder_.Path(); }
    // Forgets the last record.
    void Clear();
    // The next record, once it is there; false after the limit.
    bool Wait(Record& record, DWORD limitMs = 20000);
    // True when a record is there already.
    bool HasRecord() const;

private:
    testsupport::TempDir folder_;
};

// The text of a message box: its static control with text.
std::wstring MessageOf(HWND box);

// A visible top-level dialog window (#32770) of this process, with the title; null when none.
HWND FindOwnDialog(const std::wstring& title);

} // namespace shelltest
