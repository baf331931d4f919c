// Stands in for the progress logics: records every call the engine or the archive makes,
// answers questions from a script, counts the main-window lock as a logic would (Start
// locks, Finish unlocks) and lets a test wait for Finish.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "IClientCallback.h"

// The Start, Finish, SetCompleted, SetCurrentItem and question callbacks, Calls and WaitForFinish
// all hold the mutex. This lets an engine thread report while a test waits. Tests script the
// behaviour through answers and stopAfterPolls before starting an operation.
class RecordingCallback : public IClientCallback {
public:
    struct Question {
        std::wstring kind;      // "ReportError:<code>" or "AskOverwrite"
        std::wstring subject;
        bool newer = false;
        uint64_t size = 0;
    };

    ECallbackResult Start() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.push_back(L"Start");
        // Start raises the lock count and Finish lowers it. A balanced operation ends at 0.
        ++lockCount;
        return ResultContinue;
    }
    ECallbackResult Finish(bool success) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.push_back(success ? L"Finish:1" : L"Finish:0");
        // Keeps the lowest count ever reached. A Finish with no matching Start drops it to -1.
        if (--lockCount < lowestLockCount) lowestLockCount = lockCount;
        ++finishes;
        // The count is raised before waiters are woken, so the predicate in WaitForFinish sees the
        // new value.
        finished_.notify_all();
        return ResultContinue;
    }
    ECallbackResult SetTotal(uint64_t) override { return ResultContinue; }
    ECallbackResult SetCompleted(uint64_t) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++completedPolls;
        // 0 turns stopping off. With 3, polls 1 and 2 continue, and poll 3 and every later poll
        // abort.
        if (stopAfterPolls > 0 && completedPolls >= stopAfterPolls) return ResultAbort;
        return ResultContinue;
    }
    ECallbackResult SetCurrentItem(const std::wstring& name) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.push_back(L"SetCurrentItem");
        currentItems.push_back(name);
        return ResultContinue;
    }
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Question question;
        question.kind = L"ReportError:" + std::to_wstring(static_cast<int>(code));
        question.subject = subject;
        questions.push_back(question);
        calls.push_back(question.kind);
        // ReportError and AskOverwrite take scripted answers from one shared queue, in call order.
        return NextAnswer(ResultContinue);
    }
    ECallbackResult AskOverwrite(const std::wstring& target, bool itemIsNewer, boost::shared_ptr<std::wstring>&,
                                 uint64_t size, FILETIME) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Question question;
        question.kind = L"AskOverwrite";
        question.subject = target;
        question.newer = itemIsNewer;
        question.size = size;
        questions.push_back(question);
        calls.push_back(L"AskOverwrite");
        return NextAnswer(ResultContinue);
    }
    ECallbackResult ItemDone(const std::wstring&) override { return ResultContinue; }
    // Password and text requests are always refused with ResultAbort.
    ECallbackResult GetPassword(const std::wstring&, boost::shared_ptr<std::wstring>&) override { return ResultAbort; }
    ECallbackResult RequestText(const std::wstring&, boost::shared_ptr<std::wstring>&) override { return ResultAbort; }

    // Waits until Finish has been called count times in all.
    bool WaitForFinish(int count = 1, DWORD timeoutMs = 30000)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Counts every Finish since construction, not only those after this call. Returns false if
        // the count is not reached before the timeout.
        return finished_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return finishes >= count; });
    }
    std::vector<std::wstring> Calls()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Returns a copy made under the lock, so the caller can read it while the engine keeps
        // appending.
        return calls;
    }

    std::deque<ECallbackResult> answers;   // for questions, in order; empty: the default
    int stopAfterPolls = 0;                 // SetCompleted answers stop from this poll on
    std::vector<std::wstring> calls;
    std::vector<Question> questions;
    std::vector<std::wstring> currentItems;  // names given to SetCurrentItem, in order
    int lockCount = 0;
    int lowestLockCount = 0;
    int finishes = 0;
    int completedPolls = 0;

private:
    // Only called by callbacks that already hold the mutex.
    ECallbackResult NextAnswer(ECallbackResult fallback)
    {
        if (answers.empty()) return fallback;
        ECallbackResult answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::mutex mutex_;
    std::condition_variable finished_;
};
