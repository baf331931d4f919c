/*
 * Records each monitor callback as an event stamped with the calling thread's id, in a vector
 * guarded by one mutex. Every addition wakes waiters on a condition variable, so a test can read
 * the events, count them, or block until a condition over them holds.
 */
#include "MonitorRecorder.h"

#include "TestSupport.h"

namespace tempstest {

void MonitorRecorder::OnMonitorStarted()
{
    // The thread name is read before the lock is taken.
    std::wstring name = testsupport::CurrentThreadName();
    {
        std::lock_guard<std::mutex> lock(lock_);
        threadName_ = name;
    }
    Add({L"started"});
}

void MonitorRecorder::Add(MonitorEvent event)
{
    event.threadId = ::GetCurrentThreadId();
    std::lock_guard<std::mutex> lock(lock_);
    events_.push_back(event);
    // Waiters in WaitUntil wake here and test their condition again.
    changed_.notify_all();
}

std::vector<MonitorEvent> MonitorRecorder::Events()
{
    std::lock_guard<std::mutex> lock(lock_);
    // Returns a copy, so the caller reads it without holding the lock.
    return events_;
}

size_t MonitorRecorder::Count(const std::wstring& kind)
{
    std::lock_guard<std::mutex> lock(lock_);
    size_t count = 0;
    for (const auto& event : events_)
        if (event.kind == kind) ++count;
    return count;
}

size_t MonitorRecorder::CountFor(const std::wstring& kind, const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(lock_);
    size_t count = 0;
    for (const auto& event : events_)
        if (event.kind == kind && (event.path == path || event.newPath == path)) ++count;
    return count;
}

bool MonitorRecorder::WaitUntil(const std::function<bool(const std::vector<MonitorEvent>&)>& condition,
                                std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(lock_);
    // The condition runs under the lock and is checked before any wait. It must not call other
    // members of this recorder, which take the same mutex.
    return changed_.wait_for(lock, timeout, [&] { return condition(events_); });
}

bool MonitorRecorder::WaitFor(const std::wstring& kind, size_t count, std::chrono::milliseconds timeout)
{
    return WaitUntil(
        [&](const std::vector<MonitorEvent>& events) {
            size_t seen = 0;
            for (const auto& event : events)
                if (event.kind == kind) ++seen;
            return seen >= count;
        },
        timeout);
}

void MonitorRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(lock_);
    // The started thread's name is kept.
    events_.clear();
}

std::wstring MonitorRecorder::StartedThreadName()
{
    std::lock_guard<std::mutex> lock(lock_);
    return threadName_;
}

} // namespace tempstest
