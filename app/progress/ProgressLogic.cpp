/*
 * Drives one archive operation from the GUI thread. Start locks the main window, creates and shows
 * the dialog, and notes the start time when the long-operation alert is on. Each progress call
 * first runs CheckCancel, which turns a pending cancel request into a confirmation question and
 * answers ResultAbort once the stop is confirmed. Finish and EndAbandoned each end the operation
 * once. Both unlock the window, close the dialog and call the completion a single time. Finish
 * also refreshes the model's open archive after a success or closes it after a failure.
 */
#include "ProgressLogic.h"

#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxes.h"
#include "LongOperationAlert.h"
#include "operations/CustomBoxParts.h"
#include "PathUtils.h"
#include "ProgressDialogMaker.h"
#include "ProgressPaths.h"
#include "resource.h"
#include "settings/SettingManager.h"

#include <algorithm>

namespace {

// Operations lasting longer than this many milliseconds trigger the alert.
const DWORD kLongOperationMs = 15000;

bool LongOperationAlertOn()
{
    return GetSettingManager()->GetGeneral().longOperationsAudioAlert.Get();
}

unsigned AddMode()
{
    return static_cast<unsigned>(GetSettingManager()->GetArchiver().addMode.Get());
}

} // namespace

// A null model is replaced by MakeOperationModel(nullptr), so model_ is never null.
ProgressLogic::ProgressLogic(IMainWindowProvider* mainWindow, boost::shared_ptr<IOperationModel> model,
                             OperationCompletion completion)
    : model_(model ? model : MakeOperationModel(nullptr)), mainWindow_(mainWindow), completion_(completion)
{
}

ProgressLogic::~ProgressLogic() = default;

void ProgressLogic::LockMainWindow()
{
    // Without a main window no lock is taken, so UnlockMainWindow does nothing later.
    if (locked_ || !mainWindow_) return;
    mainWindow_->LockMainWindow(true);
    locked_ = true;
}

void ProgressLogic::UnlockMainWindow()
{
    if (!locked_) return;
    locked_ = false;
    mainWindow_->UnlockMainWindow();
}

void ProgressLogic::CallCompletion(bool success)
{
    // The guard keeps the completion to one call even when several end paths reach here.
    if (completionCalled_) return;
    completionCalled_ = true;
    if (completion_) completion_(OperationOutcome(success, itemsLeftOut_, sourcesKept_));
}

ECallbackResult ProgressLogic::StopOperation()
{
    // Setting both flags makes StopStands true, so the completion hears false.
    cancelRequested_ = true;
    stopAnswered_ = true;
    return ResultAbort;
}

bool ProgressLogic::ConfirmCancel()
{
    // Only a yes is remembered; after a no, the next cancel request asks again.
    if (!cancelConfirmed_) {
        int answer = ShowQuestion(MessageFormat(IDS_ASK_CANCEL_OPERATION), MessageFormat(IDS_PROGRAM_NAME), MB_YESNO,
                                  DialogOwner(), true);
        cancelConfirmed_ = answer == IDYES;
    }
    return cancelConfirmed_;
}

bool ProgressLogic::CheckCancel()
{
    // While answered reports are being taken, no question is asked. A refused confirmation clears
    // the request, so nothing is asked until the user cancels again.
    if (takingAnswered_ || !cancelRequested_) return false;
    if (ConfirmCancel()) return true;
    cancelRequested_ = false;
    return false;
}

ECallbackResult ProgressLogic::Start()
{
    LockMainWindow();
    started_ = true;
    // The dialog exists only from Start on; before that, every setter skips it.
    dialog_ = MakeProgressDialog(this);
    dialog_->Show();
    dialog_->SetOperationText(dialogText_);
    // Whether to time the operation is fixed here; SignalLongOperation reads the setting again at
    // the end.
    timed_ = LongOperationAlertOn();
    if (timed_) startTick_ = GetLongOperationAlert().Now();
    return ResultContinue;
}

// Only an operation whose start was timed: a lone Finish has no duration to judge.
void ProgressLogic::SignalLongOperation()
{
    if (!timed_ || !LongOperationAlertOn()) return;
    timed_ = false;
    ILongOperationAlert& alert = GetLongOperationAlert();
    // Take a start at 1000 and an end at 17000: 16000 > 15000, so the alert sounds. A difference
    // of exactly 15000 stays silent.
    if (alert.Now() - startTick_ <= kLongOperationMs) return;
    alert.Signal(mainWindow_ ? mainWindow_->GetMainWindow() : nullptr);
}

void ProgressLogic::CloseProgress(bool success)
{
    SignalLongOperation();
    UnlockMainWindow();
    if (dialog_) dialog_->Close();
    // A success is reported only when no stop stands.
    CallCompletion(success && !StopStands());
}

