#include "WorkerThread.h"

namespace AOTL {
namespace detail {

WorkerThread::WorkerThread()
{
    thread_.reset(new Tools::ThreadAdapter::Thread("AOTL::WorkerThread", [this] { Run(); }, [this] { Stop(); }));
    boost::unique_lock<boost::mutex> lock(mutex_);
    // The new thread waits at the gate until the pointer to its thread object is stored.
    stop_ = false;
    condition_.notify_all();
    while (!started_) condition_.wait(lock);
}

WorkerThread::~WorkerThread()
{
    if (thread_) thread_->Stop();
    thread_.reset();
    // The queue goes with the jobs left in it.
}

void WorkerThread::Run()
{
    boost::shared_ptr<Tools::ThreadAdapter::Thread> self;
    {
        boost::unique_lock<boost::mutex> lock(mutex_);
        while (stop_) condition_.wait(lock);
        workerThreadId_ = ::GetCurrentThreadId();
        self = thread_;
        started_ = true;
        condition_.notify_all();
    }
    for (;;) {
        ActiveJob<> job;
        {
            boost::unique_lock<boost::mutex> lock(mutex_);
            while (jobs_.empty() && (!stop_ || attachCount_ != 0)) condition_.wait(lock);
            if (stop_ && attachCount_ == 0) break;
            TakeFrontLocked(job);
        }
        job.Run();
        job = ActiveJob<>();
        // When a job destroyed this worker, the loop holds the last reference to the thread
        // object: the worker is gone and must not be touched again.
        if (self.use_count() == 1) {
            self.reset();
            return;
        }
    }
    self.reset();
}

void WorkerThread::Stop()
{
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        if (stop_) return;
        stop_ = true;
        condition_.notify_all();
    }
    if (workerThreadId_ != 0 && workerThreadId_ == ::GetCurrentThreadId()) return;
    thread_->Join();
}

} // namespace detail
} // namespace AOTL
