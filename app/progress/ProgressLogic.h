// The user-interface side of one running archive operation, on the GUI thread: it locks the
// main window while the operation runs, shows the progress dialog, turns every error code into
// its message or question, runs the two-step cancel (request, then confirmation) and at the
// end signals a long operation, unlocks the window, closes the dialog, tells the operation's
// completion and refreshes or drops the model's open archive.
#pragma once

#include "IOperationModel.h"
#include "IProgressDlgImpl.h"
#include "IProgressLogic.h"
#include "OperationOutcome.h"
#include "Progress.h"

#include "foundation/MainWindowProvider.h"
#include "foundation/MessageFormat.h"
#include "IClientCallback.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// Told once how the operation ended: false after a failure and after a stop of the user; a
// success tells whether the user left items out and whether a move kept sources on disk.
using OperationCompletion = boost::function<void(OperationOutcome)>;

class ProgressLogic : public IProgressLogic, public IClientCallback, public IAbandonedOperation, public IAnsweredReports {
public:
    // mainWindow: the window locked while the operation runs; null when there is none to lock.
    ProgressLogic(IMainWindowProvider* mainWindow, boost::shared_ptr<IOperationModel> model,
                  OperationCompletion completion);
    ~ProgressLogic() override;
    ProgressLogic(const ProgressLogic&) = delete;
    ProgressLogic& operator=(const ProgressLogic&) = delete;

    // The line of text the dialog shows under its caption.
    void SetText(const std::wstring& text) { dialogText_ = text; }
    const std::wstring& GetText() const { return dialogText_; }

    void RequestCancel() override { cancelRequested_ = true; }

    ECallbackResult Start() override;
    ECallbackResult Finish(bool success) override;
    ECallbackResult SetTotal(uint64_t total) override;
    ECallbackResult SetCompleted(uint64_t completed) override;
    ECallbackResult SetCurrentItem(const std::wstring& name) override;
    ECallbackResult ReportError(const std::wstring& subject, EArchiveError code) override;
    ECallbackResult AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                 boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                 FILETIME modified) override;
    ECallbackResult ItemDone(const std::wstring& name) override;
    ECallbackResult GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password) override;
    ECallbackResult RequestText(const std::wstring& subject, boost::shared_ptr<std::wstring>& text) override;

    void EndAbandoned() override;

    // Every report that only informs answers "continue" unless a stop is asked for or stands;
    // what they do beyond that (a path kept, an item's result) does not depend on when they
    // are taken.
    bool StopAsked() const override { return cancelRequested_; }
    void TakeAnswered(const std::function<void()>& reports) override;

    // Asks once whether to stop (until the user says yes); true when the stop is confirmed.
    bool ConfirmCancel();
    // The check every progress call begins with: true when the call must answer ResultAbort.
    bool CheckCancel();
    // A beep and a flashing main window after more than 15 s, when the user asked for it at
    // the start and still asks at the end.
    void SignalLongOperation();
    // Signal, unlock, close the dialog, tell the completion.
    void CloseProgress(bool success);

    bool IsCancelRequested() const { return cancelRequested_; }
    bool IsCancelConfirmed() const { return cancelConfirmed_; }
    uint64_t GetTotal() const { return totalAmount_; }
    uint64_t GetCompleted() const { return completedAmount_; }

protected:
    IProgressDlgImpl* Dialog() const { return dialog_.get(); }
    // Owner of the operation's message boxes: the dialog, or none (then the main window).
    HWND DialogWindow() const { return dialog_ ? dialog_->GetHandle() : nullptr; }
    IOperationModel& Model() { return *model_; }
    IMainWindowProvider* MainWindow() const { return mainWindow_; }

    // The user stopped the operation through an answer: the request stands and the
    // completion hears false.
    ECallbackResult StopOperation();
    void ConfirmStop()
    {
        cancelRequested_ = true;
        cancelConfirmed_ = true;
    }
    void ClearCancelRequest() { cancelRequested_ = false; }
    bool StopStands() const { return cancelConfirmed_ || stopAnswered_; }

    // The error question with OK and Cancel; Cancel ends it only once the stop is confirmed.
    // OK answers okAnswer and leaves the item it names out; anything else stops the operation.
    ECallbackResult AskErrorQuestion(unsigned captionId, const MessageFormat& text, ECallbackResult okAnswer);

    // The lock of the main window, taken once and given back once.
    void LockMainWindow();
    void UnlockMainWindow();

    // A source the operation stored stays on disk although it was to go (a move): the
    // completion hears it.
    void NoteSourceKept() { sourcesKept_ = true; }

    bool HasStarted() const { return started_; }
    bool HasFinished() const { return finished_; }
    void MarkFinished() { finished_ = true; }
    void CallCompletion(bool success);

private:
    void ShowPosition();

    boost::shared_ptr<IOperationModel> model_;
    std::unique_ptr<IProgressDlgImpl> dialog_;
    std::atomic<bool> cancelRequested_{false};   // read by the engine's thread
    bool takingAnswered_ = false;                 // reports answered already: no stop asked about
    bool cancelConfirmed_ = false;
    bool stopAnswered_ = false;
    bool itemsLeftOut_ = false;
    bool sourcesKept_ = false;
    uint64_t totalAmount_ = 0;
    uint64_t completedAmount_ = 0;
    IMainWindowProvider* mainWindow_;
    std::wstring dialogText_;
    OperationCompletion completion_;
    DWORD startTick_ = 0;
    bool timed_ = false;   // the alert was asked for when the operation started
    bool locked_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool completionCalled_ = false;
};
