// The outcome of an operation whose Finish is on its way to the GUI thread. Whoever takes it
// first tells the logic: the queued job, or the logic's wrapper when it goes before the job
// ran. Taking it empties it, so the logic hears its end once.
#pragma once

#include <mutex>

class PendingFinish {
public:
    void Set(bool success)
    {
        std::lock_guard<std::mutex> hold(lock_);
        pending_ = true;
        success_ = success;
    }
    // True, with the outcome, when a Finish was waiting; it waits no more.
    bool Take(bool& success)
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!pending_) return false;
        pending_ = false;
        success = success_;
        return true;
    }

private:
    std::mutex lock_;
    bool pending_ = false;
    bool success_ = false;
};
