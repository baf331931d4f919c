// The shell's special folders. Kept apart from the other platform queries so that a module
// using only those (the engine) does not load the shell library at start.
#include "PathUtils.h"

#include <shlobj.h>

std::wstring GetSpecialFolderPath(int csidl) {
    wchar_t buffer[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathW(nullptr, buffer, csidl, FALSE)) return std::wstring();
    return buffer;
}

std::wstring GetDesktopDirectoryPath() {
    return GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY);
}
