/*
 * Starts a program through CreateProcessW and makes up to three starts in all when the call fails
 * with ERROR_INTERNAL_ERROR, writing a note to stderr before each new start.
 */
#include "ProcessStart.h"

#include "TestSupport.h"

#include <cstdio>

namespace testsupport {

bool StartProcess(const std::wstring& application, std::wstring commandLine, const wchar_t* folder,
                  PROCESS_INFORMATION& started)
{
    const int kStarts = 3;
    for (int start = 1;; ++start) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        started = PROCESS_INFORMATION{};
        std::wstring line = commandLine;   // the call may write into its command line
        if (::CreateProcessW(application.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                             &started))
            return true;
        const DWORD error = ::GetLastError();
        // With kStarts 3, starts 1 and 2 go round again and start 3 returns false, so the start is
        // repeated at most twice.
        if (error != ERROR_INTERNAL_ERROR || start == kStarts) {
            ::SetLastError(error);
            return false;
        }
        std::fprintf(stderr, "%s: Wine ended the new process before it ran (error %lu); starting it again\n",
                     Utf8(application).c_str(), error);
        // Flushed so the note appears before any output of the next start.
        std::fflush(stderr);
    }
}

} // namespace testsupport
