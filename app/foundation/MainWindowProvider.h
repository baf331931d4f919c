// The main window as the program's parts see it: the composition root makes the provider and
// hands it to every part that locks the main window or reads the view behind it.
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

// Marks a window of this process as the program's main window, for as long as it exists:
// dialogs and boxes with no window of their own to belong to open over it.
void MarkAsMainWindow(HWND window);
// Takes the mark back, before the window goes.
void ClearMainWindowMark(HWND window);

// The window marked as the main window; null while there is none. Any thread.
HWND MainWindowHandle();

// Asks the system to make the window (the main window) the foreground window; nothing for null
// or when the system refuses. The input of the thread that owns the foreground window is never
// joined for it: while joined, the calling thread deactivates that thread's windows by messages
// sent to them, and a thread of another program that takes no messages at that moment (busy,
// or waiting for this one) would hold the calling thread until it does.
void BringToFront(HWND window);

// The window that a dialog or box opened now on the calling thread belongs to: the thread's
// active window, otherwise the main window (which may be hidden); null when there is neither.
// A dialog without owner would open wherever the system puts new windows.
HWND DialogOwner();

// Locks the given main window for its lifetime; nothing when there is none. Locks nest.
class MainWindowLock {
public:
    MainWindowLock(IMainWindowProvider* mainWindow, bool waitCursor);
    ~MainWindowLock();
    MainWindowLock(const MainWindowLock&) = delete;
    MainWindowLock& operator=(const MainWindowLock&) = delete;

private:
    IMainWindowProvider* mainWindow_;
};
