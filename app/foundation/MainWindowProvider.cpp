/*
 * Marks the main window with a window property and finds it again by enumerating this process's
 * top-level windows. DialogOwner builds on that lookup, and MainWindowLock pairs the provider's
 * counted lock and unlock over one scope.
 */
#include "MainWindowProvider.h"

#include "framework/Window.h"

namespace {

// The mark is a property of the window itself: it goes when the window is destroyed, so no
// stale handle outlives the frame.
const wchar_t kMainWindowMark[] = L"Ravo.MainWindow";

struct MarkedWindowSearch {
    DWORD process = 0;
    HWND found = nullptr;
};

BOOL CALLBACK FindMarkedWindow(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<MarkedWindowSearch*>(context);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    // Returning TRUE goes on to the next window; FALSE stops EnumWindows at the first marked
    // window of this process.
    if (process != search->process || !::GetPropW(window, kMainWindowMark)) return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

void MarkAsMainWindow(HWND window)
{
    // The property's value only has to be non-null for GetPropW to report the mark.
    if (window) ::SetPropW(window, kMainWindowMark, reinterpret_cast<HANDLE>(1));
}

void ClearMainWindowMark(HWND window)
{
    if (window) ::RemovePropW(window, kMainWindowMark);
}

HWND MainWindowHandle()
{
    MarkedWindowSearch search;
    search.process = ::GetCurrentProcessId();
    ::EnumWindows(&FindMarkedWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void BringToFront(HWND window)
{
    if (window) ::SetForegroundWindow(window);
}

HWND DialogOwner()
{
    if (HWND active = fw::UsableOwner(::GetActiveWindow())) return active;
    return fw::UsableOwner(MainWindowHandle());
}

MainWindowLock::MainWindowLock(IMainWindowProvider* mainWindow, bool waitCursor) : mainWindow_(mainWindow)
{
    if (mainWindow_) mainWindow_->LockMainWindow(waitCursor);
}

MainWindowLock::~MainWindowLock()
{
    if (mainWindow_) mainWindow_->UnlockMainWindow();
}
