// Moving command work between threads.
//
// GUIThreadCommandExecutor runs a job on the GUI thread and makes the caller wait for it: at
// once when the caller is the GUI thread (its exceptions pass unchanged), else as a job of the
// GUI thread's queue, whose failure reaches the caller as a std::exception with the same text.
// The waiting caller dispatches no messages, so it must not be a thread the GUI thread waits for.
//
// AsynchOwnThreadCommandExecutor scans folders on a worker thread of its own, one scan after the
// other, and hands each file list to the scan's continuation on that worker.
#pragma once

#include "commands/CommandParams.h"
#include "foundation/ActiveObject.h"
#include "framework/Singleton.h"
#include "IClientCallback.h"

#include <boost/any.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <exception>
#include <string>
#include <vector>

class GUIThreadCommandExecutor {
public:
    // The served object: it lives on the GUI thread and runs the jobs there.
    class ExecHelper {
    public:
        void Exec(const boost::function<void()>& job) { job(); }
    };

    // Made on first use; the application makes it on the GUI thread while it starts.
    static GUIThreadCommandExecutor* Instance();

    // Runs the job on the GUI thread and returns when it has finished.
    void Execute(boost::function<void()> job);
    // Runs a parameterised command with a copy of its value on the GUI thread.
    template <class Value>
    void Execute(boost::function<void(const boost::any&)> command, const Value& value)
    {
        Execute(boost::function<void()>([command, value] { command(boost::any(value)); }));
    }

    GUIThreadCommandExecutor(const GUIThreadCommandExecutor&) = delete;
    GUIThreadCommandExecutor& operator=(const GUIThreadCommandExecutor&) = delete;

private:
    friend class fw::ProcessSingleton<GUIThreadCommandExecutor>;
    GUIThreadCommandExecutor() = default;
    ~GUIThreadCommandExecutor() = default;

    AOTL::detail::ActiveObject<ExecHelper, AOTL::GUIThread<ExecHelper, std::exception>> object_;
};

// Receives the finished file list of a scan, on the scanning worker.
using ScanContinuation = boost::function<void(boost::shared_ptr<FilePairList>)>;

// One folder scan: every chosen file and folder, walked into (path on disk, path inside the
// archive) pairs whose names begin with each chosen folder's own name.
class AsynchDirectoryScanner {
public:
    AsynchDirectoryScanner(const std::vector<std::wstring>& paths, const ScanContinuation& continuation,
                           const boost::shared_ptr<IClientCallback>& callback);

    // The scan itself. A stop asked through the callback ends the walk early; the continuation
    // then gets what was found. A scan that fails hands nothing on: the operation's callback is
    // ended as failed, so a progress display that was started does not stay open.
    void operator()() const;

private:
    std::vector<std::wstring> paths_;
    ScanContinuation continuation_;
    boost::shared_ptr<IClientCallback> callback_;
};

class AsynchOwnThreadCommandExecutor {
public:
    class ExecHelper {
    public:
        void Exec(const AsynchDirectoryScanner& scanner) { scanner(); }
    };

    // Made on first use, which starts its worker thread.
    static AsynchOwnThreadCommandExecutor* Instance();

    // Queues the scan and returns at once.
    void Post(const AsynchDirectoryScanner& scanner);

    AsynchOwnThreadCommandExecutor(const AsynchOwnThreadCommandExecutor&) = delete;
    AsynchOwnThreadCommandExecutor& operator=(const AsynchOwnThreadCommandExecutor&) = delete;

private:
    friend class fw::ProcessSingleton<AsynchOwnThreadCommandExecutor>;
    AsynchOwnThreadCommandExecutor() = default;
    ~AsynchOwnThreadCommandExecutor() = default;

    AOTL::detail::ActiveObject<ExecHelper, AOTL::OwnThread<ExecHelper, std::exception>> object_;
};

// Queues the scan on the scanning worker and returns before it starts.
void StartDirectoryScan(const AsynchDirectoryScanner& scanner);
