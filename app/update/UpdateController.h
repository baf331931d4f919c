// The update check as the application uses it: composes the request from the resource
// library's texts, the program's version, the kind of check and the client id; runs it through
// the update service; and has the reporter tell the user and record the outcome on the GUI
// thread. The service's reports only hand the outcome over to the GUI thread, so a report
// never waits for that thread, and destroying the controller there never waits for the network.
#pragma once

#include "foundation/ActiveObject.h"
#include "IUpdateController.h"
#include "IUpdateDialog.h"
#include "UpdateHandlers.h"
#include "UpdateReporter.h"
#include "UpdateService.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>
#include <string>

// What a check depends on besides the server: the program's own in the program, a test's in tests.
struct UpdateEnvironment {
    UpdateReporter::Clock now;                       // _time64 when empty
    boost::function<std::wstring(int)> text;         // the resource library's strings when empty
    Updater::FetchOptions fetch;
};

class UpdateController : public IUpdateController, public Updater::Handlers::IUpdateHandler {
public:
    // Made and destroyed on the GUI thread.
    explicit UpdateController(const boost::shared_ptr<IUpdateDialog>& dialog,
                              const UpdateEnvironment& environment = UpdateEnvironment());
    ~UpdateController() override;

    // A check asked for while another one runs is refused: it changes nothing.
    void CheckForUpdate(bool manual) override;
    bool IsFinished() override { return *finished_; }

private:
    void OnUpdateInfo(const Updater::UpdateInfo& info) override;
    void OnNoConnection() override;
    void OnFailure() override;

    // The query of the request; throws when it cannot be formatted.
    std::wstring ComposeQuery(bool manual) const;

    UpdateEnvironment environment_;
    boost::shared_ptr<std::atomic<bool>> finished_;
    std::atomic<bool> manual_{false};
    AOTL::detail::ActiveObject<UpdateReporter, AOTL::GUIThread<UpdateReporter, std::exception>> reporter_;
    // Last: destroyed first, so that no report arrives while the rest goes.
    Updater::CUpdateService service_;
};
