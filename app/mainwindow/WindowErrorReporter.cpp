#include "WindowErrorReporter.h"

#include "foundation/MessageBoxes.h"
#include "foundation/MessageFormat.h"
#include "framework/HandlerErrors.h"
#include "resource.h"

namespace {

void Report(const fw::HandlerError& error)
{
    try {
        // Shown on the calling thread, which is the window's: the handler has already failed.
        ShowError(MessageFormat(IDS_WINDOW_HANDLER_FAILED) % error.text, MessageFormat(IDS_PROGRAM_NAME), MB_OK,
                  nullptr, true);
    } catch (...) {
        // Without the texts of the resource library: the plain description.
        ::MessageBoxW(nullptr, error.text.c_str(), nullptr, MB_OK | MB_ICONERROR | MB_TASKMODAL);
    }
}

} // namespace

void InstallWindowErrorReporter()
{
    fw::SetHandlerErrorReporter(&Report);
}
