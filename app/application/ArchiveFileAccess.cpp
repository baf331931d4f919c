/*
 * Tries to open an archive file for reading and turns the outcome, or the file's read-only
 * attribute, into one ArchiveFileAccess value.
 */
#include "ArchiveFileAccess.h"

#include "Handles.h"

#include <windows.h>

int CheckArchiveFileAccess(const std::wstring& path, bool writeCheck)
{
    // The file is opened with read sharing only, so a program holding it for writing shows up as
    // FileInUse. The handle is closed when file leaves scope.
    handles::FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        switch (::GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
        case ERROR_NETWORK_UNREACHABLE:
            return FileMissing;
        case ERROR_SHARING_VIOLATION:
            return FileInUse;
        case ERROR_ACCESS_DENIED:
            return FileAccessDenied;
        default:
            return FileAccessOtherError;
        }
    }
    if (writeCheck) {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        // If the attributes cannot be read, the check passes.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return FileAccessDenied;
    }
    return FileAccessible;
}
