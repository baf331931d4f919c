// The application's services to every part of the program that needs the main window.
#pragma once

#include <windows.h>

class IClipboardHandler;
class IAddingFilesHandler;

class IMainWindowProvider {
public:
    virtual ~IMainWindowProvider() = default;
    // Counted: the first lock disables the main frame (and shows the wait cursor when asked),
    // the last unlock enables it again. Any thread.
    virtual void LockMainWindow(bool waitCursor) = 0;
    virtual void UnlockMainWindow() = 0;
    // The main frame's window; any thread.
    virtual HWND GetMainWindow() = 0;
    // The archive view's clipboard and add-files handlers; null while there is no view.
    virtual IClipboardHandler* GetClipboardHandler() { return nullptr; }
    virtual IAddingFilesHandler* GetAddingFilesHandler() { return nullptr; }
};

// The process-wide provider (the application object while it exists), or null.
IMainWindowProvider* GetMainWindowProvider();
// Stores the provider when none is stored: the first one stays. Null clears it.
void SetMainWindowProvider(IMainWindowProvider* provider);
void ClearMainWindowProvider();

// The main frame's window; null while there is none.
HWND MainWindowHandle();

// The window that a dialog or box opened now on the calling thread belongs to: the thread's
// active window, otherwise the main window (which may be hidden); null when there is neither.
// A dialog without owner would open wherever the system puts new windows.
HWND DialogOwner();

// Takes one lock of the main window, for a holder that gives it back later; false when there is
// no main window, and then there is nothing to give back. Locks nest.
bool TakeMainWindowLock(bool waitCursor);
void GiveBackMainWindowLock();

// Locks the main window for its lifetime; locks nest. Nothing while there is no provider.
class MainWindowLock {
public:
    explicit MainWindowLock(bool waitCursor);
    ~MainWindowLock();
    MainWindowLock(const MainWindowLock&) = delete;
    MainWindowLock& operator=(const MainWindowLock&) = delete;

private:
    bool locked_ = false;
};
