// The calls of an operation on their way to the GUI thread, oldest first: the reports that only
// inform, whose answer the engine had at once, and the ends (Finish), which nobody waits for.
// Whoever takes them tells the logic, one at a time and in the order they were made: the
// refresh of the GUI thread, a call that waits there (it hears what came before it first), the
// queued job of a Finish, or the logic's wrapper when it goes. Each is taken once.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

class PendingReports {
public:
    struct Report {
        enum Kind { Total, Completed, CurrentItem, ItemDone, Finish };
        Kind kind = Finish;
        uint64_t amount = 0;    // Total, Completed
        std::wstring name;      // CurrentItem, ItemDone
        bool success = false;   // Finish
    };

    PendingReports() = default;
    PendingReports(const PendingReports&) = delete;
    PendingReports& operator=(const PendingReports&) = delete;

    // Any thread. True when the GUI thread must be asked for a refresh: none is under way. The
    // logic keeps only the latest amount done, so an amount that follows another replaces it.
    bool Add(Report report);
    // Any thread; the job that tells it is queued by the caller.
    void AddFinish(bool success);
    // The oldest, when one is waiting.
    bool Take(Report& oldest);

    // A refresh that finds nothing waiting ends (true); the next report asks for a new one.
    bool EndRefreshIfIdle();
    // Ends the refresh whatever waits: the next report asks for a new one.
    void EndRefresh();

    // The logic failed to take a report it had answered already: the operation stops at its
    // next call.
    void Fail() { failed_ = true; }
    bool HasFailed() const { return failed_; }

private:
    class Hold;

    SRWLOCK lock_ = SRWLOCK_INIT;
    std::deque<Report> reports_;
    bool refreshing_ = false;
    std::atomic<bool> failed_{false};
};
