// A callback that passes every call of an operation on to another: the base of the callbacks
// that stand between the engine and an operation's own callback and change one or two calls.
#pragma once

#include <string>
#include <utility>

#include <boost/shared_ptr.hpp>

#include "IClientCallback.h"

// Subclasses override only the calls they change and call the base method to pass the call on, as
// FinishWatch does with Finish.
class ForwardingCallback : public IClientCallback {
public:
    // target must not be null: every method calls through it without a check.
    explicit ForwardingCallback(boost::shared_ptr<IClientCallback> target) : target_(std::move(target)) {}

    ECallbackResult Start() override { return target_->Start(); }
    ECallbackResult Finish(bool success) override { return target_->Finish(success); }
    ECallbackResult SetTotal(uint64_t total) override { return target_->SetTotal(total); }
    ECallbackResult SetCompleted(uint64_t completed) override { return target_->SetCompleted(completed); }
    ECallbackResult SetCurrentItem(const std::wstring& name) override { return target_->SetCurrentItem(name); }
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override
    {
        return target_->ReportError(subject, code);
    }
    // newName, password and text are passed on by reference, so whatever the target fills in
    // reaches the engine unchanged.
    ECallbackResult AskOverwrite(const std::wstring& target, bool itemIsNewer, boost::shared_ptr<std::wstring>& newName,
                                 uint64_t size, FILETIME modified) override
    {
        return target_->AskOverwrite(target, itemIsNewer, newName, size, modified);
    }
    ECallbackResult ItemDone(const std::wstring& name) override { return target_->ItemDone(name); }
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) override
    {
        return target_->GetPassword(subject, password);
    }
    ECallbackResult RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text) override
    {
        return target_->RequestText(subject, text);
    }

private:
    // Shared ownership keeps the operation's callback alive for as long as this forwarder is.
    boost::shared_ptr<IClientCallback> target_;
};
