// A thread that starts at construction with a run function and is stopped through a stop
// function. Destroying the object never joins: a thread that was not joined runs on
// detached.
#pragma once

#include <boost/function.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include <string>

namespace Tools {
namespace ThreadAdapter {

class Thread {
public:
    Thread(const std::string& label, const boost::function<void()>& run, const boost::function<void()>& stop);
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread();

    // Calls the stop function, then records that the thread was stopped.
    void Stop();
    bool IsStopped();
    // Waits without limit for the thread to end.
    void Join();

    const std::string& Label() const { return label_; }

private:
    std::string label_;
    boost::function<void()> stop_;
    boost::mutex mutex_;
    bool stopped_ = false;
    boost::thread thread_;
};

} // namespace ThreadAdapter
} // namespace Tools
