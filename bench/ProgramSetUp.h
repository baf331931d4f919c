// What the program sets up before its window runs an operation, for the benchmarks that run the
// program's commands: the engine's folder, OLE, this thread as the GUI thread, the common
// controls, the resource library, settings of their own (no sound at the end of an operation)
// and the message boxes.
#pragma once

#include "foundation/MessageBoxes.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "framework/Module.h"
#include "PathUtils.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"

#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <string>

inline void SetUpLikeTheProgram(const std::wstring& settingsFolderName)
{
    const std::wstring binFolder = GetModuleDirectory(GetModuleHandleW(L"Tarnel.dll"));
    SetWorkingDir(binFolder.c_str());
    ::OleInitialize(nullptr);
    ProcessWindow::Instance();   // this thread is the GUI thread
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES |
                                                        ICC_TREEVIEW_CLASSES | ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&controls);
    if (HMODULE lexorn = ::LoadLibraryExW((binFolder + L"\\Lexorn.dll").c_str(), nullptr, 0)) {
        SetResourceModule(lexorn);
        fw::GetModule().SetResourceInstance(lexorn);
    }
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring settings = std::wstring(temp) + settingsFolderName;
    ::CreateDirectoryW(settings.c_str(), nullptr);
    GetSettingManager()->Load(settings + L"\\Settings.xml");
    GetSettingManager()->GetGeneral().longOperationsAudioAlert.Set(false);
    CreateMessageFactory();
}
