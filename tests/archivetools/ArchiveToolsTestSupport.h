// The surroundings of the commands on the whole archive in the tests: the real model, the real
// opening and closing of archives, the real progress logics over a hidden main window, boxes
// answered from a script, and the dialogs of the commands answered by the test.
#pragma once

#include "ArchiveModel.h"
#include "ArchiveSession.h"
#include "ArchiveToolCommands.h"
#include "ITempsManager.h"
#include "ProgressTestSupport.h"
#include "TestSupport.h"

#include <boost/make_shared.hpp>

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
