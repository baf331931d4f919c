// The application's services to every part of the program that needs the main window.
#pragma once

#include <windows.h>

class IMainWindowProvider {
public:
    virtual ~IMainWindowProvider() = default;
    // Counted: the first lock disables the main frame (and shows the wait cursor when asked),
    // the last unlock enables it again. Any thread.
    virtual void LockMainWindow(bool waitCursor) = 0;
    virtual void UnlockMainWindow() = 0;
    // The main frame's window; any thread.
    virtual HWND GetMainWindow() = 0;
};

// The process-wide provider (the application object while it exists), or null.
IMainWindowProvider* GetMainWindowProvider();
// Set by the application when it is built and cleared (null) when it goes.
void SetMainWindowProvider(IMainWindowProvider* provider);
