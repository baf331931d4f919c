// What the folder monitor has reported to a temporary files manager, and a way to know that
// every change made so far has been taken: the monitor reports the changes of a folder in the
// order they were made, so once a marker file written last is heard, everything before it was.
#pragma once

#include "temps/TempsManager.h"
#include "TestSupport.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tempstest {

class ChangeReports {
public:
    // The reports of this manager from now on; the reports must outlive the manager.
    void Attach(TempsManager& manager)
    {
        manager.SetChangeObserver([this](const std::wstring& path) {
            std::lock_guard<std::mutex> lock(lock_);
            paths_.push_back(path);
            heard_.notify_all();
        });
    }

    // Writes a marker file into the folder and waits until the monitor has reported it: by then
    // every change made in that folder before the call has been taken. False after the timeout.
    bool Flush(const std::wstring& folder, std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        const std::wstring marker = folder + L"\\~marker" + std::to_wstring(++markers_) + L".tmp";
        if (!testsupport::WriteFileBytes(marker, "marker")) return false;
        std::unique_lock<std::mutex> lock(lock_);
        return heard_.wait_for(lock, timeout,
                               [&] { return std::find(paths_.begin(), paths_.end(), marker) != paths_.end(); });
    }

    // The folder of a file.
    static std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/")); }

private:
    std::mutex lock_;
    std::condition_variable heard_;
    std::vector<std::wstring> paths_;
    int markers_ = 0;
};

} // namespace tempstest