ECallbackResult ProgressLogic::Finish(bool success)
{
    finished_ = true;
    CloseProgress(success);
    // After a cancel request the model is left as it is, neither refreshed nor closed.
    if (cancelRequested_) return ResultContinue;
    if (success) {
        if (model_->HasArchive()) {
            model_->RefreshArchive();
            model_->NotifyObservers();
        }
    } else {
        model_->CloseArchive();
        model_->NotifyObservers();
    }
    return ResultContinue;
}

// Also an operation that never started: its requester stopped before the engine was asked
// (a refused check, an archive that could not be opened), and the completion still hears it.
void ProgressLogic::EndAbandoned()
{
    // Once Finish has run, an abandoned end does nothing.
    if (finished_) return;
    finished_ = true;
    UnlockMainWindow();
    if (dialog_) dialog_->Close();
    CallCompletion(false);
}

void ProgressLogic::TakeAnswered(const std::function<void()>& reports)
{
    struct Taking {
        // Taking sets the flag and restores its earlier value on scope exit, even if reports
        // throws, so nested calls keep the outer value.
        explicit Taking(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
        ~Taking() { flag_ = before_; }
        bool& flag_;
        bool before_;
    } taking(takingAnswered_);
    reports();
    // What the reports changed is on screen before whatever comes next: a question about the
    // item they named, or the end.
    if (dialog_) dialog_->DrawNow();
}

void ProgressLogic::ShowPosition()
{
    if (!dialog_) return;
    // For example, 750 of 3000 gives 25. A total of 0 shows 0 instead of dividing by zero.
    int percent = totalAmount_ == 0 ? 0 : static_cast<int>(completedAmount_ * 100 / totalAmount_);
    dialog_->SetPosition(percent);
}

ECallbackResult ProgressLogic::SetTotal(uint64_t total)
{
    if (CheckCancel()) return ResultAbort;
    // A new total starts the count again from zero.
    completedAmount_ = 0;
    totalAmount_ = total;
    ShowPosition();
    return ResultContinue;
}

ECallbackResult ProgressLogic::SetCompleted(uint64_t completed)
{
    if (CheckCancel()) return ResultAbort;
    // Clamping to the total keeps the percentage at 100 or below.
    completedAmount_ = std::min(completed, totalAmount_);
    ShowPosition();
    return ResultContinue;
}

ECallbackResult ProgressLogic::SetCurrentItem(const std::wstring& name)
{
    if (CheckCancel()) return ResultAbort;
    if (dialog_)
        dialog_->SetCurrentPath(progress_paths::IsComplete(name) ? progress_paths::Native(name) : name);
    return ResultContinue;
}

ECallbackResult ProgressLogic::AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>&, uint64_t,
                                            FILETIME)
{
    return CheckCancel() ? ResultAbort : ResultContinue;
}

ECallbackResult ProgressLogic::ItemDone(const std::wstring&)
{
    return CheckCancel() ? ResultAbort : ResultContinue;
}

ECallbackResult ProgressLogic::RequestText(const std::wstring&, boost::shared_ptr<std::wstring>&)
{
    return CheckCancel() ? ResultAbort : ResultContinue;
}

ECallbackResult ProgressLogic::GetPassword(const std::wstring&, boost::shared_ptr<std::wstring>& password)
{
    if (CheckCancel()) return ResultAbort;
    // Each call hands the engine a fresh copy of the password from the settings.
    password.reset(new std::wstring(GetSettingManager()->GetArchiver().password.Get()));
    return ResultContinue;
}

ECallbackResult ProgressLogic::AskErrorQuestion(unsigned captionId, const MessageFormat& text,
                                                ECallbackResult okAnswer)
{
    ControlList parts;
    parts.push_back(boost::shared_ptr<IControl>(new Icon(Icon::Hand)));
    parts.push_back(boost::shared_ptr<IControl>(new CText(text.str(), true)));
    parts.push_back(boost::shared_ptr<IControl>(new CEmptyLine(5)));
    parts.push_back(boost::shared_ptr<IControl>(new CCustomButton(IDOK, false)));
    parts.push_back(boost::shared_ptr<IControl>(new CCustomButton(IDCANCEL, true)));
    // The callback lets the box ask ConfirmCancel before Cancel takes effect.
    int answer = ShowCustomMessageBox(parts, MessageFormat(captionId), [this] { return ConfirmCancel(); });
    if (answer != IDOK) return StopOperation();
    // The completion learns that at least one item was left out.
    itemsLeftOut_ = true;
    return okAnswer;
}

