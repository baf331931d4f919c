// The version of the common-controls library that the process uses, as its DllGetVersion
// reports it.
#pragma once

#include <windows.h>

namespace fw {

// False when the library cannot be loaded, has no DllGetVersion or the call fails.
bool GetCommCtrlVersion(DWORD& major, DWORD& minor);

} // namespace fw
