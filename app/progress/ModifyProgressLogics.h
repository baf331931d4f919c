// The logics of operations that change an archive (add, create, update from edited files,
// split or merge, delete) and of opening one.
#pragma once

#include "ProgressLogic.h"

#include <vector>

// Operations that write items into an archive: a write the engine refused before writing
// anything (settings the format does not take, encryption without a password) is told as an
// error naming the archive, not as a question about one item.
class WritingProgressLogic : public ProgressLogic {
public:
    using ProgressLogic::ProgressLogic;
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override;
};

// Writing edited files back: every overwrite question is answered with overwrite.
class UpdateProgressLogic : public WritingProgressLogic {
public:
    using WritingProgressLogic::WritingProgressLogic;
    ECallbackResult AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                 boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                 FILETIME modified) override;
};

// Adding files: the add mode of the archiver settings decides which existing items are
// replaced, and in the moving modes the sources stored are deleted after a success; a source
// that could not be deleted is told to the completion.
class AddProgressLogic : public WritingProgressLogic {
public:
    using WritingProgressLogic::WritingProgressLogic;

    // Only the first start opens the dialog: a command may start the logic before the engine.
    ECallbackResult Start() override;
    ECallbackResult Finish(bool success) override;
    ECallbackResult AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                 boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                 FILETIME modified) override;
    ECallbackResult ItemDone(const std::wstring& name) override;

    const std::vector<std::wstring>& GetFilesToDelete() const { return filesToDelete_; }

protected:
    // The end of an add that leaves the model as it is: nothing is refreshed or dropped.
    void FinishLeavingModel(bool success);

private:
    void DeleteMovedSources();

    std::vector<std::wstring> filesToDelete_;
    bool addStarted_ = false;
};

// A new archive: a stopped or failed creation drops the model's half-made archive, and only
// that one: a creation that ends before the model took the new archive (stopped, or with
// nothing left to write) leaves the user's archive open.
class CreateProgressLogic : public AddProgressLogic {
public:
    template <class... Args>
    explicit CreateProgressLogic(Args&&... args)
        : AddProgressLogic(std::forward<Args>(args)...), archiveBefore_(Model().GetArchiveIdentity())
    {
    }
    ECallbackResult Finish(bool success) override;

private:
    boost::weak_ptr<const void> archiveBefore_;
};

// Splitting and merging leave the model alone.
class SplitMergeProgressLogic : public ProgressLogic {
public:
    using ProgressLogic::ProgressLogic;
    ECallbackResult Finish(bool success) override;
};

// Deleting: a format that cannot delete is reported once and ends the operation as a failure;
// the archive on disk is as it was, so the open archive is then refreshed rather than dropped.
class DeleteProgressLogic : public ProgressLogic {
public:
    using ProgressLogic::ProgressLogic;
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override;
    ECallbackResult Finish(bool success) override;

private:
    bool unsupportedMethodSeen_ = false;
};

// Opening an archive: no dialog and no cancel; it asks only for a password. One logic may
// serve several opens in a row (the archives of a batch): each open ends with one call of the
// completion. Only an open whose archive the model took (it holds another archive than when
// the logic was made) refreshes the model or drops it; the opens of archives the model does
// not hold leave it alone. A successful open leaves telling the observers to the model, which
// did so when it took the archive.
class OpenProgressLogic : public IClientCallback, public IAbandonedOperation {
public:
    // mainWindow: the window locked while the archive opens; null when there is none to lock.
    OpenProgressLogic(IMainWindowProvider* mainWindow, boost::shared_ptr<IOperationModel> model,
                      OperationCompletion completion);

    ECallbackResult Start() override;
    ECallbackResult Finish(bool success) override;
    ECallbackResult SetTotal(uint64_t) override { return ResultContinue; }
    ECallbackResult SetCompleted(uint64_t) override { return ResultContinue; }
    ECallbackResult SetCurrentItem(const std::wstring&) override { return ResultContinue; }
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override;
    ECallbackResult AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>&, uint64_t,
                                 FILETIME) override
    {
        return ResultContinue;
    }
    ECallbackResult ItemDone(const std::wstring&) override { return ResultContinue; }
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) override;
    ECallbackResult RequestText(const std::wstring&, boost::shared_ptr<std::wstring>&) override
    {
        return ResultContinue;
    }

    void EndAbandoned() override;

private:
    void Unlock();

    IMainWindowProvider* mainWindow_;
    boost::shared_ptr<IOperationModel> model_;
    OperationCompletion completion_;
    boost::weak_ptr<const void> archiveBefore_;
    bool passwordAsked_ = false;
    bool locked_ = false;
    bool started_ = false;
    bool finished_ = false;
};
