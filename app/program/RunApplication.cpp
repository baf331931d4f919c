#include "RunApplication.h"

#include "Application.h"
#include "application/SettingsFolder.h"
#include "dialogs/LaidOutMessageBoxes.h"
#include "ExitCodes.h"
#include "foundation/ProcessWindow.h"
#include "framework/Module.h"
#include "settings/SettingManager.h"
#include "settings/SettingsSaveReports.h"

#include <windows.h>

namespace {

// Told without the resource library, which holds every other text.
const wchar_t kNoResourceLibraryText[] =
    L"Ravo cannot start: its resource library Lexorn.dll is missing or damaged. Install Ravo again.";

// The program's laid-out box behind every question built from parts, for the whole run: without
// it the system's box stands in, with Yes, No and Cancel only, so that an answer for every
// file (or any other button of the question) cannot be given.
class LaidOutBoxesForTheRun {
public:
    LaidOutBoxesForTheRun() : previous_(UseLaidOutMessageBoxes()) {}
    ~LaidOutBoxesForTheRun() { SetMessageBoxPresenter(previous_); }
    LaidOutBoxesForTheRun(const LaidOutBoxesForTheRun&) = delete;
    LaidOutBoxesForTheRun& operator=(const LaidOutBoxesForTheRun&) = delete;

private:
    IMessageBoxPresenter* previous_;
};

} // namespace

int RunApplication(const wchar_t* commandLine, int showCommand)
{
    // The thread that runs the program is the GUI thread of every active object.
    ProcessWindow::Instance();
    LaidOutBoxesForTheRun laidOutBoxes;
    GetSettingManager();
    // A settings file that cannot be read starts with the defaults; one that cannot be written
    // is reported once, and the run goes on.
    LoadSettingsAtStart(GetSettingsFolder() + L"/Settings.xml");
    int result = 0;
    try {
        Application application(commandLine ? commandLine : L"", &fw::GetModule(), showCommand);
        result = application.Run();
        SaveSettingsAtEnd();
    } catch (const ResourceLibraryMissing&) {
        ::MessageBoxW(nullptr, kNoResourceLibraryText, L"Ravo", MB_OK | MB_ICONERROR);
        return kExitCannotRun;
    }
    return result;
}
