/*
 * Loads comctl32.dll by name, calls its exported DllGetVersion and frees the library again; major
 * and minor are written only when that call succeeds.
 */
#include "CommCtrlVersion.h"

#include <shlwapi.h>

namespace fw {

bool GetCommCtrlVersion(DWORD& major, DWORD& minor)
{
    HMODULE library = ::LoadLibraryW(L"comctl32.dll");
    if (!library) return false;
    bool read = false;
    auto function = reinterpret_cast<DLLGETVERSIONPROC>(
        reinterpret_cast<void*>(::GetProcAddress(library, "DllGetVersion")));
    if (function) {
        DLLVERSIONINFO info{};
        info.cbSize = sizeof(info);
        if (SUCCEEDED(function(&info))) {
            major = info.dwMajorVersion;
            minor = info.dwMinorVersion;
            read = true;
        }
    }
    ::FreeLibrary(library);
    return read;
}

} // namespace fw
