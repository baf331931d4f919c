/*
 * Each executor is a process singleton that wraps one active object: Execute hands a job to the
 * GUI-thread object and waits for it, while Post queues a scan on the worker object and returns at
 * once.
 */
#include "CommandExecutors.h"

#include "progress/FileContainer.h"

#include <boost/make_shared.hpp>

GUIThreadCommandExecutor* GUIThreadCommandExecutor::Instance()
{
    return fw::ProcessSingleton<GUIThreadCommandExecutor>::Get();
}

void GUIThreadCommandExecutor::Execute(boost::function<void()> job)
{
    // The job is passed by reference, which holds only because this call returns after the job has
    // run.
    object_.Call(&ExecHelper::Exec, std::cref(job));
}

AsynchDirectoryScanner::AsynchDirectoryScanner(const std::vector<std::wstring>& paths,
                                               const ScanContinuation& continuation,
                                               const boost::shared_ptr<IClientCallback>& callback)
    : paths_(paths), continuation_(continuation), callback_(callback)
{
}

void AsynchDirectoryScanner::operator()() const
{
    // All chosen paths append to this one shared list, so the continuation receives them as a
    // single list.
    auto files = boost::make_shared<FilePairList>();
    try {
        for (const std::wstring& path : paths_) CreateFileContainer(path, *files, true, callback_);
    } catch (...) {
        // The continuation is skipped and the exception is rethrown, so the worker's active object
        // sees the failure.
        if (callback_) callback_->Finish(false);
        throw;
    }
    if (continuation_) continuation_(files);
}

AsynchOwnThreadCommandExecutor* AsynchOwnThreadCommandExecutor::Instance()
{
    return fw::ProcessSingleton<AsynchOwnThreadCommandExecutor>::Get();
}

void AsynchOwnThreadCommandExecutor::Post(const AsynchDirectoryScanner& scanner)
{
    object_.Post(&ExecHelper::Exec, scanner);
}

void StartDirectoryScan(const AsynchDirectoryScanner& scanner)
{
    AsynchOwnThreadCommandExecutor::Instance()->Post(scanner);
}