ECallbackResult ProgressLogic::ReportError(const std::wstring& subject, EArchiveError code)
{
    using namespace progress_paths;
    if (CheckCancel()) return ResultAbort;
    const std::wstring native = Native(subject);
    const HWND owner = DialogWindow();

    switch (code) {
    case ErrorCrc:
        ShowError(MessageFormat(IDS_CRC_ERROR_IN) % native, MessageFormat(IDS_CRC_ERROR_CAPTION), MB_OK, owner);
        return ResultContinue;
    case ErrorData:
        ShowError(MessageFormat(IDS_DATA_ERROR_IN) % native, MessageFormat(IDS_DATA_ERROR_CAPTION), MB_OK, owner);
        return ResultContinue;
    case ErrorUnsupportedMethod:
        return AskErrorQuestion(IDS_UNSUPPORTED_METHOD_CAPTION, MessageFormat(IDS_UNSUPPORTED_METHOD_IN) % native,
                                ResultContinue);
    case ErrorUnsupportedEncryptedMethod:
        return AskErrorQuestion(IDS_UNSUPPORTED_ENCRYPTION_CAPTION,
                                MessageFormat(IDS_UNSUPPORTED_ENCRYPTION_IN) % native, ResultContinue);
    case ErrorCannotOpenForReading:
        ShowError(MessageFormat(IDS_ARCHIVE_NOT_READABLE), MessageFormat(IDS_ERROR_CAPTION), MB_OK, owner, true);
        return ResultContinue;
    case ErrorCannotCreateOutput:
        ShowError(MessageFormat(IDS_CANNOT_CREATE_FILE) % native, MessageFormat(IDS_CANNOT_CREATE_FILE_CAPTION), MB_OK,
                  owner);
        return ResultContinue;
    case ErrorOutputVolumeReadOnly:
        // The message names the root of the displayed path and the subject as given, and the
        // operation stops.
        ShowError(MessageFormat(IDS_DRIVE_WRITE_PROTECTED) % RootPath(native) % subject,
                  MessageFormat(IDS_CANNOT_CREATE_FILE_CAPTION), MB_OK, owner);
        return StopOperation();
    case ErrorCannotOpenForWriting:
        ShowError(MessageFormat(IDS_ARCHIVE_NOT_WRITABLE), MessageFormat(IDS_ERROR_CAPTION), MB_OK, owner);
        return ResultContinue;
    case ErrorFileLocked: {
        int answer = ShowError(MessageFormat(IDS_FILE_IN_USE_RETRY) % subject, MessageFormat(IDS_FILE_IN_USE_CAPTION),
                               MB_RETRYCANCEL, owner);
        // Retry retries the item, and Cancel stops the operation. Any other answer continues.
        if (answer == IDRETRY) return ResultRetry;
        if (answer == IDCANCEL) return StopOperation();
        return ResultContinue;
    }
    case ErrorNothingToWrite: {
        unsigned mode = AddMode();
        if (mode >= 2 && mode <= 5)   // the modes that leave out sources not newer
            ShowInformation(MessageFormat(IDS_NOTHING_NEWER_TO_ADD), MessageFormat(IDS_NOTHING_TO_ADD_CAPTION), MB_OK,
                            owner);
        return ResultContinue;
    }
    case ErrorDiskFull:
        ShowError(MessageFormat(IDS_DISK_NO_SPACE), MessageFormat(IDS_ERROR_CAPTION), MB_OK, owner);
        return ResultContinue;
    case ErrorNotAnArchive:
        ShowError(MessageFormat(IDS_NOT_AN_ARCHIVE), MessageFormat(IDS_ERROR_CAPTION), MB_OK, owner);
        return ResultContinue;
    case ErrorWrittenAsVolumes:
        // The open archive is marked as a volume set; without an open archive nothing happens.
        if (model_->HasArchive()) {
            model_->MarkArchiveAsVolumeSet();
            model_->NotifyObservers();
        }
        return ResultContinue;
    case ErrorPathTooLong:
        // A folder is left out with everything in it: the question says which it is.
        return AskErrorQuestion(IDS_PATH_TOO_LONG_CAPTION,
                                MessageFormat(IsFolderOnDisk(subject) ? IDS_PATH_TOO_LONG_FOLDER_TO_ADD
                                                                      : IDS_PATH_TOO_LONG_TO_ADD) %
                                    native,
                                ResultSkip);
    case ErrorKindMismatch:
        return AskErrorQuestion(IDS_ERROR_CAPTION, MessageFormat(IDS_FILE_FOLDER_NAME_CLASH) % native, ResultContinue);
    case ErrorAccessDenied:
        ShowError(MessageFormat(IDS_ACCESS_DENIED_IN_FOLDER) % Leaf(native) % Parent(native),
                  MessageFormat(IDS_CANNOT_CREATE_FILE_CAPTION), MB_OK, owner);
        // The stop is recorded without asking. The engine hears ResultAbort at its next progress
        // call, because CheckCancel finds the request pending and the confirmation already given.
        ConfirmStop();
        stopAnswered_ = true;
        return ResultContinue;
    default:
        // Codes without a case are ignored and the operation continues.
        return ResultContinue;
    }
}
