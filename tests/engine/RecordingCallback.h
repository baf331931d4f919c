// A client callback that records every call and answers password questions from a script.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "IClientCallback.h"

// Logs Start, Finish, ReportError, AskOverwrite and GetPassword to calls in the order they arrive.
// Progress and item calls return ResultContinue and log nothing. AskOverwrite and RequestText
// return ResultAbort on every call.
class RecordingCallback : public IClientCallback {
public:
    // One scripted reply to GetPassword: the result it returns and the text it passes back as the
    // password.
    struct PasswordAnswer {
        ECallbackResult result;
        std::wstring password;
    };

    std::vector<std::wstring> calls;                              // "Start", "Finish:1", "ReportError:7", ...
    std::vector<std::pair<std::wstring, EArchiveError>> errors;   // subject, code
    std::vector<std::wstring> passwordSubjects;
    // Each GetPassword call takes one entry from the front. When the queue is empty, GetPassword
    // returns ResultAbort and leaves the caller's password pointer untouched.
    std::deque<PasswordAnswer> passwordAnswers;                   // empty: answer ResultAbort

    ECallbackResult Start() override { calls.push_back(L"Start"); return ResultContinue; }
    ECallbackResult Finish(bool success) override {
        calls.push_back(success ? L"Finish:1" : L"Finish:0");
        return ResultContinue;
    }
    ECallbackResult SetTotal(uint64_t) override { return ResultContinue; }
    ECallbackResult SetCompleted(uint64_t) override { return ResultContinue; }
    ECallbackResult SetCurrentItem(const std::wstring&) override { return ResultContinue; }
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override {
        // The code is logged as its integer value, so code 7 logs "ReportError:7".
        calls.push_back(L"ReportError:" + std::to_wstring(static_cast<int>(code)));
        errors.emplace_back(subject, code);
        return ResultContinue;
    }
    ECallbackResult AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>&, uint64_t,
                                 FILETIME) override {
        calls.push_back(L"AskOverwrite");
        return ResultAbort;
    }
    ECallbackResult ItemDone(const std::wstring&) override { return ResultContinue; }
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) override {
        calls.push_back(L"GetPassword");
        passwordSubjects.push_back(subject);
        if (passwordAnswers.empty()) return ResultAbort;
        // Copied before pop_front, so the answer is still valid after it leaves the queue.
        PasswordAnswer answer = passwordAnswers.front();
        passwordAnswers.pop_front();
        // A new string is made for each answer, so the caller's pointer never shares the script's
        // storage. The password is set even when the scripted result is not ResultContinue.
        password.reset(new std::wstring(answer.password));
        return answer.result;
    }
    ECallbackResult RequestText(const std::wstring&, boost::shared_ptr<std::wstring>&) override {
        return ResultAbort;
    }
};
