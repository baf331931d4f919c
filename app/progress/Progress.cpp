#include "Progress.h"

#include <stdexcept>

namespace {

// How often reports answered at once are handed to the logic while they keep coming: as often
// as the progress dialog draws a moving bar and path, and seldom enough to leave the GUI thread
// to the user.
const unsigned kRefreshIntervalMs = 100;
// Ticks without a report before the timer stops: asking the GUI thread for a new refresh costs
// the engine's thread a message, while an idle tick costs it nothing.
const unsigned kIdleTicksBeforeStop = 10;

using Report = PendingReports::Report;

// Runs reports the engine had its answer to already in the logic's way for them.
void TakeAnswered(IAnsweredReports* answered, const std::function<void()>& reports)
{
    if (answered) answered->TakeAnswered(reports);
    else reports();
}

} // namespace

LogicWrapper::LogicWrapper(IClientCallback* logic, boost::shared_ptr<PendingReports> pending)
    : logic_(logic), answered_(dynamic_cast<IAnsweredReports*>(logic)), pending_(pending)
{
}

LogicWrapper::~LogicWrapper()
{
    StopTimer();
    // Released on the GUI thread before its loop ran the queued jobs: the reports and outcomes
    // still count, and a finished operation must not end as an abandoned one.
    TellPending(Reach::Everything);
    if (auto* abandoned = dynamic_cast<IAbandonedOperation*>(logic_)) {
        try {
            abandoned->EndAbandoned();
        } catch (...) {
            // The logic goes in any case.
        }
    }
    delete logic_;
}

void LogicWrapper::Tell(const Report& report)
{
    // Nobody waits for the answer any more: a report the logic cannot take stops the operation
    // at its next call instead.
    try {
        switch (report.kind) {
        case Report::Total:
            logic_->SetTotal(report.amount);
            break;
        case Report::Completed:
            logic_->SetCompleted(report.amount);
            break;
        case Report::CurrentItem:
            logic_->SetCurrentItem(report.name);
            break;
        case Report::ItemDone:
            logic_->ItemDone(report.name);
            break;
        case Report::Finish:
            break;
        }
    } catch (...) {
        pending_->Fail();
    }
}

// Nobody waits for the answer of an end. A report before it that the logic could not take left
// the operation incomplete (a file extracted for viewing that was never registered): the end is
// a failure whatever the engine says.
void LogicWrapper::TellFinish(bool success)
{
    try {
        logic_->Finish(success && !pending_->HasFailed());
    } catch (...) {
    }
}

bool LogicWrapper::TellPending(Reach reach, unsigned end)
{
    // A pass that takes only what waits takes it now; a batch an earlier pass did not read to
    // its end (a report of it ran the thread's loop) waited too, and is what it takes instead.
    if (reach == Reach::Waiting) pending_->Take(taken_);

    // One at a time from the wrapper's batch: a logic that opens a window while it takes one (a
    // Finish that shows a result) runs the thread's loop, which may tell the next ones; each is
    // told once, in order.
    Report report;
    auto next = [&] {
        if (reach == Reach::UpToEnd && endsTold_ >= end) return false;
        if (taken_.Next(report)) return true;
        return reach != Reach::Waiting && pending_->Take(taken_) && taken_.Next(report);
    };
    bool have = next();
    const bool told = have;
    while (have) {
        if (report.kind != Report::Finish) {
            TakeAnswered(answered_, [&] {
                do {
                    Tell(report);
                    have = next();
                } while (have && report.kind != Report::Finish);
            });
            continue;
        }
        ++endsTold_;
        TellFinish(report.success);
        have = next();
    }
    return told;
}

void LogicWrapper::CatchUp()
{
    TellPending(Reach::Everything);
    if (pending_->HasFailed()) throw std::runtime_error("A report of the operation could not be taken");
}

void LogicWrapper::EndOperation(unsigned end)
{
    TellPending(Reach::UpToEnd, end);
}

void LogicWrapper::Refresh()
{
    TellPending(Reach::Waiting);
    idleTicks_ = 0;
    if (timer_ == 0) {
        ITimerManager* timers = GetTimerManager();
        if (timers->Create()) timer_ = timers->SetTimer(this, kRefreshIntervalMs);
    }
    // Without a timer the next report asks for a refresh of its own.
    if (timer_ == 0) pending_->EndRefresh();
}

void LogicWrapper::OnTimer(unsigned)
{
    // The logic may release the last reference to its callback while it takes what is pending.
    boost::shared_ptr<LogicWrapper> self = shared_from_this();
    if (TellPending(Reach::Waiting)) idleTicks_ = 0;
    else if (++idleTicks_ >= kIdleTicksBeforeStop && pending_->EndRefreshIfIdle()) StopTimer();
}

void LogicWrapper::StopTimer()
{
    if (timer_ == 0) return;
    GetTimerManager()->KillTimer(timer_);
    timer_ = 0;
}

