// The entry of Ravo.exe.
#include "Module.h"
#include "PathUtils.h"
#include "RunApplication.h"
#include "ShellIconsWarmUp.h"
#include "Tarnel.h"

#include <windows.h>

#include <commctrl.h>
#include <memory>
#include <objbase.h>
#include <ole2.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand)
{
    ::CoInitialize(nullptr);
    // Scoped: waited for before COM ends.
    std::unique_ptr<ShellIconsWarmUp> iconsWarmUp(new ShellIconsWarmUp);
    ::OleInitialize(nullptr);
    ::DefWindowProcW(nullptr, 0, 0, 0);
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_BAR_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES | ICC_LISTVIEW_CLASSES |
                     ICC_TREEVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES;
    ::InitCommonControlsEx(&controls);
    fw::GetModule().Init(instance);
    // The engine finds the format library and its plug-ins beside the program.
    SetWorkingDir(GetModuleDirectory(nullptr).c_str());

    const int result = RunApplication(commandLine, showCommand);

    fw::GetModule().Term();
    iconsWarmUp.reset();
    ::OleUninitialize();
    ::CoUninitialize();
    return result;
}
