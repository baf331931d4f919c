/*
 * Helpers that build, run and inspect self-extractors for the tests. BuildSfx writes the module
 * from the binary folder followed by the archive bytes into one executable. StartSfx launches it,
 * and RunSfx also waits for it and collects its exit code. WaitForDialogWith polls a running
 * process for its windows, and ReadTree captures a folder so the extracted result can be compared
 * with the input. A test calls them in that order: build, start or run, drive the windows, then
 * read the tree.
 */
#include "SfxTestSupport.h"

#include "ProcessStart.h"

#include <gtest/gtest.h>

namespace sfxtest {

namespace {

void Walk(const std::wstring& root, const std::wstring& relative, Tree& tree)
{
    // An empty relative path means the root itself, so the top call produces no leading backslash
    // in folder names.
    const std::wstring folder = relative.empty() ? root : root + L"\\" + relative;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    // A folder that cannot be listed adds nothing and raises no error, so its entries are simply
    // missing from the tree.
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = data.cFileName;
        // The pseudo-entries must be skipped, otherwise the recursion below would loop on the same
        // folder or climb out of the root.
        if (name == L"." || name == L"..") continue;
        const std::wstring path = relative.empty() ? name : relative + L"\\" + name;
        TreeEntry entry;
        entry.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The two halves are joined into one 64-bit count so tests can compare it directly with
        // FileTimeOf.
        entry.modified = (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
        entry.attributes = data.dwFileAttributes;
        if (!entry.isFolder) entry.bytes = testsupport::ReadFileBytes(root + L"\\" + path);
        // Keys use backslashes and are relative to the root, for example "sub\b.bin". As a
        // std::map, the tree iterates in key order, not in listing order.
        tree[path] = entry;
        // Recursion happens after the folder's own entry is stored, so a folder is always present
        // even when it is empty.
        if (entry.isFolder) Walk(root, path, tree);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

} // namespace

Tree ReadTree(const std::wstring& root)
{
    Tree tree;
    Walk(root, std::wstring(), tree);
    return tree;
}

void BuildSfx(const std::wstring& archive, const std::wstring& exePath)
{
    // Both files are read before the assertions, so the message can say which input was missing.
    std::string module = testsupport::ReadFileBytes(testsupport::BinDir() + L"\\Ravo.sfx");
    std::string data = testsupport::ReadFileBytes(archive);
    // A failing ASSERT here returns only from BuildSfx, not from the calling test.
    ASSERT_FALSE(module.empty()) << "Ravo.sfx is missing";
    ASSERT_FALSE(data.empty()) << testsupport::Utf8(archive);
    // The order matters: the module comes first and the archive is appended after it.
    ASSERT_TRUE(testsupport::WriteFileBytes(exePath, module + data));
}

PROCESS_INFORMATION StartSfx(const std::wstring& exePath, const std::wstring& arguments)
{
    // The executable path is quoted so that a temporary path containing spaces stays a single
    // argument.
    std::wstring commandLine = L"\"" + exePath + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    // The structure is zero-initialized so that on failure hProcess stays null, which RunSfx and
    // the tests check.
    PROCESS_INFORMATION process{};
    if (!testsupport::StartProcess(exePath, commandLine, nullptr, process))
        ADD_FAILURE() << "cannot start " << testsupport::Utf8(exePath) << ": " << GetLastError();
    return process;
}

SfxRun RunSfx(const std::wstring& exePath, const std::wstring& arguments, DWORD timeoutMs)
{
    SfxRun run;
    PROCESS_INFORMATION process = StartSfx(exePath, arguments);
    // When the start fails, run keeps finished false and exitCode 0xFFFFFFFF.
    if (!process.hProcess) return run;
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        run.finished = true;
        GetExitCodeProcess(process.hProcess, &run.exitCode);
    } else {
        // On timeout the process is killed with code 99 and given up to ten seconds to end before
        // its handles are closed. finished stays false.
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 10000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

HWND WaitForDialogWith(DWORD processId, int controlId, DWORD timeoutMs)
{
    struct Search {
        DWORD processId;
        int controlId;
        HWND found;
    } search{processId, controlId, nullptr};
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        // The lambda captures nothing, so it converts to the plain callback type; its state
        // travels through the LPARAM pointer to search.
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                // Only visible windows of the given process count, so a hidden or destroyed dialog
                // is not returned again.
                if (owner != s->processId || !IsWindowVisible(window)) return TRUE;
                if (!GetDlgItem(window, s->controlId)) return TRUE;
                s->found = window;
                // Returning FALSE stops the enumeration at the first match.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        // Only the sleeps count toward timeoutMs, so the default of 30000 allows up to 600 rounds,
        // and 100 allows two.
        Sleep(50);
    }
    return nullptr;
}

void Shell(const std::string& script)
{
    testsupport::RunResult result = testsupport::RunUnix(script);
    // The script and its output are printed so a failed setup shows why it failed.
    ASSERT_EQ(result.exitCode, 0) << script << "\n" << result.output;
}

uint64_t FileTimeOf(int year, int month, int day, int hour, int minute, int second)
{
    // Zero-initializing leaves the milliseconds at 0. The day of the week is ignored by
    // SystemTimeToFileTime.
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    FILETIME file{};
    // The result is not checked. An invalid date leaves file at zero, so the function returns 0.
    SystemTimeToFileTime(&time, &file);
    return (uint64_t(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

} // namespace sfxtest
