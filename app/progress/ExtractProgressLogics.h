// The logics of operations that read an archive: extraction (overwrite and read-only
// questions, passwords, files extracted for viewing), the extraction of several archives under
// one dialog, and the test, which collects every item's outcome and shows them at the end.
#pragma once

#include "ProgressLogic.h"

#include <map>
#include <set>
#include <vector>

class ExtractProgressLogic : public ProgressLogic {
public:
    ExtractProgressLogic(IMainWindowProvider* mainWindow, boost::shared_ptr<IOperationModel> model, OperationCompletion completion);

    ECallbackResult Finish(bool success) override;
    ECallbackResult SetCurrentItem(const std::wstring& name) override;
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override;
    ECallbackResult AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                 boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                 FILETIME modified) override;
    ECallbackResult ItemDone(const std::wstring& name) override;
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) override;

protected:
    bool AnItemFailed() const { return itemFailed_; }

private:
    ECallbackResult AnswerReadOnly(const std::wstring& subject);
    void TakeNewlyRememberedPassword();
    // False when the user stopped the operation in the question.
    bool AskOverwriteQuestion(const std::wstring& target, uint64_t size, const FILETIME& modified);

    bool havePassword_;
    std::wstring currentPassword_;
    std::wstring rememberedPassword_;   // the archiver settings' password as this logic last saw it
    std::wstring askedItem_;
    std::wstring autoItem_;
    bool readOnlyAnswer_ = false;
    bool readOnlyForAll_ = false;
    std::wstring currentItem_;
    bool passwordRequested_ = false;
    std::wstring passwordSubject_;
    // An item was not extracted: damaged, undecodable, without its password, or not written.
    bool itemFailed_ = false;
    // Items the user chose to extract without a password: a wrong-password report for one of
    // them skips it instead of asking the engine to try again, which would ask again for ever.
    std::set<std::wstring> declinedItems_;
};

// One dialog over every archive of a batch; the engine starts and finishes once per archive.
class BatchProgressLogic : public ExtractProgressLogic {
public:
    BatchProgressLogic(const std::vector<std::wstring>& archiveNames, IMainWindowProvider* mainWindow,
                       boost::shared_ptr<IOperationModel> model, OperationCompletion completion);

    ECallbackResult Start() override;
    // Counts archives, also those that were never started; the last one ends the batch.
    ECallbackResult Finish(bool success) override;

private:
    std::vector<std::wstring> archiveNames_;
    uint32_t finishedCount_ = 0;
    bool allSucceeded_ = true;
};

class TestProgressLogic : public ExtractProgressLogic {
public:
    using Results = std::map<std::wstring, int>;

    TestProgressLogic(IMainWindowProvider* mainWindow, boost::shared_ptr<IOperationModel> model, OperationCompletion completion);

    ECallbackResult Finish(bool success) override;
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override;
    ECallbackResult ItemDone(const std::wstring& name) override;
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) override;

    const Results& GetResults() const { return results_; }
    bool AllOk() const { return allOk_; }
    uint32_t ErrorCount() const { return errorCount_; }

private:
    Results results_;
    bool allOk_ = true;
    uint32_t errorCount_ = 0;
};
