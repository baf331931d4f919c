/*
 * Starts Ravo.exe for a test and drives it from outside. The constructor launches it and keeps its
 * process handle and id. The window lookups enumerate that process's top-level windows and search
 * below the one holding a rebar. List, status and rectangle queries pass buffers allocated in the
 * program's own memory, because those control messages carry pointers. SavedSettingsFiles keeps
 * the settings files for the length of a test and leaves quiet settings in their place.
 */
#include "RunningProgram.h"

#include "application/SettingsFolder.h"
#include "ProgramWindows.h"
#include "settings/SettingManager.h"
#include "ProcessStart.h"
#include "TestSupport.h"

#include <commctrl.h>

RunningProgram::RunningProgram(const std::wstring& commandLine, const std::wstring& folder, StartSettings settings,
                               const std::wstring& startFolder)
{
    // Written before the launch, so the file is already in place when the process starts.
    if (settings == StartSettings::UpdateCheckOff) WriteUpdateCheckOff();
    // An empty folder means the test binary folder, and an empty start folder then also means that
    // folder.
    const std::wstring from = folder.empty() ? testsupport::BinDir() : folder;
    const std::wstring program = from + L"\\Ravo.exe";
    std::wstring line = L"\"" + program + L"\"";
    if (!commandLine.empty()) line += L" " + commandLine;
    PROCESS_INFORMATION info{};
    const std::wstring current = startFolder.empty() ? from : startFolder;
    // On failure process_ is not reset, and startError_ keeps the system error code for the test
    // to report.
    if (testsupport::StartProcess(program, line, current.c_str(), info)) {
        process_.Reset(info.hProcess);
        ::CloseHandle(info.hThread);
        processId_ = info.dwProcessId;
    } else {
        startError_ = ::GetLastError();
    }
}

RunningProgram::~RunningProgram()
{
    if (!IsRunning()) return;
    // A polite close comes first, through WM_CLOSE to the window with the rebar. With no such
    // window, the wait below runs up to 20 seconds before exit code 99 is forced.
    if (HWND frame = MainWindow()) ::PostMessageW(frame, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process_.Get(), 20000) != WAIT_OBJECT_0) ::TerminateProcess(process_.Get(), 99);
}

