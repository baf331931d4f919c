// Small helpers for the file-system tests of the path and file helpers.
#pragma once

#include <windows.h>

#include <string>

#include "PathUtils.h"

namespace filetests {

// Attributes through the long form, so paths past the classic limit work too.
inline DWORD Attributes(const std::wstring& path) {
    return GetFileAttributesW(ToLongPath(path).c_str());
}
inline bool Exists(const std::wstring& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }
inline bool IsFolder(const std::wstring& path) {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

inline bool MakeFile(const std::wstring& path, const std::string& bytes = "data",
                     DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    HANDLE h = CreateFileW(ToLongPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok = bytes.empty() || WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return ok && written == bytes.size();
}

inline std::wstring CurrentDirectory() {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD n = GetCurrentDirectoryW(MAX_PATH * 4, buffer);
    return std::wstring(buffer, n);
}

} // namespace filetests
