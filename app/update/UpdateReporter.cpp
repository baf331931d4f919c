/*
 * Turns an ended update check into what the user sees and what the settings keep. Each Report
 * method holds a FinishOnExit guard, so the shared finished flag is set on every way out, a throw
 * included. ReportInfo tests needUpdate first, then manual, then the stored don't-show setting.
 * Only an automatic check that shows the dialog stores the version, the box and the next time.
 */
#include "UpdateReporter.h"

#include "foundation/MessageBoxes.h"
#include "resource.h"
#include "settings/SettingManager.h"

#include <boost/lexical_cast.hpp>

namespace {

// Seconds in a day; the next check is now plus days times this, so 7 days adds 604800.
constexpr int64_t kDay = 86400;
constexpr int kPostponedDays = 7;

// Sets the flag when the report ends, however it ends.
class FinishOnExit {
public:
    explicit FinishOnExit(std::atomic<bool>& finished) : finished_(finished) {}
    ~FinishOnExit() { finished_ = true; }
    FinishOnExit(const FinishOnExit&) = delete;
    FinishOnExit& operator=(const FinishOnExit&) = delete;

private:
    std::atomic<bool>& finished_;
};

} // namespace

UpdateReporter::UpdateReporter(const boost::shared_ptr<IUpdateDialog>& dialog, const Clock& now,
                               const boost::shared_ptr<std::atomic<bool>>& finished)
    : dialog_(dialog), now_(now), finished_(finished)
{
}

void UpdateReporter::ReportInfo(Updater::UpdateInfo info, bool manual)
{
    FinishOnExit finish(*finished_);
    Settings::Update& update = GetSettingManager()->GetUpdate();
    if (!info.needUpdate) {
        if (manual) ShowInformation(MessageFormat(IDS_NO_NEWER_VERSION), MessageFormat(IDS_PROGRAM_NAME), 0);
        else ScheduleNextCheck(1);
        return;
    }
    if (manual) {
        dialog_->Show(info.installUrl, info.whatsNewUrl, false);
        return;
    }
    // The stored don't-show keeps the dialog away from automatic checks only; a manual check has
    // already returned above.
    if (update.dontShowUpdate.Get()) {
        ScheduleNextCheck(1);
        return;
    }
    dialog_->Show(info.installUrl, info.whatsNewUrl, true);
    // Withdraw may be called while the modal Show runs; in that case nothing is stored and no next
    // check is scheduled.
    if (withdrawn_) return;
    update.lastUpdateVersion.Set(info.currentVersion.ToString());
    update.dontShowUpdate.Set(dialog_->IsDontShowAgain());
    ScheduleNextCheck(dialog_->IsPostponed() ? kPostponedDays : 1);
}

void UpdateReporter::ReportNoConnection(bool manual)
{
    FinishOnExit finish(*finished_);
    if (manual) ShowWarning(MessageFormat(IDS_NO_INTERNET), MessageFormat(IDS_PROGRAM_NAME), 0);
}

void UpdateReporter::ReportFailure(bool manual)
{
    FinishOnExit finish(*finished_);
    if (manual) ShowWarning(MessageFormat(IDS_UPDATE_CHECK_FAILED), MessageFormat(IDS_PROGRAM_NAME), 0);
}

void UpdateReporter::ScheduleNextCheck(int days)
{
    // Plain settings values: they reach the settings file with its next save.
    GetSettingManager()->GetUpdate().nextUpdateTime.Set(boost::lexical_cast<std::wstring>(now_() + days * kDay));
}
