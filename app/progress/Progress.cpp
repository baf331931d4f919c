#include "Progress.h"

#include <functional>

LogicWrapper::LogicWrapper(IClientCallback* logic, boost::shared_ptr<QueuedReports> reports,
                           boost::shared_ptr<std::atomic<bool>> attention)
    : logic_(logic), reports_(reports)
{
    quiet_ = dynamic_cast<IQuietReports*>(logic_);
    if (quiet_) quiet_->SetAttentionFlag(attention);
    else attention->store(true);   // every report is waited for
}

LogicWrapper::~LogicWrapper()
{
    // Released on the GUI thread before its loop ran the delivery: the reports still count,
    // and a finished operation must not end as an abandoned one.
    try {
        Deliver();
    } catch (...) {
    }
    if (auto* abandoned = dynamic_cast<IAbandonedOperation*>(logic_)) {
        try {
            abandoned->EndAbandoned();
        } catch (...) {
            // The logic goes in any case.
        }
    }
    delete logic_;
}

void LogicWrapper::Deliver()
{
    std::vector<QueuedReports::Report> reports = reports_->Take();
    if (reports.empty()) return;
    struct Delivering {
        IQuietReports* logic;
        explicit Delivering(IQuietReports* quiet) : logic(quiet)
        {
            if (logic) logic->SetDelivering(true);
        }
        ~Delivering()
        {
            if (logic) logic->SetDelivering(false);
        }
    } delivering(quiet_);
    for (const QueuedReports::Report& report : reports) {
        try {
            switch (report.kind) {
            case QueuedReports::Begin: logic_->Start(); break;
            case QueuedReports::End: logic_->Finish(report.amount != 0); break;
            case QueuedReports::Total: logic_->SetTotal(report.amount); break;
            case QueuedReports::Completed: logic_->SetCompleted(report.amount); break;
            case QueuedReports::CurrentItem: logic_->SetCurrentItem(report.name); break;
            case QueuedReports::Done: logic_->ItemDone(report.name); break;
            }
        } catch (...) {
            // Nobody waits for the answer: the next call that is waited for tells the engine.
        }
    }
}

ECallbackResult LogicWrapper::Start()
{
    Deliver();
    return logic_->Start();
}

ECallbackResult LogicWrapper::Finish(bool success)
{
    Deliver();
    return logic_->Finish(success);
}

ECallbackResult LogicWrapper::SetTotal(uint64_t total)
{
    Deliver();
    return logic_->SetTotal(total);
}

ECallbackResult LogicWrapper::SetCompleted(uint64_t completed)
{
    Deliver();
    return logic_->SetCompleted(completed);
}

ECallbackResult LogicWrapper::SetCurrentItem(const std::wstring& name)
{
    Deliver();
    return logic_->SetCurrentItem(name);
}

ECallbackResult LogicWrapper::ReportError(const std::wstring& subject, EArchiveError code)
{
    Deliver();
    return logic_->ReportError(subject, code);
}

ECallbackResult LogicWrapper::AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                           boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                           FILETIME modified)
{
    Deliver();
    return logic_->AskOverwrite(target, itemIsNewer, newName, size, modified);
}

ECallbackResult LogicWrapper::ItemDone(const std::wstring& name)
{
    Deliver();
    return logic_->ItemDone(name);
}

ECallbackResult LogicWrapper::GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password)
{
    Deliver();
    return logic_->GetPassword(subject, password);
}

ECallbackResult LogicWrapper::RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text)
{
    Deliver();
    return logic_->RequestText(subject, text);
}

Progress::Progress(IClientCallback* logic)
    : reports_(new QueuedReports), attention_(new std::atomic<bool>(false)), wrapper_(logic, reports_, attention_)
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

void Progress::Queue(QueuedReports::EKind kind, uint64_t amount, const std::wstring& name, bool urgent)
{
    if (reports_->Push(kind, amount, name, urgent)) wrapper_.Post(&LogicWrapper::Deliver);
}

// A report is queued while the logic has promised "go on"; otherwise it is waited for like
// every other call. Whatever is queued reaches the logic before any later call.
template <class Member, class... Args>
ECallbackResult Progress::Report(QueuedReports::EKind kind, uint64_t amount, const std::wstring& name, Member member,
                                 Args&&... args)
{
    if (attention_->load() || wrapper_.IsOwnerThread()) return Forward(member, std::forward<Args>(args)...);
    try {
        Queue(kind, amount, name, false);
    } catch (...) {
        return ResultAbort;
    }
    return ResultContinue;
}

// The answer of Start is not used: a logic of quiet reports starts without the engine waiting
// for its dialog to open.
ECallbackResult Progress::Start()
{
    if (attention_->load() || wrapper_.IsOwnerThread()) {
        Forward(&LogicWrapper::Start);
        return ResultContinue;
    }
    try {
        Queue(QueuedReports::Begin, 0, std::wstring(), true);
    } catch (...) {
    }
    return ResultContinue;
}

ECallbackResult Progress::Finish(bool success)
{
    try {
        Queue(QueuedReports::End, success ? 1 : 0, std::wstring(), true);
    } catch (...) {
        // The outcome stays queued: the logic hears it when the wrapper goes.
    }
    return ResultContinue;
}

ECallbackResult Progress::SetTotal(uint64_t total)
{
    return Report(QueuedReports::Total, total, std::wstring(), &LogicWrapper::SetTotal, total);
}

ECallbackResult Progress::SetCompleted(uint64_t completed)
{
    return Report(QueuedReports::Completed, completed, std::wstring(), &LogicWrapper::SetCompleted, completed);
}

ECallbackResult Progress::SetCurrentItem(const std::wstring& name)
{
    return Report(QueuedReports::CurrentItem, 0, name, &LogicWrapper::SetCurrentItem, std::cref(name));
}

ECallbackResult Progress::ReportError(const std::wstring& subject, EArchiveError code)
{
    return Forward(&LogicWrapper::ReportError, std::cref(subject), code);
}

ECallbackResult Progress::AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                       boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                       const FILETIME& modified)
{
    return Forward(&LogicWrapper::AskOverwrite, std::cref(target), itemIsNewer, std::ref(newName), size, modified);
}

ECallbackResult Progress::ItemDone(const std::wstring& name)
{
    return Report(QueuedReports::Done, 0, name, &LogicWrapper::ItemDone, std::cref(name));
}

ECallbackResult Progress::GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password)
{
    return Forward(&LogicWrapper::GetPassword, std::cref(subject), std::ref(password));
}

ECallbackResult Progress::RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text)
{
    return Forward(&LogicWrapper::RequestText, std::cref(subject), std::ref(text));
}
