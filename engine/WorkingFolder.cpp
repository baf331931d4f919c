/*
 * Holds one process-wide working folder behind a mutex, and chooses where libraries load from: an
 * absolute working folder as given, otherwise the folder of the module that holds this code.
 */
#include "WorkingFolder.h"

#include <windows.h>

#include <mutex>

#include "PathUtils.h"

namespace {

std::mutex& FolderLock() {
    static std::mutex lock;
    return lock;
}

std::wstring& FolderValue() {
    static std::wstring folder;
    return folder;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

} // namespace

void SetWorkingFolder(const std::wstring& folder) {
    std::lock_guard<std::mutex> guard(FolderLock());
    FolderValue() = folder;
}

std::wstring GetWorkingFolder() {
    std::lock_guard<std::mutex> guard(FolderLock());
    return FolderValue();
}

bool IsAbsoluteFolder(const std::wstring& folder) {
    if (folder.size() >= 3 && iswalpha(folder[0]) && folder[1] == L':' && IsSeparator(folder[2])) return true;
    // A server path needs exactly two leading separators and then something else, and a drive path
    // needs a separator after the colon, so the drive-relative form C:x fails.
    return folder.size() >= 3 && IsSeparator(folder[0]) && IsSeparator(folder[1]) && !IsSeparator(folder[2]);
}

std::wstring GetEngineModuleFolder() {
    HMODULE module = nullptr;
    // Looking up this function's own address finds the module holding this code, without adding a
    // reference, and an empty folder comes back on failure.
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCWSTR>(&GetEngineModuleFolder), &module))
        return std::wstring();
    return GetModuleDirectory(module);
}

std::wstring ResolveLibraryFolder(const std::wstring& workingFolder) {
    if (IsAbsoluteFolder(workingFolder)) return workingFolder;
    return GetEngineModuleFolder();
}
