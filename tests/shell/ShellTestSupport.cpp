/*
 * Loads RavoShell.dll from the binaries' folder and reaches its class factory and unload check
 * through the exports, so tests meet the object as the file manager does. ProgramHome points
 * HKLM\SOFTWARE\Ravo\Home at a folder while it lives and puts the earlier value back, or removes
 * it, when destroyed. ProgramRecorder copies the recorder into a temporary folder as Ravo.exe;
 * each run leaves record.txt and list.copy there, which Wait reads and then deletes, so each Wait
 * returns the next launch. WaitUntil pumps this thread's messages while polling, and the two
 * window searches find this process's dialogs and their text.
 */
#include "ShellTestSupport.h"

#include "RavoShellIds.h"


namespace shelltest {

using testsupport::BinDir;

// The condition is checked before the deadline, so it is tested at least once even with a zero
// limit; each round waits at most 20 ms or until input arrives for this thread.
bool WaitUntil(const std::function<bool()>& condition, DWORD limitMs)
{
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    for (;;) {
        if (condition()) return true;
        if (::GetTickCount64() > end) return false;
        // Messages sent to this thread's windows are handled while it waits.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

// The library is loaded by full path from the binaries' folder, so the copy under test is the one
// loaded.
ShellLibrary::ShellLibrary() : module_(::LoadLibraryW((BinDir() + L"\\RavoShell.dll").c_str())) {}

HRESULT ShellLibrary::GetClassObject(REFCLSID clsid, REFIID iid, void** object) const
{
    using Entry = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    // The entry point is cast through void* to its real signature; a missing export gives E_FAIL
    // instead of a call.
    auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(::GetProcAddress(module_.Get(), "DllGetClassObject")));
    return entry ? entry(clsid, iid, object) : E_FAIL;
}

HRESULT ShellLibrary::CanUnloadNow() const
{
    using Entry = HRESULT(STDAPICALLTYPE*)();
    auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(::GetProcAddress(module_.Get(), "DllCanUnloadNow")));
    return entry ? entry() : E_FAIL;
}

// Returns an empty pointer when either the factory cannot be obtained or CreateInstance fails.
handles::ComPtr<IContextMenu3> ShellLibrary::NewObject() const
{
    handles::ComPtr<IClassFactory> factory;
    handles::ComPtr<IContextMenu3> object;
    if (SUCCEEDED(GetClassObject(ravoshell::CLSID_RavoShellExt, IID_IClassFactory,
                                 reinterpret_cast<void**>(factory.Put()))))
        factory->CreateInstance(nullptr, IID_IContextMenu3, reinterpret_cast<void**>(object.Put()));
    return object;
}

namespace {

const wchar_t kProgramKey[] = L"SOFTWARE\\Ravo";
const wchar_t kHomeValue[] = L"Home";

} // namespace

ProgramHome::ProgramHome(const std::wstring& folder)
{
    handles::RegKey key;
    ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kProgramKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, key.Put(),
                      nullptr);
    // The size passed is one character short of the buffer, so a stored value without its
    // terminating null still ends in the zeroed last character: 2048 bytes of buffer, at most 2046
    // read.
    wchar_t buffer[1024] = {};
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    existed_ = ::RegQueryValueExW(key.Get(), kHomeValue, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) ==
               ERROR_SUCCESS;
    // previous_ is taken from the buffer either way, and is empty when the value could not be
    // read.
    previous_ = buffer;
    if (folder.empty())
        ::RegDeleteValueW(key.Get(), kHomeValue);
    else
        ::RegSetValueExW(key.Get(), kHomeValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                         static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
}

ProgramHome::~ProgramHome()
{
    handles::RegKey key;
    // If the key cannot be opened nothing is restored.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProgramKey, 0, KEY_WRITE, key.Put()) != ERROR_SUCCESS) return;
    if (existed_)
        ::RegSetValueExW(key.Get(), kHomeValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(previous_.c_str()),
                         static_cast<DWORD>((previous_.size() + 1) * sizeof(wchar_t)));
    else
        ::RegDeleteValueW(key.Get(), kHomeValue);
}

// Copying with FALSE overwrites any Ravo.exe already in the folder.
ProgramRecorder::ProgramRecorder()
{
    ::CopyFileW((testsupport::BinDir() + L"\\..\\tests\\RavoRecorder.exe").c_str(), (folder_ / L"Ravo.exe").c_str(),
                FALSE);
}

void ProgramRecorder::Clear()
{
    ::DeleteFileW((folder_ / L"record.txt").c_str());
    ::DeleteFileW((folder_ / L"list.copy").c_str());
}

bool ProgramRecorder::HasRecord() const
{
    return ::GetFileAttributesW((folder_ / L"record.txt").c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool ProgramRecorder::Wait(Record& record, DWORD limitMs)
{
    // record.txt holds the command line on its first line and the show value on the second.
    if (!WaitUntil([&] { return HasRecord(); }, limitMs)) return false;
    const std::string text = testsupport::ReadFileBytes(folder_ / L"record.txt");
    const size_t lineEnd = text.find('\n');
    const std::wstring commandLine = testsupport::Wide(text.substr(0, lineEnd));
    record.commandLine = commandLine;
    record.show = std::atoi(text.c_str() + lineEnd + 1);
    // The program's path comes first, quoted; the parameters follow after one space.
    size_t afterProgram = commandLine[0] == L'"' ? commandLine.find(L'"', 1) + 1 : commandLine.find(L' ');
    while (afterProgram < commandLine.size() && commandLine[afterProgram] == L' ') ++afterProgram;
    record.parameters = afterProgram < commandLine.size() ? commandLine.substr(afterProgram) : std::wstring();
    // list.copy exists only when the program was given a list file; without it the list stays
    // empty and hasList false.
    record.hasList = ::GetFileAttributesW((folder_ / L"list.copy").c_str()) != INVALID_FILE_ATTRIBUTES;
    record.list = record.hasList ? testsupport::ReadFileBytes(folder_ / L"list.copy") : std::string();
    // Both files are deleted so the next Wait waits for a new launch instead of returning this one
    // again.
    Clear();
    return true;
}

// Takes the first Static child with non-empty text; returning FALSE stops the enumeration there.
std::wstring MessageOf(HWND box)
{
    std::wstring message;
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM param) -> BOOL {
            wchar_t className[64] = L"";
            ::GetClassNameW(child, className, 64);
            if (::lstrcmpiW(className, L"Static") != 0) return TRUE;
            wchar_t text[4096] = L"";
            ::GetWindowTextW(child, text, 4096);
            if (!*text) return TRUE;
            *reinterpret_cast<std::wstring*>(param) = text;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&message));
    return message;
}

// Matches windows of this process that are visible, of the dialog class #32770 and titled exactly
// as asked; InternalGetWindowText reads the title without sending the window a message.
HWND FindOwnDialog(const std::wstring& title)
{
    struct Search {
        std::wstring title;
        HWND found;
    } search{title, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            wchar_t className[64] = L"";
            ::GetClassNameW(window, className, 64);
            wchar_t text[512] = L"";
            ::InternalGetWindowText(window, text, 512);
            if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) &&
                std::wstring(className) == L"#32770" && s.title == text) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace shelltest