// A Finish still pending belongs to an operation before this one (a batch starts once per
// archive, and a Start made on the GUI thread overtakes the queue): the logic hears it first.
ECallbackResult LogicWrapper::Start()
{
    TellPending(Reach::Everything);
    return logic_->Start();
}

ECallbackResult LogicWrapper::Finish(bool success)
{
    TellPending(Reach::Everything);
    return logic_->Finish(success && !pending_->HasFailed());
}

ECallbackResult LogicWrapper::SetTotal(uint64_t total)
{
    CatchUp();
    return logic_->SetTotal(total);
}

ECallbackResult LogicWrapper::SetCompleted(uint64_t completed)
{
    CatchUp();
    return logic_->SetCompleted(completed);
}

ECallbackResult LogicWrapper::SetCurrentItem(const std::wstring& name)
{
    CatchUp();
    return logic_->SetCurrentItem(name);
}

ECallbackResult LogicWrapper::ReportError(const std::wstring& subject, EArchiveError code)
{
    CatchUp();
    return logic_->ReportError(subject, code);
}

ECallbackResult LogicWrapper::AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                           boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                           FILETIME modified)
{
    CatchUp();
    return logic_->AskOverwrite(target, itemIsNewer, newName, size, modified);
}

ECallbackResult LogicWrapper::ItemDone(const std::wstring& name)
{
    CatchUp();
    return logic_->ItemDone(name);
}

ECallbackResult LogicWrapper::GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password)
{
    CatchUp();
    return logic_->GetPassword(subject, password);
}

ECallbackResult LogicWrapper::RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text)
{
    CatchUp();
    return logic_->RequestText(subject, text);
}

Progress::Progress(IClientCallback* logic)
    : answered_(dynamic_cast<IAnsweredReports*>(logic)), pending_(new PendingReports), wrapper_(logic, pending_)
{
}

Progress::~Progress() = default;

// The engine and the format library above it know no exceptions: whatever the logic raises
// (a damaged text, a settings file that cannot be written, the GUI thread gone) stops the
// operation instead of unwinding through their frames.
template <class Member, class... Args>
ECallbackResult Progress::Forward(Member member, Args&&... args)
{
    try {
        return wrapper_.Call(member, std::forward<Args>(args)...);
    } catch (...) {
        return ResultAbort;
    }
}

bool Progress::AnswersAtOnce() const
{
    return answered_ && !answered_->StopAsked() && !pending_->HasFailed() && !wrapper_.IsOwnerThread();
}

ECallbackResult Progress::Record(Report::Kind kind, uint64_t amount, const std::wstring& name)
{
    if (pending_->Add(kind, amount, name)) {
        try {
            wrapper_.Post(&LogicWrapper::Refresh);
        } catch (...) {
            pending_->EndRefresh();
        }
    }
    return ResultContinue;
}

// The logic's answer to Start is not used.
ECallbackResult Progress::Start()
{
    Forward(&LogicWrapper::Start);
    return ResultContinue;
}

// Queued also on the GUI thread. The outcome is kept in the pending list, one per call: should
// the callback go before the job runs, the wrapper tells the logic on its way out.
ECallbackResult Progress::Finish(bool success)
{
    const unsigned end = pending_->AddFinish(success);
    try {
        wrapper_.Post(&LogicWrapper::EndOperation, end);
    } catch (...) {
    }
    return ResultContinue;
}

ECallbackResult Progress::SetTotal(uint64_t total)
{
    if (AnswersAtOnce()) return Record(Report::Total, total, std::wstring());
    return Forward(&LogicWrapper::SetTotal, total);
}

ECallbackResult Progress::SetCompleted(uint64_t completed)
{
    if (AnswersAtOnce()) return Record(Report::Completed, completed, std::wstring());
    return Forward(&LogicWrapper::SetCompleted, completed);
}

ECallbackResult Progress::SetCurrentItem(const std::wstring& name)
{
    if (AnswersAtOnce()) return Record(Report::CurrentItem, 0, name);
    return Forward(&LogicWrapper::SetCurrentItem, std::cref(name));
}

ECallbackResult Progress::ReportError(const std::wstring& subject, EArchiveError code)
{
    return Forward(&LogicWrapper::ReportError, std::cref(subject), code);
}

ECallbackResult Progress::AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                       boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                       FILETIME modified)
{
    return Forward(&LogicWrapper::AskOverwrite, std::cref(target), itemIsNewer, std::ref(newName), size, modified);
}

ECallbackResult Progress::ItemDone(const std::wstring& name)
{
    if (AnswersAtOnce()) return Record(Report::ItemDone, 0, name);
    return Forward(&LogicWrapper::ItemDone, std::cref(name));
}

ECallbackResult Progress::GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password)
{
    return Forward(&LogicWrapper::GetPassword, std::cref(subject), std::ref(password));
}

ECallbackResult Progress::RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text)
{
    return Forward(&LogicWrapper::RequestText, std::cref(subject), std::ref(text));
}
