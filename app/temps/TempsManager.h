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

    void OnMonitorStarted() override {}
    void OnMonitorStopped() override {}
    void OnWatchStarted(const std::wstring&) override {}
    void OnWatchRemoved(const std::wstring&) override {}
    void OnWatchFailed(const std::wstring&) override {}
    void OnFileChanged(const std::wstring& folder, const std::wstring& path, DWORD action) override;
    void OnFileRenamed(const std::wstring& folder, const std::wstring& oldPath,
                       const std::wstring& newPath) override;

private:
    struct TempFile {
        std::wstring path;
        std::wstring pathInArchive;
        std::wstring password;
        DWORD registered;
        // The file's write time when its content last went back into the archive; reports
        // that find the file still at this time are late reports of that same save.
        uint64_t writtenBack = 0;
    };

    void MarkChanged(const std::wstring& path);
    // The file went back into the archive as it is now.
    void SettleWrittenBack(const std::wstring& path);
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
};
