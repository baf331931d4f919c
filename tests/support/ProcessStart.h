// How the tests start a Windows program of their own.
#pragma once

#include <windows.h>

#include <string>

namespace testsupport {

// CreateProcessW with the default start-up information, no inherited handles and no flags.
// Under load, Wine now and then ends a new process before any of its code has run (the call
// then fails with ERROR_INTERNAL_ERROR); such a start is made again, at most twice, and each
// new start is said on the error output with the program's name. Any other failure stands at
// once, with its error for GetLastError.
bool StartProcess(const std::wstring& application, std::wstring commandLine, const wchar_t* folder,
                  PROCESS_INFORMATION& started);

} // namespace testsupport
