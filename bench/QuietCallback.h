// A client callback that answers every question with "go on" and asks nothing:
// the benchmarks measure the engine, not a user.
#pragma once

#include "IClientCallback.h"

class QuietCallback : public IClientCallback {
public:
    ECallbackResult Start() override { return ResultContinue; }
    ECallbackResult Finish(bool success) override { succeeded = success; return ResultContinue; }
    ECallbackResult SetTotal(uint64_t) override { return ResultContinue; }
    ECallbackResult SetCompleted(uint64_t) override { return ResultContinue; }
    ECallbackResult SetCurrentItem(const std::wstring&) override { return ResultContinue; }
    ECallbackResult ReportError(const std::wstring&, EArchiveError) override { ++errors; return ResultContinue; }
    ECallbackResult AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>&, uint64_t,
                                 FILETIME) override { return ResultContinue; }
    ECallbackResult ItemDone(const std::wstring&) override { return ResultContinue; }
    ECallbackResult GetPassword(const std::wstring&, boost::shared_ptr<std::wstring>&) override { return ResultAbort; }
    ECallbackResult RequestText(const std::wstring&, boost::shared_ptr<std::wstring>&) override { return ResultAbort; }

    bool succeeded = false;
    int errors = 0;
};
