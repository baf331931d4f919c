// The outcomes of an operation's Finish calls that are on their way to the GUI thread, one per
// queued call, oldest first. Whoever takes an outcome tells the logic: its queued job, a Start
// that overtakes the queue on the GUI thread, or the logic's wrapper when it goes before the
// jobs ran. Each outcome is taken once, so the logic hears every end once and in order.
#pragma once

#include <deque>
#include <mutex>

class PendingFinish {
public:
    void Add(bool success)
    {
        std::lock_guard<std::mutex> hold(lock_);
        outcomes_.push_back(success);
    }
    // True, with the oldest outcome, when a Finish was waiting; that one waits no more.
    bool Take(bool& success)
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (outcomes_.empty()) return false;
        success = outcomes_.front();
        outcomes_.pop_front();
        return true;
    }

private:
    std::mutex lock_;
    std::deque<bool> outcomes_;
};
