// The callback of an open, between the engine and the operation's own callback: every report
// passes at once except the end, which is kept until the model has installed the opened
// archive (or has given up on it) and releases it. Whoever hears the end of an open thus
// finds the model as the open left it.
#pragma once

#include <mutex>

#include <boost/shared_ptr.hpp>

#include "IClientCallback.h"

class HeldFinishCallback : public IClientCallback {
public:
    explicit HeldFinishCallback(boost::shared_ptr<IClientCallback> inner);
    // An end still kept is told now: nobody is left to release it.
    ~HeldFinishCallback() override;

    // Tells the kept end, once; nothing when the engine has not ended yet. Any thread.
    void Release();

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
    boost::shared_ptr<IClientCallback> inner_;
    std::mutex mutex_;
    bool held_ = false;
    bool success_ = false;
};
