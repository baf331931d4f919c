// The slot on which a synchronous caller waits for its job: a value, or the text of the
// exception the job raised. Shared by the caller and the job, so either may go first.
#pragma once

#include "DisposedException.h"

#include <boost/optional.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include <exception>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace AOTL {
namespace detail {

class SyncResultBase {
public:
    // Records the failure; the first outcome of a slot wins.
    void SetException(const std::exception& error)
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        if (done_) return;
        text_ = error.what();
        disposed_ = dynamic_cast<const boost::disposed_exception*>(&error) != nullptr;
        failed_ = true;
        done_ = true;
        condition_.notify_all();
    }

    bool IsDone()
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        return done_;
    }

protected:
    // Waits for the outcome; rethrows a failure as a std::exception with the job's text
    // (or as boost::disposed_exception when the job never ran).
    void WaitLocked(boost::unique_lock<boost::mutex>& lock)
    {
        while (!done_) condition_.wait(lock);
        if (!failed_) return;
        if (disposed_) throw boost::disposed_exception();
        throw std::runtime_error(text_);
    }
    void FinishLocked()
    {
        done_ = true;
        condition_.notify_all();
    }

    boost::mutex mutex_;
    boost::condition_variable condition_;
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
