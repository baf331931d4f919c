/*
 * Finds Ravo.exe and starts it with the given parameters. The installation folder is read from the
 * Home value under the program's HKLM key, and a program found there is used first. Otherwise the
 * copy beside the module that holds the extension is used. When neither exists, the user gets an
 * error box and nothing starts.
 */
#include "ProgramLauncher.h"

#include "Handles.h"
#include "ModuleFolder.h"
#include "PathUtils.h"
#include "ResourceProvider.h"
#include "resource.h"

#include <shellapi.h>

#include <stdexcept>

namespace ravoshell {

namespace {

const wchar_t kProgramKey[] = L"SOFTWARE\\Ravo";
const wchar_t kHomeValue[] = L"Home";
const wchar_t kProgramFile[] = L"Ravo.exe";

// False when nothing is there; throws when the file system cannot say.
bool ProgramExists(const std::wstring& path)
{
    // Errors meaning that the path names nothing give false. Any other error, such as access
    // denied, throws instead of being taken for a missing program.
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
        return false;
    default:
        throw std::runtime_error("the program's existence cannot be told");
    }
}

} // namespace

std::wstring ReadInstallationFolder()
{
    handles::RegKey key;
    // A missing key or value gives an empty folder, and the search goes on to the module's folder.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProgramKey, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) return std::wstring();
    wchar_t buffer[MAX_PATH] = {};
    DWORD type = 0;
    // The size is given in bytes and comes back as the stored length, including the NUL when one
    // was stored.
    DWORD size = sizeof(buffer);
    if (::RegQueryValueExW(key.Get(), kHomeValue, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
        return std::wstring();
    // Only string types are accepted, and an expandable string is used as stored, without
    // expanding it.
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::wstring();
    // Example: a stored "C:\R" plus its NUL is 10 bytes, which is 5 units, and the last unit is
    // the NUL.
    const size_t units = size / sizeof(wchar_t);
    // The stored text must end with its NUL inside the buffer.
    if (units == 0 || buffer[units - 1] != L'\0') return std::wstring();
    return buffer;
}

std::wstring LocateMainProgram(const std::wstring& extensionFolder)
{
    const std::wstring home = ReadInstallationFolder();
    if (!home.empty()) {
        const std::wstring installed = home + L"\\" + kProgramFile;
        if (ProgramExists(installed)) return installed;
    }
    const std::wstring beside = CombinePath(extensionFolder, kProgramFile);
    return ProgramExists(beside) ? beside : std::wstring();
}

void RunMainProgram(IResourceProvider& provider, const std::wstring& parameters, int show)
{
    const std::wstring program = LocateMainProgram(GetModuleDirectory(OwnModule()));
    // The error box is owned by the active window and uses the menu's name as its caption.
    if (program.empty()) {
        ::MessageBoxW(::GetActiveWindow(), provider.GetString(IDS_SHELL_PROGRAM_MISSING).c_str(),
                      provider.GetString(IDS_SHELL_MENU_NAME).c_str(), MB_ICONERROR);
        return;
    }
    ::ShellExecuteW(nullptr, nullptr, program.c_str(), parameters.c_str(), nullptr, show);
}

} // namespace ravoshell
