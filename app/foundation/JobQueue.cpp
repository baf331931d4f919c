#include "JobQueue.h"

namespace AOTL {
namespace detail {

JobQueue::~JobQueue()
{
    for (const ActiveJob<>& job : jobs_) job.Discard();
}

void JobQueue::Enqueue(const ActiveJob<>& job)
{
    boost::lock_guard<boost::mutex> lock(mutex_);
    jobs_.push_back(job);
    condition_.notify_one();
}

void JobQueue::Attach()
{
    boost::lock_guard<boost::mutex> lock(mutex_);
    ++attachCount_;
}

void JobQueue::Detach()
{
    boost::lock_guard<boost::mutex> lock(mutex_);
    if (attachCount_) --attachCount_;
}

size_t JobQueue::QueuedJobs() const
{
    boost::lock_guard<boost::mutex> lock(mutex_);
    return jobs_.size();
}

bool JobQueue::TakeFrontLocked(ActiveJob<>& out)
{
    if (jobs_.empty()) return false;
    // The queue's copy goes while the lock is held; out still holds the job, so nothing that
    // the job owns is released under the lock.
    out = jobs_.front();
    jobs_.pop_front();
    return true;
}

} // namespace detail
} // namespace AOTL
