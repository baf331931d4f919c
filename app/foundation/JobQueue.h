// The queue of jobs that one owner thread drains, first in, first out. Destroying the queue
// discards the jobs still in it without running them: only their handlers hear of it.
#pragma once

#include "ActiveJob.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include <cstdint>
#include <deque>

namespace AOTL {
namespace detail {

class JobQueue {
public:
    JobQueue() = default;
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;
    virtual ~JobQueue();

    // Appends a copy of the job and wakes one waiter.
    void Enqueue(const ActiveJob<>& job);

    void Attach();
    void Detach();

    // How many jobs wait for the owner thread; lets a watcher see that a job has been queued.
    size_t QueuedJobs() const;

protected:
    // Moves the front job into out; false when the queue is empty. Call with the lock held.
    bool TakeFrontLocked(ActiveJob<>& out);

    mutable boost::mutex mutex_;
    boost::condition_variable condition_;
    std::deque<ActiveJob<>> jobs_;
    uint32_t attachCount_ = 0;
};

} // namespace detail
} // namespace AOTL
