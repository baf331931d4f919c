// The surroundings of the commands on the whole archive in the tests: the real model, the real
// opening and closing of archives, the real progress logics over a hidden main window, boxes
// answered from a script, and the dialogs of the commands answered by the test.
#pragma once

#include "application/ArchiveSession.h"
#include "application/ArchiveToolCommands.h"
#include "model/ArchiveModel.h"
#include "model/ForwardingCallback.h"
#include "ProgressTestSupport.h"
#include "temps/ITempsManager.h"
#include "TestSupport.h"

#include <boost/make_shared.hpp>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace toolstest {

// Temporary folders inside the test's folder.
class FolderTemps : public ITempsManager {
public:
    explicit FolderTemps(const std::wstring& base) : base_(base) {}
    std::wstring GetRunTempFolder() override { return base_; }
    std::wstring GetTempFolder() override { return base_; }
    std::wstring GetUniqueTempPath() override
    {
        lastUnique = base_ + L"\\unique" + std::to_wstring(++count_);
        return lastUnique;
    }
    std::wstring GetTempFileName(const std::wstring& name) override { return base_ + L"\\" + name; }
    void SetHandler(ITempsManagerHandler*) override {}
    void OpenTempFolder() override {}
    void CloseTempFolder() override {}
    void RegisterFile(const std::wstring&, const std::wstring&, const std::wstring&) override {}
    void UnregisterFile(const std::wstring&) override {}
    void CheckModifiedFiles() override {}
    void CheckAllModifiedFiles() override {}

    std::wstring lastUnique;

private:
    std::wstring base_;
    int count_ = 0;
};

// Passes every call on to an operation's callback; the engine's thread stops before it passes
// on the Nth report of one kind and waits at the gate, so that the test can act (press the
// progress dialog's Cancel) while the operation surely runs. The held report then meets it.
class HeldCallback : public ForwardingCallback {
public:
    enum Report { AtCompleted, AtItemDone };
    HeldCallback(boost::shared_ptr<IClientCallback> inner, Report report, unsigned number, progresstest::Gate& gate)
        : ForwardingCallback(std::move(inner)), report_(report), number_(number), gate_(gate)
    {
    }
    bool Reached() const { return reached_; }

    ECallbackResult SetCompleted(uint64_t completed) override
    {
        Hold(AtCompleted);
        return ForwardingCallback::SetCompleted(completed);
    }
    ECallbackResult ItemDone(const std::wstring& name) override
    {
        Hold(AtItemDone);
        return ForwardingCallback::ItemDone(name);
    }

private:
    void Hold(Report report)
    {
        if (report != report_ || ++seen_ != number_) return;
        reached_ = true;
        gate_.Pass();
    }

    Report report_;
    unsigned number_;
    progresstest::Gate& gate_;
    unsigned seen_ = 0;
    std::atomic<bool> reached_{false};
};

// Opening goes through the real session; the dialogs answer what the test set.
class ToolsHost : public IArchiveToolsHost, public IArchiveSessionHost {
public:
    ToolsHost(progresstest::FakeMainWindow& window, ArchiveModel& model) : window_(window), model_(model) {}

    HWND GetOwnerWindow() override { return window_.GetMainWindow(); }
    boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                               const OperationCompletion& completion) override;
    bool OpenArchive(const OpenArchiveParam& param) override;
    bool CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>&, int) override { return true; }
    bool AskSplitMerge(const SplitMergeSource& source, SplitMergeChoice& choice) override;
    bool AskEncryptionPassword(bool zip, std::wstring& password) override;

    void ClearOwnClipboard() override {}
    boost::shared_ptr<IRecentArchives> GetRecentArchives() override { return boost::shared_ptr<IRecentArchives>(); }
    bool AskArchiveToOpen(std::wstring&) override { return false; }

    void SetSession(ArchiveSession* session) { session_ = session; }

    // The split and merge dialog: what it was shown, and the answer (none: cancelled).
    std::vector<SplitMergeSource> splitMergeAsked;
    bool splitMergeConfirms = false;
    SplitMergeChoice splitMergeAnswer;
    // The password dialog: the zip flag of each time it was shown, and the answer.
    std::vector<bool> passwordAsked;
    std::wstring passwordAnswer;   // empty: cancelled
    // Paths the commands opened.
    std::vector<std::wstring> opened;
    // Wraps the callbacks the commands are given, when set.
    std::function<boost::shared_ptr<IClientCallback>(ArchiveOperation, boost::shared_ptr<IClientCallback>)> wrap;

private:
    progresstest::FakeMainWindow& window_;
    ArchiveModel& model_;
    ArchiveSession* session_ = nullptr;
};

// Makes archives with the independent producer and checks them with it.
std::wstring Make7zz(const testsupport::TempDir& dir, const std::wstring& archive, const std::string& switches,
                     const std::vector<std::string>& files);
// Exit code of "7zz t" of the archive with the password (none when empty).
int Test7zz(const std::wstring& archive, const std::string& password);
// The item's content as the independent producer extracts it.
std::string Extract7zz(const std::wstring& archive, const std::string& item, const std::string& password = "");
// Bytes that do not compress.
std::string Incompressible(size_t size, unsigned seed);

} // namespace toolstest
