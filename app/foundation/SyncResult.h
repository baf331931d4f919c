// The slot on which a synchronous caller waits for its job: a value, or the text of the
// exception the job raised. Shared by the caller and the job, so either may go first.
#pragma once

#include "DisposedException.h"

#include <windows.h>

#include <boost/optional.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace AOTL {
namespace detail {

// The waiter sleeps on an event of the slot's own: a synchronous call is a round trip between
// two threads, made for every progress report of an operation, and under the platform an event
// costs a fraction of what a condition variable does.
class SyncResultBase {
public:
    SyncResultBase() = default;
    SyncResultBase(const SyncResultBase&) = delete;
    SyncResultBase& operator=(const SyncResultBase&) = delete;
    ~SyncResultBase()
    {
        if (waiter_) ::CloseHandle(waiter_);
    }

    // Records the failure; the first outcome of a slot wins.
    void SetException(const std::exception& error)
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        if (done_) return;
        text_ = error.what();
        disposed_ = dynamic_cast<const boost::disposed_exception*>(&error) != nullptr;
        failed_ = true;
        FinishLocked();
    }

    bool IsDone()
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        return done_;
    }

protected:
    // Waits for the outcome; rethrows a failure as a std::exception with the job's text
    // (or as boost::disposed_exception when the job never ran).
    // The event is made only when the outcome is not there yet; the flag is looked at again
    // after every wake-up.
    void WaitLocked(boost::unique_lock<boost::mutex>& lock)
    {
        if (!done_ && !waiter_) waiter_ = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        while (!done_) {
            lock.unlock();
            if (waiter_) ::WaitForSingleObject(waiter_, INFINITE);
            else ::Sleep(1);
            lock.lock();
        }
        if (!failed_) return;
        if (disposed_) throw boost::disposed_exception();
        throw std::runtime_error(text_);
    }
    void FinishLocked()
    {
        done_ = true;
        if (waiter_) ::SetEvent(waiter_);
    }

    boost::mutex mutex_;
    HANDLE waiter_ = nullptr;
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
        boost::lock_guard<boost::mutex> lock(mutex_);
        if (done_) return;
        value_ = std::move(value);
        FinishLocked();
    }
    R Get()
    {
        boost::unique_lock<boost::mutex> lock(mutex_);
        WaitLocked(lock);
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
        boost::lock_guard<boost::mutex> lock(mutex_);
        if (done_) return;
        FinishLocked();
    }
    void Wait()
    {
        boost::unique_lock<boost::mutex> lock(mutex_);
        WaitLocked(lock);
    }
};

} // namespace detail
} // namespace AOTL
