#include "PendingReports.h"

#include <utility>

// A slim lock: the engine's thread takes it for every report, the GUI thread for every report
// it tells, and neither should wait in the system's object manager when they meet.
class PendingReports::Hold {
public:
    explicit Hold(PendingReports& owner) : lock_(owner.lock_) { ::AcquireSRWLockExclusive(&lock_); }
    ~Hold() { ::ReleaseSRWLockExclusive(&lock_); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    SRWLOCK& lock_;
};

bool PendingReports::Add(Report report)
{
    Hold hold(*this);
    if (report.kind == Report::Completed && !reports_.empty() && reports_.back().kind == Report::Completed)
        reports_.back().amount = report.amount;
    else
        reports_.push_back(std::move(report));
    if (refreshing_) return false;
    refreshing_ = true;
    return true;
}

void PendingReports::AddFinish(bool success)
{
    Report end;
    end.kind = Report::Finish;
    end.success = success;
    Hold hold(*this);
    reports_.push_back(std::move(end));
}

bool PendingReports::Take(Report& oldest)
{
    Hold hold(*this);
    if (reports_.empty()) return false;
    oldest = std::move(reports_.front());
    reports_.pop_front();
    return true;
}

bool PendingReports::EndRefreshIfIdle()
{
    Hold hold(*this);
    if (!reports_.empty()) return false;
    refreshing_ = false;
    return true;
}

void PendingReports::EndRefresh()
{
    Hold hold(*this);
    refreshing_ = false;
}
