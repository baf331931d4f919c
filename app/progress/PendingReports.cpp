/*
 * Guards the pending list with one slim lock: the engine's thread appends into the waiting batch,
 * and the GUI thread swaps the whole batch out, so slots and their names' room pass between two
 * batches instead of being freed.
 */
#include "PendingReports.h"

#include <utility>

// A slim lock: the engine's thread takes it for every report, the GUI thread once for all that
// wait, and neither should wait in the system's object manager when they meet.
class PendingReports::Hold {
public:
    explicit Hold(PendingReports& owner) : lock_(owner.lock_) { ::AcquireSRWLockExclusive(&lock_); }
    ~Hold() { ::ReleaseSRWLockExclusive(&lock_); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    SRWLOCK& lock_;
};

bool PendingReports::Batch::Next(Report& report)
{
    if (next_ == count_) return false;
    std::swap(report, slots_[next_++]);
    return true;
}

PendingReports::Report& PendingReports::NewSlotLocked()
{
    // A slot is added only when all are in use; count_ marks those holding reports, so a reused
    // slot keeps its old name's room.
    if (waiting_.count_ == waiting_.slots_.size()) waiting_.slots_.emplace_back();
    return waiting_.slots_[waiting_.count_++];
}

bool PendingReports::Add(Report::Kind kind, uint64_t amount, const std::wstring& name)
{
    Hold hold(*this);
    Report* last = waiting_.count_ ? &waiting_.slots_[waiting_.count_ - 1] : nullptr;
    // Amounts done that follow each other share one slot: Completed 10 then Completed 20 leaves a
    // single Completed report of 20.
    if (kind == Report::Completed && last && last->kind == Report::Completed) {
        last->amount = amount;
    } else {
        Report& slot = NewSlotLocked();
        slot.kind = kind;
        slot.amount = amount;
        slot.name.assign(name);
    }
    // Only the first report after a refresh ended returns true, so one refresh is posted per
    // burst.
    if (refreshing_) return false;
    refreshing_ = true;
    return true;
}

unsigned PendingReports::AddFinish(bool success)
{
    Hold hold(*this);
    Report& slot = NewSlotLocked();
    slot.kind = Report::Finish;
    slot.success = success;
    return ++finishes_;
}

bool PendingReports::Take(Batch& batch)
{
    // Unread reports stay and nothing is swapped in, keeping older reports ahead of newer ones.
    if (batch.next_ != batch.count_) return true;   // not read to its end yet
    Hold hold(*this);
    if (waiting_.count_ == 0) return false;
    batch.slots_.swap(waiting_.slots_);
    batch.count_ = waiting_.count_;
    batch.next_ = 0;
    waiting_.count_ = 0;
    return true;
}

bool PendingReports::EndRefreshIfIdle()
{
    Hold hold(*this);
    if (waiting_.count_ != 0) return false;
    refreshing_ = false;
    return true;
}

void PendingReports::EndRefresh()
{
    Hold hold(*this);
    refreshing_ = false;
}
