// A check for a newer version asked for by the user, the way the program runs it: command 52
// bound to the update controller as the application binds it, the request to the local server on
// port 80 on the check's worker, and the outcome brought back to the GUI thread, which pumps its
// messages until the message that no newer version exists is shown (answered at once). Prints
// "check-ms" from the command until that message.
//
//   bench_update
#include "application/CommandManager.h"
#include "commands/ECommand.h"
#include "dialogs/update/ProgramUpdateCheck.h"
#include "dialogs/update/UpdateDlg.h"
#include "foundation/MessageBoxPresenter.h"
#include "foundation/ResourceStrings.h"
#include "ProgramSetUp.h"
#include "resource.h"
#include "Timing.h"
#include "update/UpdateController.h"

#include <boost/make_shared.hpp>

#include <cstdio>

namespace {

// Notes the moment the no-newer-version message is shown, and answers it.
class TimedBoxes : public IMessageBoxPresenter {
public:
    int ShowMessageBox(HWND, const std::wstring& text, const std::wstring&, unsigned) override
    {
        if (text == LoadResourceString(IDS_NO_NEWER_VERSION)) shownAt = Now();
        else other = text;
        return IDOK;
    }
    int ShowCustomBox(HWND, const std::wstring&, const ControlList&, const CancelHook&) override { return -1; }

    double shownAt = 0;
    std::wstring other;
};

} // namespace

int wmain()
{
    SetUpLikeTheProgram(L"RavoBenchUpdate");
    TimedBoxes boxes;
    SetMessageBoxPresenter(&boxes);
    boost::shared_ptr<IUpdateController> controller = CreateUpdateController();
    CommandManager commands;
    commands.SetCommand(ECommand::CheckForUpdatesNow, [controller] { controller->CheckForUpdate(true); });

    const double start = Now();
    commands.GetCommand(ECommand::CheckForUpdatesNow)();
    MSG msg;
    while (boxes.shownAt == 0 && boxes.other.empty() && MillisecondsSince(start) < 30000) {
        if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        } else {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
        }
    }
    if (boxes.shownAt == 0) {
        std::fwprintf(stderr, L"no message that no newer version exists: %ls\n", boxes.other.c_str());
        return 1;
    }
    std::printf("check-ms %.2f\n", 1000.0 * (boxes.shownAt - start));
    controller.reset();
    SetMessageBoxPresenter(nullptr);
    return 0;
}
