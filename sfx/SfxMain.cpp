// Ravo.sfx: the self-extractor module. Copied in front of an archive, it extracts that archive.
#include "CommandLine.h"
#include "SfxResourceIds.h"
#include "SfxSession.h"
#include "Texts.h"
#include "UnattendedUi.h"
#include "WindowedUi.h"

#include "framework/Module.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <vector>

namespace {

// Index 0 is the program's own name and is skipped; the list from CommandLineToArgvW must be freed
// with LocalFree.
std::vector<std::wstring> Arguments()
{
    std::vector<std::wstring> arguments;
    int count = 0;
    LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; list && i < count; ++i) arguments.emplace_back(list[i]);
    if (list) LocalFree(list);
    return arguments;
}

// GetModuleFileNameW truncates and returns the full buffer size when the path does not fit, so a
// length below the size means success. For example, a 300-character path in 260 slots returns 260,
// and the buffer grows to 520 before the retry.
std::wstring ProgramPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    fw::GetModule().Init(instance);
    const sfx::ParsedArguments parsed = sfx::ParseArguments(Arguments());
    const sfx::SfxOptions* options = &parsed.options;
    // The options are read even when parsing failed, so the usage text reaches an unattended run
    // on the error stream instead of in a box.
    if (!parsed.valid) {
        if (options->unattended)
            sfx::UnattendedUi().ShowError(sfx::LoadText(IDS_USAGE));
        else
            MessageBoxW(nullptr, sfx::LoadText(IDS_USAGE).c_str(), sfx::LoadText(IDS_TITLE).c_str(),
                        MB_OK | MB_ICONINFORMATION);
        return static_cast<int>(sfx::ESfxExit::Usage);
    }

    sfx::ESfxExit result;
    if (options->unattended) {
        sfx::UnattendedUi ui;
        result = sfx::RunSelfExtractor(ProgramPath(), *options, ui);
    } else {
        // OLE and the common controls are set up only for the windowed run.
        OleInitialize(nullptr);
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        {
            sfx::WindowedUi ui;
            result = sfx::RunSelfExtractor(ProgramPath(), *options, ui);
        }
        OleUninitialize();
    }
    fw::GetModule().Term();
    return static_cast<int>(result);
}
