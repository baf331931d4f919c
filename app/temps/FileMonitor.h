// Watches folders for changes of their contents and reports each change to one handler.
//
// All folders are served by one thread of the monitor ("SpyFolder Thread") that waits on one
// I/O completion port; each folder keeps one asynchronous directory read outstanding. Other
// threads hand requests to that thread as completions posted to the port.
//
// A watch fails when its read fails or its folder is gone (looked at after every read and
// once a second while idle); it stays known until it is unwatched.
//
// The handler's change reports (OnWatchStarted, OnWatchFailed from the thread, OnFileChanged,
// OnFileRenamed) arrive on the monitor thread while the monitor's lock is held: a handler
// must not call back into the monitor from them, and takes its own locks after the monitor's.
#pragma once

#include "DirSpyInfo.h"
#include "Handles.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Tools {
namespace ThreadAdapter {
class Thread;
}
} // namespace Tools

class CFileMonitor {
public:
    class IHandler {
    public:
        virtual void OnMonitorStarted() = 0;
        virtual void OnMonitorStopped() = 0;
        virtual void OnWatchStarted(const std::wstring& folder) = 0;
        virtual void OnWatchRemoved(const std::wstring& folder) = 0;
        virtual void OnWatchFailed(const std::wstring& folder) = 0;
        // action: 1 added, 2 removed, 3 modified.
        virtual void OnFileChanged(const std::wstring& folder, const std::wstring& path, DWORD action) = 0;
        virtual void OnFileRenamed(const std::wstring& folder, const std::wstring& oldPath,
                                   const std::wstring& newPath) = 0;

    protected:
        ~IHandler() = default;
    };

    // Results of Watch.
    enum { WatchStarted = 0, WatchNoMemory = 1, WatchRefused = 2, WatchNoPort = -1 };
    // Results of Unwatch.
    enum { UnwatchDone = 0, UnwatchNotWatched = 2 };

    CFileMonitor();
    ~CFileMonitor();
    CFileMonitor(const CFileMonitor&) = delete;
    CFileMonitor& operator=(const CFileMonitor&) = delete;

    // 0 when stored; -1 when a handler is set already (the first one stays).
    int SetHandler(IHandler* handler);
    int Watch(const std::wstring& folder, bool subtree);
    // Waits until the folder's first read is out, so that every later change is reported:
    // true then; false when the watch failed or is gone, or after the timeout. A watch only
    // posts its start to the monitor thread, so a change made right after Watch may come
    // before that read. Not on the monitor thread.
    bool WaitUntilReading(const std::wstring& folder, std::chrono::milliseconds timeout);
    bool IsWatching(const std::wstring& folder);
    // Returns once the folder's outstanding read has come back and its handle is closed.
    int Unwatch(const std::wstring& folder);
    // Stops every watch and ends the thread, waiting for both. Always 0.
    int StopAll();

    // The form in which folders are kept and reported: '/' becomes '\', trailing '\' go.
    static std::wstring NormalizePath(const std::wstring& folder);
    // The label of the monitor's thread.
    static const char* ThreadName();

private:
    struct NoCaseLess {
        bool operator()(const std::wstring& a, const std::wstring& b) const;
    };
    using WatchMap = std::map<std::wstring, boost::shared_ptr<CDirSpyInfo>, NoCaseLess>;

    int StartWatch(const std::wstring& normal, const std::wstring& openPath, bool subtree);
    void StartThread();
    void JoinEndedThread();
    void Run();
    void HandleCompletion(CDirSpyInfo& info, const OVERLAPPED* overlapped, bool succeeded, DWORD bytes);
    // Watches whose folder is gone fail; called on the thread, under the lock.
    void FailVanishedFolders();
    void ProcessNotifications(CDirSpyInfo& info, DWORD bytes);
    bool ShouldReport(const std::wstring& folder) const;
    CDirSpyInfo* FindLive(ULONG_PTR key) const;
    bool OnMonitorThread() const;

    WatchMap watches_;
    handles::KernelHandle port_;
    IHandler* handler_ = nullptr;
    bool running_ = false;
    boost::shared_ptr<Tools::ThreadAdapter::Thread> thread_;
    DWORD threadId_ = 0;
    std::condition_variable stopped_;
    // Signalled when a start request has been served and when a watch has gone.
    std::condition_variable started_;
    std::condition_variable ended_;
    mutable std::mutex lock_;
    std::wstring oldName_;
    std::wstring scratch_;
};
