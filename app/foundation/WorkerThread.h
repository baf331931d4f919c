// A worker thread that runs the jobs of its queue one at a time. Stopping discards the jobs
// not yet started; a synchronous caller whose job is discarded is released by the job's
// destruction (see ActiveObject.h).
#pragma once

#include "JobQueue.h"
#include "ThreadAdapter.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

namespace AOTL {
namespace detail {

class WorkerThread : public JobQueue {
public:
    // Returns once the new thread runs and its id is known.
    WorkerThread();
    // Stops the thread and joins it, unless called from one of the worker's own jobs: then
    // the thread ends by itself right after that job.
    ~WorkerThread() override;

    void Post(const ActiveJob<>& job) { Enqueue(job); }
    DWORD ThreadId() const { return workerThreadId_; }

private:
    void Run();
    void Stop();

    bool stop_ = true;   // closed start gate, later the stop request
    bool started_ = false;
    DWORD workerThreadId_ = 0;
    boost::shared_ptr<Tools::ThreadAdapter::Thread> thread_;
};

} // namespace detail
} // namespace AOTL