bool RunningProgram::IsRunning() const
{
    // A zero-time wait times out only while the process is alive, so an ended or never-started
    // program counts as not running.
    return process_.Valid() && ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

bool RunningProgram::WaitUntil(const std::function<bool()>& condition, DWORD limitMs) const
{
    const DWORD start = ::GetTickCount();
    while (!condition()) {
        if (!process_.Valid()) return false;
        // Wakes at once when the program ends; the period only paces the next look.
        if (::WaitForSingleObject(process_.Get(), 20) == WAIT_OBJECT_0) return condition();
        // Unsigned subtraction keeps the elapsed time right across a tick-count wraparound, and
        // each pass adds at most about 20 ms.
        if (::GetTickCount() - start > limitMs) return false;
    }
    return true;
}

DWORD RunningProgram::WaitForExit(DWORD limitMs)
{
    // STILL_ACTIVE is the answer when no process was started or it has not ended within limitMs.
    if (!process_.Valid() || ::WaitForSingleObject(process_.Get(), limitMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process_.Get(), &code);
    return code;
}

// Collects each top-level window whose owning process id matches, optionally only the visible
// ones.
std::vector<HWND> RunningProgram::TopWindows(bool visibleOnly) const
{
    struct Search {
        DWORD processId;
        bool visibleOnly;
        std::vector<HWND> found;
    } search{processId_, visibleOnly, {}};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == s->processId && (!s->visibleOnly || ::IsWindowVisible(window))) s->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND RunningProgram::WindowWithControl(int id) const
{
    for (HWND window : TopWindows())
        if (::GetDlgItem(window, id)) return window;
    return nullptr;
}

// The main window is recognised by its rebar child. MainWindow searches TopWindows with its
// default filter, while Frame also asks for hidden windows.
HWND RunningProgram::MainWindow() const
{
    for (HWND window : TopWindows())
        if (::FindWindowExW(window, nullptr, REBARCLASSNAMEW, nullptr)) return window;
    return nullptr;
}

HWND RunningProgram::Frame() const
{
    for (HWND window : TopWindows(false))
        if (::FindWindowExW(window, nullptr, REBARCLASSNAMEW, nullptr)) return window;
    return nullptr;
}

HWND RunningProgram::Dialog() const
{
    const std::vector<HWND> dialogs = Dialogs();
    return dialogs.empty() ? nullptr : dialogs.front();
}

std::vector<HWND> RunningProgram::Dialogs() const
{
    std::vector<HWND> dialogs;
    for (HWND window : TopWindows())
        if (ClassName(window) == L"#32770") dialogs.push_back(window);
    return dialogs;
}

HWND RunningProgram::Child(const wchar_t* className) const
{
    HWND frame = MainWindow();
    if (!frame) return nullptr;
    // Searches every depth below the main window and returns the first exact class-name match; it
    // returns null when there is no main window.
    return programwindows::FindDescendant(frame, [&](HWND window) { return ClassName(window) == className; });
}

HWND RunningProgram::FindChild(bool (*matches)(HWND)) const
{
    HWND frame = MainWindow();
    return frame ? programwindows::FindDescendant(frame, matches) : nullptr;
}

HWND RunningProgram::ListView() const
{
    return FindChild(&programwindows::IsListView);
}

HWND RunningProgram::TreeView() const
{
    return FindChild(&programwindows::IsTreeView);
}

HWND RunningProgram::ToolBarWith(int id) const
{
    HWND frame = MainWindow();
    if (!frame) return nullptr;
    return programwindows::FindDescendant(frame, [id](HWND window) {
        // TB_COMMANDTOINDEX gives -1 for a command the toolbar lacks, so this picks the toolbar
        // that owns button id.
        return ClassName(window) == TOOLBARCLASSNAMEW && ::SendMessageW(window, TB_COMMANDTOINDEX, id, 0) >= 0;
    });
}

std::wstring RunningProgram::Text(HWND window)
{
    // At its full length, however long: a message box's text may be long.
    const int length = ::GetWindowTextLengthW(window);
    // One extra character holds the terminator that GetWindowTextW writes. The result is then cut
    // to the count it reports, so a failed read gives an empty string.
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int read = ::GetWindowTextW(window, &text[0], static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(read > 0 ? read : 0));
    return text;
}

std::wstring RunningProgram::MessageOf(HWND box)
{
    std::wstring message;
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM param) -> BOOL {
            // Of all Static children, the longest text wins; on a tie, the first one found stays.
            if (ClassName(child) != L"Static") return TRUE;
            const std::wstring text = Text(child);
            auto* longest = reinterpret_cast<std::wstring*>(param);
            if (text.size() > longest->size()) *longest = text;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&message));
    return message;
}

std::wstring RunningProgram::ClassName(HWND window)
{
    wchar_t name[256] = L"";
    ::GetClassNameW(window, name, 256);
    return name;
}

int RunningProgram::ListCount(HWND list)
{
    return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

namespace {

// Memory in another process, freed with this object.
class RemoteBuffer {
public:
    // A failed allocation leaves address_ null, which makes Write, Read and ReadText fail and the
    // destructor skip the free.
    RemoteBuffer(HANDLE process, size_t size)
        : process_(process), address_(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE))
    {
    }
    ~RemoteBuffer()
    {
        if (address_) ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    char* Address() const { return static_cast<char*>(address_); }
    bool Write(size_t offset, const void* data, size_t size) const
    {
        return address_ && ::WriteProcessMemory(process_, Address() + offset, data, size, nullptr);
    }
    template <class T>
    bool Read(size_t offset, T& value) const
    {
        return address_ && ::ReadProcessMemory(process_, Address() + offset, &value, sizeof(value), nullptr);
    }
    std::wstring ReadText(size_t offset, size_t characters) const
    {
        std::wstring text(characters, L'\0');
        if (!address_ || !::ReadProcessMemory(process_, Address() + offset, &text[0], characters * sizeof(wchar_t), nullptr))
            return std::wstring();
        // Cuts at the first terminator; with none, all characters are kept.
        return text.substr(0, text.find(L'\0'));
    }

private:
    HANDLE process_;
    void* address_;
};

const size_t kTextCharacters = 512;

} // namespace

std::wstring RunningProgram::ListText(HWND list, int row, int column) const
{
    // The layout in the program is the LVITEMW at offset 0 with the text buffer right after it,
    // and pszText points there in the program's address space.
    RemoteBuffer buffer(process_.Get(), sizeof(LVITEMW) + kTextCharacters * sizeof(wchar_t));
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(buffer.Address() + sizeof(LVITEMW));
    item.cchTextMax = kTextCharacters;
    if (!buffer.Write(0, &item, sizeof(item))) return std::wstring();
    ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(buffer.Address()));
    return buffer.ReadText(sizeof(LVITEMW), kTextCharacters);
}

