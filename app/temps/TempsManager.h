// The process-wide manager of temporary folders and of the files extracted for viewing.
//
// The folder monitor's thread reports changes into the manager (under the monitor's lock,
// then the manager's); the GUI thread never calls the monitor while it holds the manager's
// lock, and the handler is always called without that lock.
//
// Before the archive's folder is closed or replaced, every changed file not asked about yet, or
// whose question was put off, is offered. A changed file that is still not settled then (the
// question was put off, or the write-back could not run) is never deleted: the archive's folder
// is kept on disk and the handler tells the user where it lies.
#pragma once

#include "FileMonitor.h"
#include "ITempsManager.h"
#include "ITempsManagerHandler.h"
#include "TempFolderHelper.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class TempsManager : public ITempsManager, private boost::noncopyable, public CFileMonitor::IHandler {
public:
    // A change this soon after the registration is the extraction still writing the file.
    static const DWORD ExtractionSettleMs = 100;

    // The singleton, made on first use and destroyed at process exit.
    static ITempsManager* Instance();

    TempsManager();
    ~TempsManager() override;

    std::wstring GetRunTempFolder() override;
    std::wstring GetTempFolder() override;
    std::wstring GetUniqueTempPath() override;
    std::wstring GetTempFileName(const std::wstring& itemName) override;
    void SetHandler(ITempsManagerHandler* handler) override;
    void OpenTempFolder() override;
    void CloseTempFolder() override;
    void RegisterFile(const std::wstring& path, const std::wstring& pathInArchive,
                      const std::wstring& password) override;
    void UnregisterFile(const std::wstring& path) override;
    void CheckModifiedFiles() override;
    void CheckAllModifiedFiles() override;

    // Hears every change the folder monitor reports, of a registered file or not, once the
    // manager has taken it; on the monitor's thread, which must not be called back. The monitor
    // reports the changes of a folder in the order they were made, so a change made last and
    // heard tells that every change before it has been taken.
    using ChangeObserver = std::function<void(const std::wstring& path)>;
    void SetChangeObserver(ChangeObserver observer);

    void OnMonitorStarted() override {}
    void OnMonitorStopped() override {}
    void OnWatchStarted(const std::wstring&) override {}
    void OnWatchRemoved(const std::wstring&) override {}
    void OnWatchFailed(const std::wstring&) override {}
    void OnFileChanged(const std::wstring& folder, const std::wstring& path, DWORD action) override;
    void OnFileRenamed(const std::wstring& folder, const std::wstring& oldPath,
                       const std::wstring& newPath) override;

private:
    // What a file is on disk: its write time and size; unknown when it cannot be read.
    struct FileState {
        bool known = false;
        uint64_t written = 0;
        uint64_t size = 0;
        bool operator==(const FileState& other) const
        {
            return known && other.known && written == other.written && size == other.size;
        }
    };

    struct TempFile {
        std::wstring path;
        std::wstring pathInArchive;
        std::wstring password;
        DWORD registered;
        // The file as it was last acknowledged: as it was extracted, as it went back into the
        // archive, or as the user was asked about it when the answer left it on disk. The
        // folder's reports come late and in bursts: a report that finds the file still so
        // belongs to a change acknowledged already, and asks nothing.
        FileState acknowledged;
    };

    static FileState StateOf(const std::wstring& path);
    void MarkChanged(const std::wstring& path);
    // Under the lock: a change of a registered file that is not the extraction's nor one
    // acknowledged already becomes pending.
    void TakeChange(const std::wstring& path);
    // The file went back into the archive as it is now.
    void SettleWrittenBack(const std::wstring& path);
    // The user was asked about the file as it was then and it stays on disk (the question was
    // put off, or the write-back could not run): only a later change asks again.
    void AcknowledgeAsked(const std::wstring& path, const FileState& asked);
    // Offers every changed file that is not settled yet, unless a question is open already.
    void OfferBeforeDropping();
    // Stops watching and forgets every file; true when changed files were not settled.
    bool DropRegistrations();
    void ReleaseArchiveFolder(bool keep);
    // The base folder below the temporary folder of the settings; empty after a reported failure.
    std::wstring MakeBaseFolder();
    boost::shared_ptr<TempFolderHelper> MakeUniqueFolder(const std::wstring& base);
    void ReportFolderError(const std::wstring& folder);
    void Settle(const std::wstring& path);
    void SetPutOff(const std::wstring& path, bool putOff);

    boost::shared_ptr<TempFolderHelper> runFolder_;
    boost::shared_ptr<TempFolderHelper> archiveFolder_;
    CFileMonitor monitor_;
    std::vector<TempFile> registered_;
    std::vector<TempFile> pending_;
    // Files changed and not yet settled: not asked about yet, the question failed, or the
    // write-back could not run.
    std::vector<std::wstring> unsettled_;
    // Files whose question was closed without an answer: offered again before their folder goes.
    std::vector<std::wstring> putOff_;
    std::recursive_mutex lock_;
    ITempsManagerHandler* handler_ = nullptr;
    bool asking_ = false;
    ChangeObserver observer_;
};
