// Queries of the platform: folders, versions, identifiers and file facts.
#include "PathUtils.h"
#include "Handles.h"

#include <objbase.h>

#include <vector>

namespace {

bool GetVersionInfo(OSVERSIONINFOW& info) {
    // The structure is zeroed and its size field set before the call, as GetVersionExW requires.
    info = OSVERSIONINFOW();
    info.dwOSVersionInfoSize = sizeof(info);
    return GetVersionExW(&info) != FALSE;
}

// Opened for its metadata only: no read or write access is asked for.
handles::FileHandle OpenForQuery(const std::wstring& path) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened this way, so the size and time
    // queries below give 0 for folders.
    return handles::FileHandle(
        CreateFileW(path.c_str(), 0, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

} // namespace

std::wstring GetTempFolderPath() {
    const DWORD needed = GetTempPathW(0, nullptr);
    if (needed == 0) return std::wstring();
    // The first call gives the size including the terminating null. The second gives the length
    // without it, and a length not below the buffer size means the path grew in between.
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0 || length >= buffer.size()) return std::wstring();
    return std::wstring(buffer.data(), length);
}

std::wstring GetSystemDirectoryPath() {
    wchar_t buffer[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    // A longer path makes the call return the size it needs, which is at least MAX_PATH, and the
    // result is then empty.
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    return std::wstring(buffer, length);
}

std::wstring GetModulePath(HMODULE module) {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        // A cut name fills the whole buffer, so a shorter length means the name is complete. A
        // null module names the process's own file.
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() + MAX_PATH);   // the name was cut: try again with more room
    }
}

std::wstring GetModuleDirectory(HMODULE module) { return GetDirectoryPart(GetModulePath(module)); }

bool IsVistaOrLater() {
    OSVERSIONINFOW info;
    return GetVersionInfo(info) && info.dwMajorVersion > 5;
}

bool IsWindows2000() {
    OSVERSIONINFOW info;
    return GetVersionInfo(info) && info.dwMajorVersion == 5 && info.dwMinorVersion == 0;
}

std::wstring NewGuidString() {
    GUID guid;
    if (FAILED(CoCreateGuid(&guid))) return std::wstring();
    LPOLESTR text = nullptr;
    // The text is the braced form that StringFromIID writes; its memory belongs to COM and is
    // freed with CoTaskMemFree after the copy.
    if (FAILED(StringFromIID(guid, &text)) || !text) return std::wstring();
    std::wstring result(text);
    CoTaskMemFree(text);
    return result;
}

bool FileExists(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = GetLastError();
    // Only a not-found error means absence: a path that cannot be read, for example for lack of
    // access, still counts as existing.
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool IsFolderUnreadable(const std::wstring& folder) {
    // The path is used as given: callers may pass '/' separators, which the plain call accepts.
    WIN32_FIND_DATAW data;
    handles::FindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
    // The search fails for a missing path, for a file, and for a folder that cannot be listed.
    return !find.Valid();
}

uint64_t GetFileSize64(const std::wstring& path) {
    handles::FileHandle file = OpenForQuery(path);
    LARGE_INTEGER size;
    if (!file.Valid() || !GetFileSizeEx(file.Get(), &size)) return 0;
    return static_cast<uint64_t>(size.QuadPart);
}

uint64_t GetFileLastWriteTime(const std::wstring& path) {
    handles::FileHandle file = OpenForQuery(path);
    FILETIME written;
    if (!file.Valid() || !GetFileTime(file.Get(), nullptr, nullptr, &written)) return 0;
    // The two halves make one 64-bit count of 100-nanosecond intervals; 0 stands for a file that
    // could not be opened or read.
    return (static_cast<uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
}

FILETIME GetFileLastWriteFileTime(const std::wstring& path) {
    const uint64_t written = GetFileLastWriteTime(path);
    return FILETIME{static_cast<DWORD>(written & 0xFFFFFFFFu), static_cast<DWORD>(written >> 32)};
}

bool IsSameFileOnDisk(const std::wstring& a, const std::wstring& b) {
    auto identify = [](const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
        // FILE_FLAG_BACKUP_SEMANTICS lets folders be opened as well, and sharing every mode lets
        // files that others hold open still be identified.
        handles::FileHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        return file.Valid() && GetFileInformationByHandle(file.Get(), &info);
    };
    BY_HANDLE_FILE_INFORMATION first, second;
    if (!identify(a, first) || !identify(b, second)) return false;
    // The volume serial number and the file index together name one file, whichever path leads to
    // it.
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow;
}

bool IsSameFileSystemPath(const std::wstring& a, const std::wstring& b) {
    if (IsSameFileOnDisk(a, b)) return true;
    std::wstring fullA = a, fullB = b;
    // A path the call cannot expand is compared as it was given.
    GetFullPath(fullA);
    GetFullPath(fullB);
    const std::vector<std::wstring> first = SplitPathElements(fullA), second = SplitPathElements(fullB);
    if (first.size() != second.size()) return false;
    for (size_t i = 0; i < first.size(); ++i)
        if (!IsSameFileName(first[i], second[i])) return false;
    return true;
}

bool GetFullPath(std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return false;
    std::vector<wchar_t> buffer(needed);
    const DWORD length = GetFullPathNameW(path.c_str(), needed, buffer.data(), nullptr);
    if (length == 0 || length >= needed) return false;
    path.assign(buffer.data(), length);
    return true;
}

void NameCurrentThread(const wchar_t* name)
{
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    // SetThreadDescription is looked up at run time in either module. Where neither exports it the
    // thread stays unnamed, and the call's result is ignored.
    for (const wchar_t* module : {L"kernel32.dll", L"kernelbase.dll"}) {
        HMODULE handle = ::GetModuleHandleW(module);
        if (!handle) continue;
        auto set = reinterpret_cast<SetDescription>(
            reinterpret_cast<void*>(::GetProcAddress(handle, "SetThreadDescription")));
        if (set) {
            set(::GetCurrentThread(), name);
            return;
        }
    }
}
