#include "Progress.h"

#include <functional>

LogicWrapper::~LogicWrapper()
{
    // Released on the GUI thread before its loop ran the queued Finish calls: their outcomes
    // still count, and a finished operation must not end as an abandoned one.
    TellPendingFinishes();
    if (auto* abandoned = dynamic_cast<IAbandonedOperation*>(logic_)) {
        try {
            abandoned->EndAbandoned();
        } catch (...) {
            // The logic goes in any case.
        }
    }
    delete logic_;
}

void LogicWrapper::EndOperation()
{
    bool success = false;
    if (pendingFinish_->Take(success)) logic_->Finish(success);
}

void LogicWrapper::TellPendingFinishes()
{
    bool success = false;
    while (pendingFinish_->Take(success)) {
        try {
            logic_->Finish(success);
        } catch (...) {
            // As from the queue: nobody waits for the answer of Finish.
        }
    }
}

// A Finish still queued belongs to an operation before this one (a batch starts once per
// archive, and a Start made on the GUI thread overtakes the queue): the logic hears it first.
ECallbackResult LogicWrapper::Start()
{
    TellPendingFinishes();
    return logic_->Start();
}
ECallbackResult LogicWrapper::Finish(bool success) { return logic_->Finish(success); }
ECallbackResult LogicWrapper::SetTotal(uint64_t total) { return logic_->SetTotal(total); }
ECallbackResult LogicWrapper::SetCompleted(uint64_t completed) { return logic_->SetCompleted(completed); }
ECallbackResult LogicWrapper::SetCurrentItem(const std::wstring& name) { return logic_->SetCurrentItem(name); }

ECallbackResult LogicWrapper::ReportError(const std::wstring& subject, EArchiveError code)
{
    return logic_->ReportError(subject, code);
}

ECallbackResult LogicWrapper::AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                           boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                           FILETIME modified)
{
    return logic_->AskOverwrite(target, itemIsNewer, newName, size, modified);
}

ECallbackResult LogicWrapper::ItemDone(const std::wstring& name) { return logic_->ItemDone(name); }

ECallbackResult LogicWrapper::GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password)
{
    return logic_->GetPassword(subject, password);
}

ECallbackResult LogicWrapper::RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text)
{
    return logic_->RequestText(subject, text);
}

Progress::Progress(IClientCallback* logic) : pendingFinish_(new PendingFinish), wrapper_(logic, pendingFinish_) {}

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

// The logic's answer to Start is not used.
ECallbackResult Progress::Start()
{
    Forward(&LogicWrapper::Start);
    return ResultContinue;
}

// Queued also on the GUI thread. The outcome is kept beside the job, one per call: should the
// callback go before the job runs, the wrapper tells the logic on its way out.
ECallbackResult Progress::Finish(bool success)
{
    pendingFinish_->Add(success);
    try {
        wrapper_.Post(&LogicWrapper::EndOperation);
    } catch (...) {
    }
    return ResultContinue;
}

ECallbackResult Progress::SetTotal(uint64_t total) { return Forward(&LogicWrapper::SetTotal, total); }
ECallbackResult Progress::SetCompleted(uint64_t completed) { return Forward(&LogicWrapper::SetCompleted, completed); }

ECallbackResult Progress::SetCurrentItem(const std::wstring& name)
{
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

ECallbackResult Progress::ItemDone(const std::wstring& name) { return Forward(&LogicWrapper::ItemDone, std::cref(name)); }

ECallbackResult Progress::GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password)
{
    return Forward(&LogicWrapper::GetPassword, std::cref(subject), std::ref(password));
}

ECallbackResult Progress::RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text)
{
    return Forward(&LogicWrapper::RequestText, std::cref(subject), std::ref(text));
}
