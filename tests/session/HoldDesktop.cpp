// Holds the Wine session's desktop while the session runs. Wine ends its desktop process once
// the last program that used it has ended, and the next program's first window then waits
// for a new one (about a quarter of a second). A user's session always has its desktop, so
// the tests and the benchmarks run with one too. The session's end (wineserver -k) ends it.
//
// hold_desktop.exe READY_FILE: the file is created once the desktop is there.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR readyFile, int)
{
    if (!::GetDesktopWindow()) return 1;
    if (readyFile && *readyFile) {
        HANDLE ready = ::CreateFileW(readyFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready != INVALID_HANDLE_VALUE) ::CloseHandle(ready);
    }
    ::Sleep(INFINITE);
    return 0;
}
