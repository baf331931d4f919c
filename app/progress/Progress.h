// The client callback the program hands to the engine. Every call made on another thread is
// carried to the GUI thread, where the operation's logic answers it while the caller waits;
// except the reports that only inform, where the logic lets them be answered at once, and
// Finish, which are queued and never waited for. No exception of the logic reaches the engine:
// a failing call is answered with a stop.
#pragma once

#include "foundation/ActiveObject.h"
#include "foundation/TimerManager.h"
#include "IClientCallback.h"
#include "PendingReports.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>

// A logic that can tell whether it was told the end, and end otherwise.
class IAbandonedOperation {
public:
    // The callback goes away: an operation that was never finished (started or not) ends
    // now, as a failure.
    virtual void EndAbandoned() = 0;
protected:
    ~IAbandonedOperation() = default;
};

// A logic whose answer to the reports that only inform (the total, the amount done, the current
// item, an item done) is "continue" whatever they say, as long as no stop is asked for or
// stands. The callback then answers them on the engine's thread at once and hands them to the
// logic afterwards, in order, on the GUI thread.
class IAnsweredReports {
public:
    // Any thread: a stop is asked for or stands. Reports then wait for the logic's answer, as
    // questions always do.
    virtual bool StopAsked() const = 0;
    // GUI thread: runs reports the engine had its answer to already. The logic takes them as any
    // report, without asking about a stop (a stop asked for since belongs to the next report
    // that waits), then shows at once what they changed.
    virtual void TakeAnswered(const std::function<void()>& reports) = 0;
protected:
    ~IAnsweredReports() = default;
};

// Owns the logic on the GUI thread and forwards to it. The logic hears the reports and ends that
// wait in the pending list before any call made after them, and while reports keep coming a timer
// hands them over at a steady pace, returning to the thread's loop between two passes. When the
// wrapper goes before pending calls reached the logic, it tells the logic those first; then it
// ends an operation that was never finished. An end that follows a report the logic failed to
// take is told as a failure.
class LogicWrapper : public ITimerHandler, public boost::enable_shared_from_this<LogicWrapper> {
public:
    LogicWrapper(IClientCallback* logic, boost::shared_ptr<PendingReports> pending);
    ~LogicWrapper();
    LogicWrapper(const LogicWrapper&) = delete;
    LogicWrapper& operator=(const LogicWrapper&) = delete;

    ECallbackResult Start();
    ECallbackResult Finish(bool success);
    // The queued form of Finish, for the end of this number (the pending list's count): tells the
    // logic what is pending up to that end, unless that end was told already.
    void EndOperation(unsigned end);
    // Queued by the first report that waits for a refresh: tells the logic what is pending and
    // keeps doing so on a timer until nothing more comes for a while.
    void Refresh();
    ECallbackResult SetTotal(uint64_t total);
    ECallbackResult SetCompleted(uint64_t completed);
    ECallbackResult SetCurrentItem(const std::wstring& name);
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code);
    ECallbackResult AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                 boost::shared_ptr<std::wstring>& newName, uint64_t size, FILETIME modified);
    ECallbackResult ItemDone(const std::wstring& name);
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password);
    ECallbackResult RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text);

    void OnTimer(unsigned id) override;

private:
    // How far a pass over the pending calls goes.
    enum class Reach {
        // Until nothing waits, also what is added meanwhile: for a caller the engine waits for,
        // and for the wrapper's release.
        Everything,
        // What waited when the pass began: the engine may add reports faster than the logic
        // takes them, and the thread's loop must run between two passes.
        Waiting,
        // Up to the end of a given number, which was made after everything before it.
        UpToEnd,
    };
    // Tells the logic pending calls, oldest first, as far as the reach goes (end: the number of
    // the end an UpToEnd pass stops at). True when there was any.
    bool TellPending(Reach reach, unsigned end = 0);
    void Tell(const PendingReports::Report& report);
    void TellFinish(bool success);
    // Before a call that waits: everything made before it; a report the logic could not take
    // stops the operation.
    void CatchUp();
    void StopTimer();

    IClientCallback* logic_;
    IAnsweredReports* answered_;   // the logic's, when it takes reports answered already
    boost::shared_ptr<PendingReports> pending_;
    PendingReports::Batch taken_;   // taken from the pending list, not yet told
    unsigned endsTold_ = 0;         // ends of the pending list told to the logic
    unsigned timer_ = 0;
    unsigned idleTicks_ = 0;   // ticks in a row that found nothing
};

class Progress : public IClientCallback {
public:
    // Takes ownership of the logic.
    explicit Progress(IClientCallback* logic);
    ~Progress() override;

    ECallbackResult Start() override;
    ECallbackResult Finish(bool success) override;
    ECallbackResult SetTotal(uint64_t total) override;
    ECallbackResult SetCompleted(uint64_t completed) override;
    ECallbackResult SetCurrentItem(const std::wstring& name) override;
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override;
    ECallbackResult AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                 boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                 FILETIME modified) override;
    ECallbackResult ItemDone(const std::wstring& name) override;
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) override;
    ECallbackResult RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text) override;

private:
    template <class Member, class... Args>
    ECallbackResult Forward(Member member, Args&&... args);
    // A report that only informs is answered at once when it is made on another thread, the
    // logic lets it and no report it answered so failed; otherwise it waits for the logic.
    bool AnswersAtOnce() const;
    // Adds the report to the pending list and asks for a refresh when none is under way.
    ECallbackResult Record(PendingReports::Report::Kind kind, uint64_t amount, const std::wstring& name);

    IAnsweredReports* answered_;   // the logic's; only its stop state is read here
    // Made before the wrapper, which shares it.
    boost::shared_ptr<PendingReports> pending_;
    AOTL::detail::ActiveObject<LogicWrapper, AOTL::GUIThread<LogicWrapper, std::exception>> wrapper_;
};
