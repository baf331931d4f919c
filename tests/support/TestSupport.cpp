/*
 * Gives the tests file and folder helpers, UTF-8/UTF-16 conversion, Wine's translation between
 * Unix and Windows paths, and a way to run a Unix shell command from inside Wine and collect its
 * output and exit code. RunUnix builds on TempDir, WriteFileBytes, UnixPath and ShellQuote: it
 * writes a script into a scratch folder, starts it through /bin/sh and polls for a result file.
 * The 7zz helpers pass their commands to RunUnix and parse its text. BinDir and ResourceText find
 * the deliverables from this executable's own folder.
 */
#include "TestSupport.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace testsupport {

namespace {

// Gives the folder of this executable without a trailing separator: X:\build\tests\run.exe gives
// X:\build\tests; with no separator at all, npos keeps the whole path.
std::wstring ModuleFolder() {
    wchar_t buf[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
    std::wstring path(buf, n);
    return path.substr(0, path.find_last_of(L"\\/"));
}

// Deletes depth first, ignores every failure and removes path itself last. Attributes are reset
// first so read-only entries can go. A directory that is a reparse point is removed as a link and
// not entered, so nothing it points to is deleted.
void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring child = path + L"\\" + name;
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveTree(child);
            else if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryW(child.c_str());
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryW(path.c_str());
}

} // namespace

// The order is by UTF-16 code unit, so it is case-sensitive: B.txt sorts before a.txt.
std::vector<std::wstring> NamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

// Takes the parent of the executable's folder plus bin: X:\build\tests\run.exe gives X:\build\bin.
std::wstring BinDir() {
    std::wstring tests = ModuleFolder();
    return tests.substr(0, tests.find_last_of(L"\\/")) + L"\\bin";
}

std::wstring ResourceText(unsigned id) {
    // Loaded once, as data only, on the first call and kept for the life of the process.
    static HMODULE resources =
        ::LoadLibraryExW((BinDir() + L"\\Lexorn.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    wchar_t* text = nullptr;
    // A buffer size of 0 makes LoadStringW store a pointer into the loaded resource and return the
    // length; that text is not null-terminated, hence the copy bounded by length.
    const int length = ::LoadStringW(resources, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

TempDir::TempDir() {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    // Shared by every TempDir in the process and incremented atomically, so threads get distinct
    // names.
    static LONG counter = 0;
    // A name already taken, say by a folder left by an earlier process with the same id, makes
    // CreateDirectoryW fail, and the loop tries the next counter value.
    for (;;) {
        wchar_t name[64];
        swprintf(name, 64, L"ravo-test-%lu-%ld", GetCurrentProcessId(), InterlockedIncrement(&counter));
        path_ = std::wstring(tmp) + name;
        if (CreateDirectoryW(path_.c_str(), nullptr)) break;
    }
}

TempDir::~TempDir() { RemoveTree(path_); }

// Joins with one backslash and no normalising, so dir / L"sub\deeper" is the temporary folder's
// path, a backslash, then sub\deeper.
std::wstring TempDir::operator/(const std::wstring& relative) const { return path_ + L"\\" + relative; }

bool MakeDirs(const std::wstring& path) {
    // Starts at index 3 to skip a drive root such as C:\, then creates each prefix that ends
    // before a separator and finally the whole path: C:\a\b tries C:\a, then C:\a\b.
    for (size_t i = 3; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == L'\\' || path[i] == L'/') {
            std::wstring part = path.substr(0, i);
            // A prefix that already exists passes; any other failure passes only if the prefix is
            // a folder.
            if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
                DWORD attr = GetFileAttributesW(part.c_str());
                if (attr == INVALID_FILE_ATTRIBUTES || !(attr & FILE_ATTRIBUTE_DIRECTORY)) return false;
            }
        }
    }
    return true;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos && !MakeDirs(path.substr(0, slash))) return false;
    // CREATE_ALWAYS replaces any existing file, and sharing mode 0 keeps others out while it is
    // written.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Empty content skips WriteFile, and written stays 0, equal to the size, so an empty file
    // counts as written. Otherwise one WriteFile call must write every byte.
    BOOL ok = bytes.empty() || WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return ok && written == bytes.size();
}

std::string ReadFileBytes(const std::wstring& path) {
    // Every sharing mode: a file another process has just renamed into place is still open there
    // (for the rename) for a moment, and a reader that waits for the file reads it at once.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    // A file that cannot be opened reads as empty, the same as an empty file.
    if (h == INVALID_HANDLE_VALUE) return std::string();
    std::string data;
    char buf[65536];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) data.append(buf, got);
    CloseHandle(h);
    return data;
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    // The first call measures the UTF-8 length and the second fills a string of that size. Empty
    // input returns early because the measuring call would give 0.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return std::wstring();
    // Uses the same measure-then-fill passes as Utf8, in the other direction.
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string UnixPath(const std::wstring& windowsPath) {
    using Fn = char*(CDECL*)(LPCWSTR);
    // Looked up once; when kernel32 has no such export, every call returns an empty string.
    static Fn toUnix = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return std::string();
    char* s = toUnix(windowsPath.c_str());
    if (!s) return std::string();
    std::string out = s;
    // The returned text is copied, then released with HeapFree on the process heap.
    HeapFree(GetProcessHeap(), 0, s);
    return out;
}

std::wstring WindowsPath(const std::string& unixPath) {
    using Fn = WCHAR*(CDECL*)(LPCSTR);
    static Fn toDos = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!toDos) return std::wstring();
    WCHAR* s = toDos(unixPath.c_str());
    if (!s) return std::wstring();
    std::wstring out = s;
    HeapFree(GetProcessHeap(), 0, s);
    return out;
}

