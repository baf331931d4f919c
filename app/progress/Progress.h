// The client callback the program hands to the engine. Every call made on another thread is
// carried to the GUI thread, where the operation's logic answers it while the caller waits;
// Finish is queued and never waited for. Start and the progress reports (total, completed amount,
// current item, item done) of a logic that answers them with "go on" while it has no reason
// to stop are queued too, in order, so the engine does not wait for the GUI thread at every
// step; once the logic raises its attention flag (a cancel was asked for, or a stop is under
// way) they are waited for again. No exception of the logic reaches the engine: a failing call
// is answered with a stop.
#pragma once

#include "ActiveObject.h"
#include "IClientCallback.h"
#include "QueuedReports.h"

#include <boost/shared_ptr.hpp>

#include <atomic>

// A logic that can tell whether it was told the end, and end otherwise.
class IAbandonedOperation {
public:
    // The callback goes away: an operation that was never finished (started or not) ends
    // now, as a failure.
    virtual void EndAbandoned() = 0;
protected:
    ~IAbandonedOperation() = default;
};

// A logic whose answers to progress reports are "go on" until it raises the flag it is given.
class IQuietReports {
public:
    // Called once, on the GUI thread, before any report.
    virtual void SetAttentionFlag(boost::shared_ptr<std::atomic<bool>> flag) = 0;
    // Around the delivery of queued reports. Nobody waits for their answers, and a question
    // asked meanwhile would let the engine run on beneath it (or ask twice, once more for the
    // call that does wait): the logic asks nothing then and leaves it to the next waited call.
    virtual void SetDelivering(bool delivering) = 0;
protected:
    ~IQuietReports() = default;
};

// Owns the logic on the GUI thread and forwards to it; every call first hands over what was
// queued before it. When it goes, the logic first hears what is still queued for it (the
// delivery can no longer reach it), then ends an operation that was never finished.
class LogicWrapper {
public:
    LogicWrapper(IClientCallback* logic, boost::shared_ptr<QueuedReports> reports,
                 boost::shared_ptr<std::atomic<bool>> attention);
    ~LogicWrapper();
    LogicWrapper(const LogicWrapper&) = delete;
    LogicWrapper& operator=(const LogicWrapper&) = delete;

    ECallbackResult Start();
    ECallbackResult Finish(bool success);
    // Hands the queued calls to the logic; nobody waits for their answers.
    void Deliver();
    ECallbackResult SetTotal(uint64_t total);
    ECallbackResult SetCompleted(uint64_t completed);
    ECallbackResult SetCurrentItem(const std::wstring& name);
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code);
    ECallbackResult AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                 boost::shared_ptr<std::wstring>& newName, uint64_t size, FILETIME modified);
    ECallbackResult ItemDone(const std::wstring& name);
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password);
    ECallbackResult RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text);

private:
    IClientCallback* logic_;
    IQuietReports* quiet_ = nullptr;
    boost::shared_ptr<QueuedReports> reports_;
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
                                 const FILETIME& modified) override;
    ECallbackResult ItemDone(const std::wstring& name) override;
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) override;
    ECallbackResult RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text) override;

private:
    template <class Member, class... Args>
    ECallbackResult Forward(Member member, Args&&... args);
    template <class Member, class... Args>
    ECallbackResult Report(QueuedReports::EKind kind, uint64_t amount, const std::wstring& name, Member member,
                           Args&&... args);

    void Queue(QueuedReports::EKind kind, uint64_t amount, const std::wstring& name, bool urgent);

    // Made before the wrapper, which shares them.
    boost::shared_ptr<QueuedReports> reports_;
    boost::shared_ptr<std::atomic<bool>> attention_;
    AOTL::detail::ActiveObject<LogicWrapper, AOTL::GUIThread<LogicWrapper, std::exception>> wrapper_;
};
