/*
 * Wraps a boost thread that starts running at construction; Stop calls the stop function first,
 * then sets the flag under the mutex.
 */
#include "ThreadAdapter.h"

namespace Tools {
namespace ThreadAdapter {

// thread_ is declared last, so the label, stop function, mutex and flag all exist before the run
// function starts.
Thread::Thread(const std::string& label, const boost::function<void()>& run, const boost::function<void()>& stop)
    : label_(label), stop_(stop), thread_(run)
{
}

Thread::~Thread()
{
    if (thread_.joinable()) thread_.detach();
}

void Thread::Stop()
{
    if (stop_) stop_();
    boost::lock_guard<boost::mutex> lock(mutex_);
    stopped_ = true;
}

bool Thread::IsStopped()
{
    boost::lock_guard<boost::mutex> lock(mutex_);
    return stopped_;
}

void Thread::Join()
{
    if (thread_.joinable()) thread_.join();
}

} // namespace ThreadAdapter
} // namespace Tools