std::string ShellQuote(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) {
        // Each quote becomes '\'' (close, escaped quote, reopen): it's gives 'it'\''s', and an
        // empty argument gives ''.
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

RunResult RunUnix(const std::string& shellCommand, const std::string& workingDir) {
    // Wine neither waits for a Unix program nor passes its exit code back, so the script
    // writes the code to a file as its last step and the caller waits for that file.
    TempDir scratch;
    std::string dir = UnixPath(scratch.Path());
    // The script changes to workingDir, or to the scratch folder, and runs the command with stdout
    // and stderr into out. It then writes $? to rc.tmp and renames it to rc, so rc appears only
    // once its content is complete.
    std::string script = "cd " + ShellQuote(workingDir.empty() ? dir : workingDir) + " && { " + shellCommand +
                         "; } >" + ShellQuote(dir + "/out") + " 2>&1; echo $? >" + ShellQuote(dir + "/rc.tmp") +
                         " && mv " + ShellQuote(dir + "/rc.tmp") + " " + ShellQuote(dir + "/rc") + "\n";
    WriteFileBytes(scratch / L"run.sh", script);
    // With no application name, the first token of the command line names the program to start.
    std::wstring cmd = L"/bin/sh " + Wide(dir) + L"/run.sh";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    RunResult result;
    // A failed start returns exitCode -1 and no output.
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return result;
    // Both handles are closed at once, because the process is never waited on.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    const std::wstring rcFile = scratch / L"rc";
    for (int waited = 0; GetFileAttributesW(rcFile.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 10) {
        // Gives up after 20 * 60 * 1000 ms of sleeps (20 minutes), returning exitCode -1 and no
        // output.
        if (waited > 20 * 60 * 1000) return result;
        Sleep(10);
    }
    result.output = ReadFileBytes(scratch / L"out");
    std::string rc = ReadFileBytes(scratch / L"rc");
    // atoi of "0\n" gives 0; an empty rc file leaves -1.
    if (!rc.empty()) result.exitCode = std::atoi(rc.c_str());
    return result;
}

RunResult Run7zz(const std::string& arguments, const std::string& workingDir) {
    return RunUnix("7zz " + arguments, workingDir);
}

std::string ItemWith7zz(const std::wstring& archive, const std::string& item)
{
    // e -so writes the item to stdout, and 2>/dev/null keeps 7zz's messages out of it; the exit
    // code is not checked.
    return Run7zz("e -so " + ShellQuote(UnixPath(archive)) + " " + ShellQuote(item) + " 2>/dev/null").output;
}

std::vector<std::string> PathsWith7zz(const std::wstring& archive)
{
    // -slt prints one "Key = value" line per property; -pnone gives a password on the command line
    // so 7zz does not ask for one.
    const RunResult listed = Run7zz("l -slt -pnone " + ShellQuote(UnixPath(archive)));
    std::vector<std::string> paths;
    // The items' records follow the line of dashes; the archive's own record stands before it.
    const size_t start = listed.output.find("----------");
    if (start == std::string::npos) return paths;
    const std::string key = "\nPath = ";
    // Searching from the dashes for the key at a line start skips the archive's own Path line.
    for (size_t at = listed.output.find(key, start); at != std::string::npos; at = listed.output.find(key, at + 1)) {
        const size_t begin = at + key.size();
        // A value runs to the next newline: "\nPath = a/b.txt\nSize = 3" gives a/b.txt. On a last
        // line with no newline, npos - begin wraps and substr takes the rest.
        paths.push_back(listed.output.substr(begin, listed.output.find('\n', begin) - begin));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::wstring CurrentThreadName()
{
    using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    // The export is looked up at run time in kernel32, then in kernelbase; the first module that
    // has it decides the result.
    for (const wchar_t* module : {L"kernel32.dll", L"kernelbase.dll"}) {
        HMODULE handle = ::GetModuleHandleW(module);
        if (!handle) continue;
        auto get = reinterpret_cast<GetDescription>(
            reinterpret_cast<void*>(::GetProcAddress(handle, "GetThreadDescription")));
        if (!get) continue;
        PWSTR text = nullptr;
        // A failed call or no text gives an empty name; otherwise the text is copied and then
        // freed with LocalFree.
        if (FAILED(get(::GetCurrentThread(), &text)) || !text) return std::wstring();
        std::wstring name(text);
        ::LocalFree(text);
        return name;
    }
    return std::wstring();
}

std::string ShellListDocument(const std::vector<std::wstring>& paths, int count)
{
    // A negative count announces paths.size(); count 5 with two paths writes <count>5</count> and
    // two items. The paths go in as UTF-8 with no XML escaping.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n"
                       "<!DOCTYPE boost_serialization>\r\n"
                       "<boost_serialization signature=\"serialization::archive\" version=\"4\">\r\n"
                       "<root class_id=\"0\" tracking_level=\"0\" version=\"0\">\r\n"
                       "\t<value class_id=\"1\" tracking_level=\"0\" version=\"0\">\r\n"
                       "\t\t<count>" + std::to_string(count < 0 ? paths.size() : static_cast<size_t>(count)) +
                       "</count>\r\n"
                       "\t\t<item_version>0</item_version>\r\n";
    for (const std::wstring& path : paths) text += "\t\t<item>" + Utf8(path) + "</item>\r\n";
    // The closing tag has no CR LF after it.
    return text + "\t</value>\r\n</root>\r\n</boost_serialization>";
}

} // namespace testsupport
