/*
 * Runs one update check at a time: a shared finished flag admits the check, the query is composed
 * from settings and resource texts, and the update service runs it. Each outcome reaches the
 * reporter together with the kind of check that was started.
 */
#include "UpdateController.h"

#include "foundation/MessageBoxes.h"
#include "foundation/ProductVersion.h"
#include "foundation/ResourceStrings.h"
#include "resource.h"
#include "settings/SettingManager.h"

#include <boost/format.hpp>
#include <boost/make_shared.hpp>

#include <ctime>

namespace {

UpdateEnvironment Completed(UpdateEnvironment environment)
{
    // Empty hooks get defaults, so the rest calls now and text unchecked; fetch gets none.
    if (!environment.now) environment.now = [] { return static_cast<int64_t>(::_time64(nullptr)); };
    if (!environment.text) environment.text = &LoadResourceString;
    return environment;
}

} // namespace

UpdateController::UpdateController(const boost::shared_ptr<IUpdateDialog>& dialog,
                                   const UpdateEnvironment& environment)
    : environment_(Completed(environment)), finished_(boost::make_shared<std::atomic<bool>>(true)),
      reporter_(dialog, environment_.now, finished_), service_(this, environment_.fetch)
{
}

UpdateController::~UpdateController()
{
    // A dialog of this controller may be open below this call (the program closing under it).
    reporter_.Call(&UpdateReporter::Withdraw);
}

void UpdateController::CheckForUpdate(bool manual)
{
    bool idle = true;
    // Atomically turns the flag from true (idle) to false; a second click finds false and returns.
    if (!finished_->compare_exchange_strong(idle, false)) return;
    manual_ = manual;
    std::wstring query;
    try {
        query = ComposeQuery(manual);
    } catch (const std::exception&) {
        *finished_ = true;
        ShowError(MessageFormat(IDS_UPDATE_REQUEST_FAILED), MessageFormat(IDS_PROGRAM_NAME), 0);
        return;
    }
    bool started = false;
    try {
        started = service_.CheckForUpdate(environment_.text(IDS_UPDATE_HOST), environment_.text(IDS_UPDATE_PATH), query);
    } catch (const std::exception&) {
        // No worker thread for the check: it failed.
    }
    // A start that returned false and one that threw both reach the reporter as a failure.
    if (!started) reporter_.Call(&UpdateReporter::ReportFailure, manual);
}

std::wstring UpdateController::ComposeQuery(bool manual) const
{
    const std::wstring client = GetSettingManager()->GetUpdate().guidClient.Get();
    // The placeholders take, in order: version, 1 or 0 for manual, client id, language code.
    return (boost::wformat(environment_.text(IDS_UPDATE_QUERY)) % kProductVersion % (manual ? 1 : 0) % client %
            environment_.text(IDS_LANGUAGE_CODE))
        .str();
}

void UpdateController::OnUpdateInfo(const Updater::UpdateInfo& info)
{
    // manual_ belongs to the running check, because the finished flag lets only one check run.
    reporter_.Post(&UpdateReporter::ReportInfo, info, manual_.load());
}

void UpdateController::OnNoConnection()
{
    reporter_.Post(&UpdateReporter::ReportNoConnection, manual_.load());
}

void UpdateController::OnFailure()
{
    reporter_.Post(&UpdateReporter::ReportFailure, manual_.load());
}
