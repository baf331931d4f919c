// The settings dialog as command 50 shows it, over the real resource library and settings of
// its own: the milliseconds from the call until every page has loaded, the milliseconds from OK
// until the dialog is gone, and how many times the settings file was written for that OK.
// Prints "open-ms X ok-ms Y writes-per-ok Z" for each of the given number of runs.
//
// "bench_settings quiet-program-settings" instead turns the start-up questions of the program's own
// settings file off (the file-type dialog and the automatic update check), so that a benchmark
// that starts Ravo.exe measures its start and not a dialog.
#include "application/SettingsFolder.h"
#include "dialogs/settings/Configuration.h"
#include "dialogs/settings/GeneralPage.h"
#include "Handles.h"
#include "ProgramSetUp.h"
#include "settings/SettingManager.h"
#include "Timing.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Counts the writes of the settings file: each one makes a temporary file beside it first.
class SettingsWrites {
public:
    explicit SettingsWrites(const std::wstring& folder)
        : folder_(::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr)),
          event_(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        Issue();
    }
    // Takes the changes reported so far, waiting up to a moment for late ones.
    unsigned Take()
    {
        unsigned counted = 0;
        while (::WaitForSingleObject(event_.Get(), 300) == WAIT_OBJECT_0) {
            DWORD bytes = 0;
            if (!::GetOverlappedResult(folder_.Get(), &overlapped_, &bytes, FALSE)) break;
            for (DWORD offset = 0; bytes;) {
                auto* entry = reinterpret_cast<FILE_NOTIFY_INFORMATION*>(buffer_.data() + offset);
                const std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
                if (entry->Action == FILE_ACTION_ADDED && name.rfind(L"Settings.xml.", 0) == 0) ++counted;
                if (!entry->NextEntryOffset) break;
                offset += entry->NextEntryOffset;
            }
            Issue();
        }
        return counted;
    }

private:
    void Issue()
    {
        ::ResetEvent(event_.Get());
        overlapped_ = OVERLAPPED();
        overlapped_.hEvent = event_.Get();
        ::ReadDirectoryChangesW(folder_.Get(), buffer_.data(), static_cast<DWORD>(buffer_.size()), FALSE,
                                FILE_NOTIFY_CHANGE_FILE_NAME, nullptr, &overlapped_, nullptr);
    }

    handles::FileHandle folder_;
    handles::KernelHandle event_;
    OVERLAPPED overlapped_{};
    std::vector<char> buffer_ = std::vector<char>(64 * 1024);
};

// Set by the hook: when the pages had loaded, and when OK was pressed once the writes of the
// loading had been taken apart.
SettingsWrites* g_writes = nullptr;
double g_loaded = 0;
double g_okPressed = 0;
HHOOK g_hook = nullptr;
const UINT kLoadedMarker = WM_APP + 0x321;

// Once the General page has heard that every page loaded, a marker behind that message tells
// when it has been handled; then OK is pressed.
LRESULT CALLBACK WatchPages(int code, WPARAM removed, LPARAM message)
{
    const MSG* msg = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removed == PM_REMOVE) {
        if (msg->message == kGeneralPageSettledMessage) ::PostMessageW(msg->hwnd, kLoadedMarker, 0, 0);
        if (msg->message == kLoadedMarker) {
            g_loaded = Now();
            g_writes->Take();
            g_okPressed = Now();
            ::PostMessageW(::GetParent(msg->hwnd), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
    }
    return ::CallNextHookEx(g_hook, code, removed, message);
}

} // namespace

int QuietProgramSettings()
{
    SettingManager settings;
    settings.Load(GetSettingsFolder() + L"\\Settings.xml");
    AssignWithoutSaving(settings.GetShellIntegration().neverShowFileAssocDlg, true);
    AssignWithoutSaving(settings.GetGeneral().autocheckForUpdates, false);
    settings.Save();
    return 0;
}

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1 && std::wstring(argv[1]) == L"quiet-program-settings") return QuietProgramSettings();
    const int runs = argc > 1 ? _wtoi(argv[1]) : 5;
    SetUpLikeTheProgram(L"RavoBenchSettings");
    AssignWithoutSaving(GetSettingManager()->GetShellIntegration().neverShowFileAssocDlg, true);
    SettingsWrites writes(GetSettingsFileFolder());
    g_writes = &writes;
    g_hook = ::SetWindowsHookExW(WH_GETMESSAGE, &WatchPages, nullptr, ::GetCurrentThreadId());
    int applied = 0;
    for (int run = 0; run < runs; ++run) {
        const double start = Now();
        Configuration dialog([&applied](const ViewPageChanges&) { ++applied; });
        const int result = dialog.Show();
        const double end = Now();
        if (result != IDOK) {
            std::fprintf(stderr, "the settings dialog ended with %d\n", result);
            return 1;
        }
        std::printf("open-ms %.1f ok-ms %.1f writes-per-ok %u\n", 1000.0 * (g_loaded - start),
                    1000.0 * (end - g_okPressed), writes.Take());
    }
    ::UnhookWindowsHookEx(g_hook);
    return applied == runs ? 0 : 1;
}
