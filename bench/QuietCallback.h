// A client callback that answers every question with "go on" and asks nothing:
// the benchmarks measure the engine, not a user. Counts the reports the engine waited for
// (every call but Finish), each of which the program carries to its GUI thread and back.
#pragma once

#include "IClientCallback.h"

class QuietCallback : public IClientCallback {
public:
    ECallbackResult Start() override { ++reports; return ResultContinue; }
    ECallbackResult Finish(bool success) override { succeeded = success; return ResultContinue; }
    ECallbackResult SetTotal(uint64_t) override { ++reports; return ResultContinue; }
    ECallbackResult SetCompleted(uint64_t) override { ++reports; return ResultContinue; }
    ECallbackResult SetCurrentItem(const std::wstring&) override { ++reports; return ResultContinue; }
    ECallbackResult ReportError(const std::wstring&, EArchiveError) override { ++reports; ++errors; return ResultContinue; }
    ECallbackResult AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>&, uint64_t,
                                 FILETIME) override { ++reports; return ResultContinue; }
    ECallbackResult ItemDone(const std::wstring&) override { ++reports; return ResultContinue; }
    ECallbackResult GetPassword(const std::wstring&, boost::shared_ptr<std::wstring>&) override { ++reports; return ResultAbort; }
    ECallbackResult RequestText(const std::wstring&, boost::shared_ptr<std::wstring>&) override { ++reports; return ResultAbort; }

    bool succeeded = false;
    int errors = 0;
    unsigned long long reports = 0;
};