std::wstring RunningProgram::StatusText(HWND statusBar) const
{
    const LRESULT length = ::SendMessageW(statusBar, SB_GETTEXTLENGTHW, 0, 0);
    // The low word holds the length. A text that would not fit the buffer gives an empty result
    // rather than a truncated one.
    if (LOWORD(length) >= kTextCharacters) return std::wstring();
    RemoteBuffer buffer(process_.Get(), kTextCharacters * sizeof(wchar_t));
    ::SendMessageW(statusBar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(buffer.Address()));
    return buffer.ReadText(0, kTextCharacters);
}

namespace {

// A rectangle that a control filled in the program's memory, on the screen.
RECT ScreenRect(HWND control, const RemoteBuffer& buffer, bool filled)
{
    RECT rect{};
    // A failed write, message or read gives an empty rectangle.
    if (!filled || !buffer.Read(0, rect)) return RECT{};
    ::MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

} // namespace

RECT RunningProgram::ListItemRect(HWND list, int row) const
{
    RemoteBuffer buffer(process_.Get(), sizeof(RECT));
    RECT request{};
    // LVM_GETITEMRECT reads the wanted part from left, and LVIR_LABEL asks for the label only.
    request.left = LVIR_LABEL;
    const bool filled = buffer.Write(0, &request, sizeof(request)) &&
                        ::SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(buffer.Address()));
    return ScreenRect(list, buffer, filled);
}

RECT RunningProgram::TreeItemRect(HWND tree, HTREEITEM item) const
{
    // The item goes in where the rectangle comes out.
    RemoteBuffer buffer(process_.Get(), sizeof(RECT));
    const bool filled = buffer.Write(0, &item, sizeof(item)) &&
                        ::SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(buffer.Address()));
    return ScreenRect(tree, buffer, filled);
}

bool RunningProgram::ButtonEnabled(HWND toolBar, int id)
{
    return ::SendMessageW(toolBar, TB_ISBUTTONENABLED, id, 0) != 0;
}

// For each settings file, records whether it existed and keeps its bytes, then deletes it before
// the quiet settings are written. The destructor puts each file back or deletes it.
SavedSettingsFiles::SavedSettingsFiles()
{
    for (const wchar_t* name : {L"Settings.xml", L"Recents.xml"}) {
        const std::wstring path = GetSettingsFolder() + L"\\" + name;
        files_.push_back({path, ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES,
                          testsupport::ReadFileBytes(path)});
        ::DeleteFileW(path.c_str());
    }
    WriteQuietSettings();
}

SavedSettingsFiles::~SavedSettingsFiles()
{
    // Files that did not exist before are deleted, including any Settings.xml written while this
    // object lived.
    for (const File& file : files_) {
        if (file.existed) testsupport::WriteFileBytes(file.path, file.content);
        else ::DeleteFileW(file.path.c_str());
    }
}

void WriteQuietSettings()
{
    SettingManager settings;
    settings.Load(GetSettingsFolder() + L"\\Settings.xml");
    // Turns off the file association prompt and the automatic update check, and Save writes them
    // back to the same path.
    AssignWithoutSaving(settings.GetShellIntegration().neverShowFileAssocDlg, true);
    AssignWithoutSaving(settings.GetGeneral().autocheckForUpdates, false);
    settings.Save();
}

void WriteUpdateCheckOff()
{
    SettingManager settings;
    settings.Load(GetSettingsFolder() + L"\\Settings.xml");
    // Leaves the file untouched when the check is already off.
    if (!settings.GetGeneral().autocheckForUpdates.Get()) return;
    AssignWithoutSaving(settings.GetGeneral().autocheckForUpdates, false);
    settings.Save();
}
