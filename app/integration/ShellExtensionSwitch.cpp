/*
 * Switches the shell extension on or off by running regsvr32 silently on its library, and judges
 * the result in two steps. RunRegServer reports whether the process started and finished, and with
 * which code. FailureReason then takes the first step that failed and turns it into a message,
 * checking last whether the class key under HKEY_CLASSES_ROOT now matches the wanted state. An
 * empty string means the switch worked. The calling thread blocks for up to a minute while a wait
 * cursor shows.
 */
#include "ShellExtensionSwitch.h"

#include "ConfigPlatform.h"
#include "foundation/file_toolkit/MappedFile.h"
#include "foundation/MessageFormat.h"
#include "framework/WaitCursor.h"
#include "Handles.h"
#include "PathUtils.h"
#include "resource.h"

#include <shellapi.h>

const wchar_t kShellExtensionClassKey[] = L"CLSID\\{4C2B8E10-5D3A-4F7B-9E61-0A8C2D4B6F13}";

namespace {

// regsvr32 loads one library and returns: a minute is far more than it ever needs.
const unsigned long kRegServerWaitMs = 60000;

// Why a run that should have switched the extension did not; empty when it did.
std::wstring FailureReason(const RegServerRun& run, bool wantRegistered)
{
    // For NotStarted, code holds the system error from the launch; NotFinished carries no code, so
    // only the first message formats one.
    switch (run.outcome) {
    case RegServerRun::NotStarted:
        return (MessageFormat(IDS_REGSVR_NOT_STARTED) % std::string(file_toolkit::error_text(run.code))).str();
    case RegServerRun::NotFinished: return MessageFormat(IDS_REGSVR_NOT_FINISHED).str();
    case RegServerRun::Finished: break;
    }
    // A finished run with a nonzero exit code fails with that code; for example, exit code 5 gives
    // the exit-code message with 5.
    if (run.code != 0) return (MessageFormat(IDS_REGSVR_EXIT_CODE) % MessageFormat::Number(run.code)).str();
    // Exit code zero is not enough: the class key must exist after registering and be gone after
    // unregistering.
    if (IsShellExtensionRegistered() != wantRegistered) return MessageFormat(IDS_REGSVR_KEY_UNCHANGED).str();
    return std::wstring();
}

} // namespace

RegServerRun RunRegServer(const std::wstring& parameters, unsigned long waitMs)
{
    WaitCursor cursor;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // NOCLOSEPROCESS hands back the process handle to wait on, FLAG_NO_UI suppresses error
    // dialogs, and NOASYNC lets the launch complete before the call returns.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpFile = L"regsvr32.exe";
    info.lpParameters = parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    RegServerRun run;
    // Without a process handle there is nothing to wait on, so the outcome stays NotStarted with
    // the last system error.
    if (!::ShellExecuteExW(&info) || !info.hProcess) {
        run.code = ::GetLastError();
        return run;
    }
    handles::KernelHandle process(info.hProcess);
    // A timeout and a failed wait both give NotFinished with code 0.
    if (::WaitForSingleObject(process.Get(), waitMs) != WAIT_OBJECT_0) {
        run.outcome = RegServerRun::NotFinished;
        return run;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.Get(), &code);
    run.outcome = RegServerRun::Finished;
    run.code = code;
    return run;
}

bool IsShellExtensionRegistered()
{
    handles::RegKey key;
    // Only the key's existence counts, so any failure to open it for reading, access denied
    // included, reads as not registered.
    return ::RegOpenKeyExW(HKEY_CLASSES_ROOT, kShellExtensionClassKey, 0, KEY_READ, key.Put()) == ERROR_SUCCESS;
}

std::wstring ShellExtensionLibrary()
{
    return GetConfigPlatform().GetProgramFolder() + L"\\RavoShell.dll";
}

std::wstring SwitchShellExtension(const std::wstring& library, bool on)
{
    // -s keeps regsvr32 from showing message boxes; -i registers and -u unregisters the library,
    // whose path goes through QuotePath.
    const RegServerRun run = RunRegServer((on ? L"-s -i " : L"-s -u ") + QuotePath(library), kRegServerWaitMs);
    return FailureReason(run, on);
}
