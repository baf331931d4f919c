// The client callback the program hands to the engine. Every call made on another thread is
// carried to the GUI thread, where the operation's logic answers it while the caller waits;
// Finish alone is queued and never waited for. No exception of the logic reaches the engine:
// a failing call is answered with a stop.
#pragma once

#include "ActiveObject.h"
#include "IClientCallback.h"
#include "PendingFinish.h"

#include <boost/shared_ptr.hpp>

// A logic that can tell whether it was told the end, and end otherwise.
class IAbandonedOperation {
public:
    // The callback goes away: an operation that was never finished (started or not) ends
    // now, as a failure.
    virtual void EndAbandoned() = 0;
protected:
    ~IAbandonedOperation() = default;
};

// Owns the logic on the GUI thread and forwards to it. When it goes before queued Finish calls
// reached the logic, it tells the logic those first; then it ends an operation that was never
// finished.
class LogicWrapper {
public:
    LogicWrapper(IClientCallback* logic, boost::shared_ptr<PendingFinish> pendingFinish)
        : logic_(logic), pendingFinish_(pendingFinish)
    {
    }
    ~LogicWrapper();
    LogicWrapper(const LogicWrapper&) = delete;
    LogicWrapper& operator=(const LogicWrapper&) = delete;

    ECallbackResult Start();
    ECallbackResult Finish(bool success);
    // The queued form of Finish: tells the logic the oldest pending outcome, unless it was told
    // already.
    void EndOperation();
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
    // Tells the logic every outcome still pending, oldest first.
    void TellPendingFinishes();

    IClientCallback* logic_;
    boost::shared_ptr<PendingFinish> pendingFinish_;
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

    // Made before the wrapper, which shares it.
    boost::shared_ptr<PendingFinish> pendingFinish_;
    AOTL::detail::ActiveObject<LogicWrapper, AOTL::GUIThread<LogicWrapper, std::exception>> wrapper_;
};
