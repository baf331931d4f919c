// Where an active object's served object lives: on the GUI thread, or on a worker thread of
// its own.
#pragma once

#include "ActiveJob.h"
#include "ProcessWindow.h"
#include "WorkerThread.h"

#include <memory>

#include <windows.h>

namespace AOTL {

// Sends jobs to the process window, so they run from the GUI thread's message loop.
template <class T, class E>
class GUIThread {
public:
    // The first GUIThread created calls Instance, so it must be created on the GUI thread, whose
    // id is then recorded.
    GUIThread() : window_(ProcessWindow::Instance()) {}

    void Post(const detail::ActiveJob<>& job) { window_.Post(job); }
    size_t QueuedJobs() const { return window_.QueuedJobs(); }
    bool IsOwnerThread() const
    {
        DWORD owner = window_.GuiThreadId();
        // The zero check keeps any thread from matching an id that was never recorded.
        return owner != 0 && owner == ::GetCurrentThreadId();
    }

private:
    ProcessWindow& window_;
};

template <class T, class E>
class OwnThread {
public:
    // Each OwnThread has a worker of its own; the worker's constructor returns only once the
    // thread runs and its id is known.
    OwnThread() : worker_(new detail::WorkerThread) { worker_->Attach(); }
    ~OwnThread()
    {
        // Detach comes before the worker is destroyed; the destructor then stops it and joins it,
        // except when called from one of the worker's own jobs.
        worker_->Detach();
        worker_.reset();
    }
    OwnThread(const OwnThread&) = delete;
    OwnThread& operator=(const OwnThread&) = delete;

    void Post(const detail::ActiveJob<>& job) { worker_->Post(job); }
    size_t QueuedJobs() const { return worker_->QueuedJobs(); }
    bool IsOwnerThread() const
    {
        DWORD owner = worker_->ThreadId();
        return owner != 0 && owner == ::GetCurrentThreadId();
    }

private:
    std::unique_ptr<detail::WorkerThread> worker_;
};

} // namespace AOTL
