/*
 * Forwards every callback to inner_ except Finish, which only records its result under the mutex;
 * Release later tells inner_ that result once. The destructor calls Release, so a recorded end
 * still reaches inner_ if nobody released it.
 */
#include "HeldFinishCallback.h"

#include <utility>

HeldFinishCallback::HeldFinishCallback(boost::shared_ptr<IClientCallback> inner) : inner_(std::move(inner)) {}

HeldFinishCallback::~HeldFinishCallback()
{
    // Exceptions from the inner Finish are swallowed, since the destructor must not throw.
    try {
        Release();
    } catch (...) {
    }
}

void HeldFinishCallback::Release()
{
    bool success = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without a recorded Finish nothing is told; clearing held_ makes a second Release do
        // nothing.
        if (!held_) return;
        held_ = false;
        success = success_;
    }
    // inner_ is called after the lock is left, so its Finish may call back into this object
    // without blocking on the mutex.
    inner_->Finish(success);
}

ECallbackResult HeldFinishCallback::Finish(bool success)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A later Finish overwrites the earlier result; the engine gets ResultContinue although inner_
    // has not been told yet.
    held_ = true;
    success_ = success;
    return ResultContinue;
}

ECallbackResult HeldFinishCallback::Start() { return inner_->Start(); }

ECallbackResult HeldFinishCallback::SetTotal(uint64_t total) { return inner_->SetTotal(total); }

ECallbackResult HeldFinishCallback::SetCompleted(uint64_t completed) { return inner_->SetCompleted(completed); }

ECallbackResult HeldFinishCallback::SetCurrentItem(const std::wstring& name) { return inner_->SetCurrentItem(name); }

ECallbackResult HeldFinishCallback::ReportError(const std::wstring& subject, EArchiveError code)
{
    return inner_->ReportError(subject, code);
}

ECallbackResult HeldFinishCallback::AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                                 boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                                 FILETIME modified)
{
    return inner_->AskOverwrite(target, itemIsNewer, newName, size, modified);
}

ECallbackResult HeldFinishCallback::ItemDone(const std::wstring& name) { return inner_->ItemDone(name); }

ECallbackResult HeldFinishCallback::GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password)
{
    return inner_->GetPassword(subject, password);
}

ECallbackResult HeldFinishCallback::RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text)
{
    return inner_->RequestText(subject, text);
}
