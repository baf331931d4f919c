// The slot on which a synchronous caller waits for its job: a value, or the text of the
// exception the job raised. It lives on the caller's stack; the job that completes it is the
// last to touch it before the caller goes on.
#pragma once

#include "DisposedException.h"

#include <windows.h>

#include <boost/optional.hpp>

#include <exception>
#include <stdexcept>
#include <string>

namespace AOTL {
namespace detail {

// A slim lock and a condition variable of the platform: a synchronous call is a round trip
// between two threads, made for every progress report of an operation, and these two wait and
// wake without a call into the system's object manager where the platform allows.
class SyncResultBase {
public:
    SyncResultBase() = default;
    SyncResultBase(const SyncResultBase&) = delete;
    SyncResultBase& operator=(const SyncResultBase&) = delete;
    // A job never writes into a slot that is gone: a slot that was handed to a job waits for
    // its outcome before it goes.
    ~SyncResultBase()
    {
        if (!armed_) return;
        Hold hold(*this);
        while (!done_) ::SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
    }

    // The slot is about to be handed to a job, which will complete it or be discarded.
    void Arm() { armed_ = true; }

    // Records the failure; the first outcome of a slot wins.
    void SetException(const std::exception& error)
    {
        Hold hold(*this);
        if (done_) return;
        text_ = error.what();
        disposed_ = dynamic_cast<const boost::disposed_exception*>(&error) != nullptr;
        failed_ = true;
        FinishLocked();
    }

    bool IsDone()
    {
        Hold hold(*this);
        return done_;
    }

protected:
    class Hold {
    public:
        explicit Hold(SyncResultBase& slot) : slot_(slot) { ::AcquireSRWLockExclusive(&slot_.lock_); }
        ~Hold() { ::ReleaseSRWLockExclusive(&slot_.lock_); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        SyncResultBase& slot_;
    };

    // Waits for the outcome, with the lock held; rethrows a failure as a std::exception with
    // the job's text (or as boost::disposed_exception when the job never ran).
    void WaitLocked()
    {
        while (!done_) ::SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
        if (!failed_) return;
        if (disposed_) throw boost::disposed_exception();
        throw std::runtime_error(text_);
    }
    // The waiter is woken while the lock is held: it cannot leave, and the slot cannot go,
    // before the completing thread has let go of the lock.
    void FinishLocked()
    {
        done_ = true;
        ::WakeAllConditionVariable(&changed_);
    }

    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
    bool armed_ = false;
    bool done_ = false;
    bool failed_ = false;
    bool disposed_ = false;
    std::string text_;
};

// E is always std::exception: a failure keeps only its text.
template <class R, class E = std::exception>
class SyncResult : public SyncResultBase {
public:
    void SetValue(R value)
    {
        Hold hold(*this);
        if (done_) return;
        value_ = std::move(value);
        FinishLocked();
    }
    R Get()
    {
        Hold hold(*this);
        WaitLocked();
        return std::move(*value_);
    }

private:
    boost::optional<R> value_;
};

template <class E>
class SyncResult<void, E> : public SyncResultBase {
public:
    void Complete()
    {
        Hold hold(*this);
        if (done_) return;
        FinishLocked();
    }
    void Wait()
    {
        Hold hold(*this);
        WaitLocked();
    }
};

} // namespace detail
} // namespace AOTL
