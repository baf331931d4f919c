// Stand-ins for what surrounds the add commands in the program: the temporary files, the recent
// archives, the dialogs answered from the test, and the application as the commands' host over
// the real archive session.
#pragma once

#include "application/AddCommands.h"
#include "application/ArchiveSession.h"
#include "application/OperationLauncher.h"
#include "model/ArchiveModel.h"
#include "ProgressTestSupport.h"
#include "settings/RecentArchives.h"
#include "temps/ITempsManager.h"

#include <boost/make_shared.hpp>

#include <atomic>
#include <string>
#include <vector>

namespace addtest {

using progresstest::FakeMainWindow;

// Returns the given name as the temp file name and empty folders and paths, and records the
// opening and closing of the folder in events, in the order they happen.
class RecordingTemps : public ITempsManager {
public:
    std::wstring GetRunTempFolder() override { return std::wstring(); }
    std::wstring GetTempFolder() override { return std::wstring(); }
    std::wstring GetUniqueTempPath() override { return std::wstring(); }
    std::wstring GetTempFileName(const std::wstring& name) override { return name; }
    void SetHandler(ITempsManagerHandler*) override {}
    void OpenTempFolder() override { events.push_back(L"open folder"); }
    void CloseTempFolder() override { events.push_back(L"close folder"); }
    void RegisterFile(const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void UnregisterFile(const std::wstring&) override {}
    void CheckModifiedFiles() override {}
    void CheckAllModifiedFiles() override {}
    std::vector<std::wstring> events;
};

// Records each added path; Remove does nothing, and GetPath always gives an empty path.
class RecordingRecents : public IRecentArchives {
public:
    void Add(const std::wstring& path) override { added.push_back(path); }
    void Remove(unsigned) override {}
    std::wstring GetPath(unsigned) override { return std::wstring(); }
    std::vector<std::wstring> added;
};

// The dialogs, answered from the test.
class ScriptedAddDialogs : public IAddDialogs {
public:
    bool AskNewArchive(HWND, const std::wstring& initialPath, NewArchiveChoice& choice) override
    {
        // Each call records its initial path, even when the test makes it decline; a decline
        // leaves choice as the caller passed it.
        initialPaths.push_back(initialPath);
        if (!chooseName) return false;
        choice = name;
        return true;
    }
    bool AskFilesToAdd(HWND, const CompressorInfo& format, bool newArchive, AddItemList& chosen,
                       CompressorProperties& settings) override
    {
        // Example: a format named zip for a new archive records "zip new".
        asked.push_back(format.name + (newArchive ? L" new" : L" existing"));
        // The thread id lets a test check which thread showed the dialog.
        askedOnThread = ::GetCurrentThreadId();
        // Declining leaves chosen and settings untouched.
        if (!chooseFiles) return false;
        chosen = files;
        settings = properties;
        return true;
    }

    bool chooseName = true;
    NewArchiveChoice name;
    bool chooseFiles = true;
    AddItemList files;
    CompressorProperties properties;
    std::vector<std::wstring> initialPaths;
    std::vector<std::wstring> asked;
    DWORD askedOnThread = 0;
};

// Sends opening and permission checks through a real ArchiveSession over the test's model, temps
// and window, and answers the remaining host calls itself, counting or recording them.
class TestHost : public IArchiveSessionHost, public IAddCommandsHost {
public:
    TestHost(FakeMainWindow& window, ArchiveModel& model, RecordingTemps& temps)
        : window_(window), model_(model), session_(model, temps, *this, window)
    {
    }
    HWND GetOwnerWindow() override { return window_.GetMainWindow(); }
    boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                               const OperationCompletion& completion) override
    {
        // Opening is left out of the count, so callbacks counts only the other operations.
        if (operation != OpOpen) ++callbacks;
        return ::CreateOperationCallback(&window_, &model_, operation, completion, {});
    }
    void ClearOwnClipboard() override {}
    boost::shared_ptr<IRecentArchives> GetRecentArchives() override { return recents; }
    // Always declines to name an archive to open.
    bool AskArchiveToOpen(std::wstring&) override { return false; }
    bool OpenArchive(const OpenArchiveParam& param) override
    {
        // Example: an asynchronous open of a.zip records "a.zip async".
        opened.push_back(param.GetArchivePath() + (param.GetAsync() ? L" async" : L" sync"));
        return session_.OpenArchive(param);
    }
    bool CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>& archive, int operation) override
    {
        return session_.CheckArchiveOperationAllowed(archive, operation);
    }
    bool ShowAddDroppedDialog(const std::vector<std::wstring>& paths) override
    {
        droppedPaths = paths;
        droppedOnThread = ::GetCurrentThreadId();
        // The test sets the answer beforehand; the paths and the thread are recorded whatever the
        // answer is.
        return droppedDialogAdds;
    }
    void ExitProgram() override { ++exits; }

    boost::shared_ptr<RecordingRecents> recents = boost::make_shared<RecordingRecents>();
    std::vector<std::wstring> opened;
    std::vector<std::wstring> droppedPaths;
    bool droppedDialogAdds = false;   // the dialog's answer: the add was started
    DWORD droppedOnThread = 0;
    // Atomic, so the test can read the count while another thread increments it.
    std::atomic<int> exits{0};
    int callbacks = 0;

private:
    FakeMainWindow& window_;
    ArchiveModel& model_;
    ArchiveSession session_;
};

} // namespace addtest
