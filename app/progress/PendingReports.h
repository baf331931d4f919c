// The calls of an operation on their way to the GUI thread, oldest first: the reports that only
// inform, whose answer the engine had at once, and the ends (Finish), which nobody waits for.
// Whoever takes them tells the logic, one at a time and in the order they were made: the
// refresh of the GUI thread (what waited when it began), a call that waits there (it hears
// everything that came before it first), the queued job of a Finish (up to that end), or the
// logic's wrapper when it goes. Each is taken once.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class PendingReports {
public:
    struct Report {
        enum Kind { Total, Completed, CurrentItem, ItemDone, Finish };
        Kind kind = Finish;
        uint64_t amount = 0;    // Total, Completed
        std::wstring name;      // CurrentItem, ItemDone
        bool success = false;   // Finish
    };

    // Reports taken together. Its slots keep the room of their names for the reports to come,
    // so that a report in a steady stream is written without allocating.
    class Batch {
    public:
        // The next report, swapped into `report` (whose room stays in the batch); false at the end.
        bool Next(Report& report);

    private:
        friend class PendingReports;
        std::vector<Report> slots_;
        size_t count_ = 0;
        size_t next_ = 0;
    };

    PendingReports() = default;
    PendingReports(const PendingReports&) = delete;
    PendingReports& operator=(const PendingReports&) = delete;

    // Any thread. True when the GUI thread must be asked for a refresh: none is under way. The
    // logic keeps only the latest amount done, so an amount that follows another replaces it.
    bool Add(Report::Kind kind, uint64_t amount, const std::wstring& name);
    // Any thread; the job that tells it is queued by the caller. The end's number: the first is 1.
    unsigned AddFinish(bool success);
    // Everything waiting, into a batch read to its end (one that was not keeps its reports);
    // false when nothing waits.
    bool Take(Batch& batch);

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
    Report& NewSlotLocked();

    SRWLOCK lock_ = SRWLOCK_INIT;
    Batch waiting_;
    bool refreshing_ = false;
    unsigned finishes_ = 0;
    std::atomic<bool> failed_{false};
};
