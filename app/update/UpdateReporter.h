// What the user sees of an update check and what the check leaves in the settings, on the GUI
// thread once the check has ended:
//
//   outcome                         manual check                automatic check
//   no network connection           warning IDS_NO_INTERNET     nothing; next check unchanged
//   request failed, reply invalid   IDS_UPDATE_CHECK_FAILED     nothing; next check unchanged
//   no update needed                IDS_NO_NEWER_VERSION        next check in 1 day
//   update, don't-show set          dialog without check box    nothing; next check in 1 day
//   update, don't-show clear        dialog without check box    dialog with check box; version and
//                                                               box stored; next check in 7 days
//                                                               when postponed, else 1 day
//
// A manual check stores nothing. Each report ends the check: the finished flag is set again.
#pragma once

#include "IUpdateDialog.h"
#include "UpdateTypes.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>
#include <cstdint>

class UpdateReporter {
public:
    // Seconds since 1970 (the C library's _time64 clock).
    using Clock = boost::function<int64_t()>;

    UpdateReporter(const boost::shared_ptr<IUpdateDialog>& dialog, const Clock& now,
                   const boost::shared_ptr<std::atomic<bool>>& finished);

    void ReportInfo(Updater::UpdateInfo info, bool manual);
    void ReportNoConnection(bool manual);
    void ReportFailure(bool manual);

    // The check's owner has gone (the program is closing, perhaps under the dialog): a dialog
    // that ends now leaves nothing behind.
    void Withdraw() { withdrawn_ = true; }

private:
    // Stores the time of the next automatic check, days from now.
    void ScheduleNextCheck(int days);

    boost::shared_ptr<IUpdateDialog> dialog_;
    Clock now_;
    boost::shared_ptr<std::atomic<bool>> finished_;
    bool withdrawn_ = false;
};
