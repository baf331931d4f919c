// The entry of Ravo.exe.
#include "ExitCodes.h"
#include "Module.h"
#include "PathUtils.h"
#include "RunApplication.h"
#include "ShellIconsWarmUp.h"
#include "Tarnel.h"

#include <windows.h>

#include <commctrl.h>
#include <delayimp.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <objbase.h>
#include <ole2.h>

namespace {

// Told without the resource library, which the engine's absence does not take away, but
// before any text of it may be needed: the engine is loaded at its first use.
const wchar_t kNoEngineText[] =
    L"Ravo cannot go on: its engine Tarnel.dll is missing or damaged. Install Ravo again.";

bool IsEngine(PDelayLoadInfo info)
{
    return info && info->szDll && ::lstrcmpiA(info->szDll, "Tarnel.dll") == 0;
}

// An engine that cannot be loaded at its first call ends the program with a word, as the system's
// loader would have refused to start it.
[[noreturn]] void EndForMissingEngine()
{
    ::MessageBoxW(nullptr, kNoEngineText, L"Ravo", MB_OK | MB_ICONERROR);
    ::ExitProcess(kExitCannotRun);
}

// The engine is linked to load at its first call, which comes after the window is shown. It is
// the one beside the program, never one found on the search path, and it is told where its
// format library is, beside it, before that first call goes on.
FARPROC WINAPI LoadEngineAtFirstUse(unsigned notification, PDelayLoadInfo info)
{
    if (notification != dliNotePreLoadLibrary || !IsEngine(info)) return nullptr;
    static HMODULE engine = nullptr;
    static std::wstring path;
    static std::once_flag once;
    std::call_once(once, [] {
        const std::wstring folder = GetModuleDirectory(nullptr);
        path = folder + L"\\Tarnel.dll";
        engine = ::LoadLibraryW(path.c_str());
        auto setWorkingDir = engine ? reinterpret_cast<SetWorkingDirFunc>(reinterpret_cast<void*>(
                                          ::GetProcAddress(engine, "SetWorkingDir")))
                                    : nullptr;
        if (setWorkingDir) setWorkingDir(folder.c_str());
    });
    if (!engine) EndForMissingEngine();
    // Two threads whose first calls into the engine meet both come here, and the loader's
    // helper frees the module that the later of them hands it, since the earlier one's is in
    // place by then. Each caller after the first therefore gets a reference of its own;
    // handing out the one loaded reference twice unloaded the engine under the first caller.
    static std::atomic<bool> handedOut{false};
    if (!handedOut.exchange(true)) return reinterpret_cast<FARPROC>(engine);
    HMODULE reference = ::LoadLibraryW(path.c_str());
    if (!reference) EndForMissingEngine();
    return reinterpret_cast<FARPROC>(reference);
}

FARPROC WINAPI ReportEngineMissing(unsigned notification, PDelayLoadInfo info)
{
    if (IsEngine(info) && (notification == dliFailLoadLib || notification == dliFailGetProc)) EndForMissingEngine();
    return nullptr;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand)
{
    __pfnDliNotifyHook2 = &LoadEngineAtFirstUse;
    __pfnDliFailureHook2 = &ReportEngineMissing;
    ::CoInitialize(nullptr);
    // Scoped: waited for before COM ends.
    std::unique_ptr<ShellIconsWarmUp> iconsWarmUp(commandLine && *commandLine ? new ShellIconsWarmUp : nullptr);
    ::OleInitialize(nullptr);
    ::DefWindowProcW(nullptr, 0, 0, 0);
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_BAR_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES | ICC_LISTVIEW_CLASSES |
                     ICC_TREEVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES;
    ::InitCommonControlsEx(&controls);
    fw::GetModule().Init(instance);

    const int result = RunApplication(commandLine, showCommand);

    fw::GetModule().Term();
    iconsWarmUp.reset();
    ::OleUninitialize();
    ::CoUninitialize();
    return result;
}
