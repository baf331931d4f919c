// The entry of Ravo.exe.
#include "EngineReferences.h"
#include "ExitCodes.h"
#include "framework/Module.h"
#include "PathUtils.h"
#include "RunApplication.h"
#include "ShellIconsWarmUp.h"
#include "Tarnel.h"

#include <windows.h>

#include <commctrl.h>
#include <delayimp.h>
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
    static std::unique_ptr<EngineReferences> references;
    static std::once_flag once;
    std::call_once(once, [] {
        const std::wstring folder = GetModuleDirectory(nullptr);
        const std::wstring path = folder + L"\\Tarnel.dll";
        HMODULE engine = ::LoadLibraryW(path.c_str());
        auto setWorkingDir = engine ? reinterpret_cast<SetWorkingDirFunc>(reinterpret_cast<void*>(
                                          ::GetProcAddress(engine, "SetWorkingDir")))
                                    : nullptr;
        if (setWorkingDir) setWorkingDir(folder.c_str());
        references.reset(new EngineReferences(path, engine));
    });
    HMODULE reference = references->Take();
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
