// A folder-monitor handler that records what it is told, and waits for it.
#pragma once

#include "temps/FileMonitor.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace tempstest {

struct MonitorEvent {
    std::wstring kind;   // "started", "stopped", "watch", "removed", "failed", "changed", "renamed"
    std::wstring folder;
    std::wstring path;
    std::wstring newPath;
    DWORD action = 0;
    DWORD threadId = 0;
};

class MonitorRecorder : public CFileMonitor::IHandler {
public:
    void OnMonitorStarted() override;
    void OnMonitorStopped() override { Add({L"stopped"}); }
    void OnWatchStarted(const std::wstring& folder) override { Add({L"watch", folder}); }
    void OnWatchRemoved(const std::wstring& folder) override { Add({L"removed", folder}); }
    void OnWatchFailed(const std::wstring& folder) override { Add({L"failed", folder}); }
    void OnFileChanged(const std::wstring& folder, const std::wstring& path, DWORD action) override
    {
        MonitorEvent event{L"changed", folder, path};
        event.action = action;
        Add(event);
    }
    void OnFileRenamed(const std::wstring& folder, const std::wstring& oldPath, const std::wstring& newPath) override
    {
        Add({L"renamed", folder, oldPath, newPath});
    }

    std::vector<MonitorEvent> Events();
    size_t Count(const std::wstring& kind);
    // Events of one kind whose path (or new path) is the given one.
    size_t CountFor(const std::wstring& kind, const std::wstring& path);
    // Waits until the condition over the events holds; false after the timeout.
    bool WaitUntil(const std::function<bool(const std::vector<MonitorEvent>&)>& condition,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(8000));
    bool WaitFor(const std::wstring& kind, size_t count = 1,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(8000));
    void Clear();
    std::wstring StartedThreadName();

private:
    void Add(MonitorEvent event);

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<MonitorEvent> events_;
    std::wstring threadName_;
};

} // namespace tempstest
