// The channel through which a running archive operation reports progress and
// errors and asks the questions only a user can answer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "EArchiveError.h"

enum ECallbackResult : int {
    ResultContinue = 0,
    ResultAbort = 1,
    ResultSkip = 2,
    ResultRename = 3,   // only for AskOverwrite, with newName set
    ResultRetry = 4
};

// Implemented by the program, called by the engine on the thread that runs the
// operation. Owned through boost::shared_ptr on either side of the library boundary,
// so the destructor is virtual (and first, as the engine expects).
class IClientCallback {
public:
    virtual ~IClientCallback() {}

    virtual ECallbackResult Start() = 0;
    virtual ECallbackResult Finish(bool success) = 0;
    virtual ECallbackResult SetTotal(uint64_t total) = 0;
    virtual ECallbackResult SetCompleted(uint64_t completed) = 0;
    virtual ECallbackResult SetCurrentItem(const std::wstring& name) = 0;
    virtual ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) = 0;
    virtual ECallbackResult AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                         boost::shared_ptr<std::wstring>& newName,
                                         uint64_t size, FILETIME modified) = 0;
    virtual ECallbackResult ItemDone(const std::wstring& name) = 0;
    virtual ECallbackResult GetPassword(const std::wstring& subject,
                                        boost::shared_ptr<std::wstring>& password) = 0;
    virtual ECallbackResult RequestText(const std::wstring& subject,
                                        boost::shared_ptr<std::wstring>& text) = 0;
};
