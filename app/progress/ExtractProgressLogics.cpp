/*
 * Answers the archive engine's callbacks for extraction, batch extraction and testing, on top of
 * ProgressLogic. ExtractProgressLogic keeps one password across items: it is seeded from the
 * archiver setting and written back there after an item that needed it is done. It also records
 * items whose password was declined and items that failed, and turns read-only and overwrite
 * conflicts into laid-out questions whose answers go into the view settings. BatchProgressLogic
 * shares one progress among its archives and finishes once for all of them; TestProgressLogic
 * gathers a code per item and shows the codes at the end.
 */
#include "ExtractProgressLogics.h"

#include "foundation/MessageBoxes.h"
#include "foundation/ResourceStrings.h"
#include "operations/CustomBoxParts.h"
#include "operations/IOperationDialogs.h"
#include "PathUtils.h"
#include "progress/ops/ItemText.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "ViewedFiles.h"

namespace {

// The shared pointer takes ownership of the newly made control.
boost::shared_ptr<IControl> Part(IControl* part) { return boost::shared_ptr<IControl>(part); }

// Gives the name without the long-path prefix, then " ( size / time )", with both values
// formatted.
std::wstring FileLine(const std::wstring& name, uint64_t size, const FILETIME& time)
{
    return WithoutLongPathPrefix(name) + L" ( " + FormatNumber(size) + L" / " + FormatFileTime(time) + L" )";
}

} // namespace

ExtractProgressLogic::ExtractProgressLogic(IMainWindowProvider* mainWindow, boost::shared_ptr<IOperationModel> model,
                                           OperationCompletion completion)
    : ProgressLogic(mainWindow, model, completion),
      currentPassword_(GetSettingManager()->GetArchiver().password.Get()),
      rememberedPassword_(currentPassword_)
{
    // A password already in the setting is used for the first item without asking.
    // rememberedPassword_ starts equal to it, so only a later change counts as new.
    havePassword_ = !currentPassword_.empty();
}

// A logic made before its archive was opened (several archives, or one from the command line)
// learns the password typed at the opening of an archive with encrypted headers here: its items
// need the same one, and the user is not asked for it again.
void ExtractProgressLogic::TakeNewlyRememberedPassword()
{
    const std::wstring remembered = GetSettingManager()->GetArchiver().password.Get();
    if (remembered.empty() || remembered == rememberedPassword_) return;
    rememberedPassword_ = remembered;
    currentPassword_ = remembered;
    havePassword_ = true;
    // Both marks are cleared, so the next item gets the new password at once rather than a
    // question.
    askedItem_.clear();
    autoItem_.clear();
}

// An item that could not be extracted makes the whole extraction a failure for the completion,
// although the engine ran to its end.
ECallbackResult ExtractProgressLogic::Finish(bool success)
{
    MarkFinished();
    // Marked finished first, so that a later Finish sees it through HasFinished.
    CloseProgress(success && !itemFailed_);
    return ResultContinue;
}

// The format library may ask for an item's password before it names the item: a password
// asked for this very item still counts for it.
ECallbackResult ExtractProgressLogic::SetCurrentItem(const std::wstring& name)
{
    // Example: GetPassword for "a" and then SetCurrentItem("a") keeps passwordRequested_;
    // SetCurrentItem("b") clears it.
    if (name != passwordSubject_) passwordRequested_ = false;
    currentItem_ = name;
    return ProgressLogic::SetCurrentItem(name);
}

ECallbackResult ExtractProgressLogic::ItemDone(const std::wstring& name)
{
    ECallbackResult answer = ProgressLogic::ItemDone(name);
    // An item extracted for viewing is registered with the password only when this item asked for
    // one.
    if (GetSettingManager()->GetArchiver().extractingForView.Get()) {
        if (IViewedFileRegistry* registry = GetViewedFileRegistry())
            registry->RegisterFile(name, currentItem_, passwordRequested_ ? currentPassword_ : std::wstring());
    }
    // A password that opened this item becomes the archiver setting; rememberedPassword_ follows,
    // so it is not taken again as new.
    if (passwordRequested_) {
        GetSettingManager()->GetArchiver().password.Set(currentPassword_);
        rememberedPassword_ = currentPassword_;
    }
    return answer;
}

ECallbackResult ExtractProgressLogic::GetPassword(const std::wstring& subject,
                                                  boost::shared_ptr<std::wstring>& password)
{
    if (CheckCancel()) return ResultAbort;
    TakeNewlyRememberedPassword();
    passwordRequested_ = true;
    passwordSubject_ = subject;
    bool retryForm = false;
    // Trace: with no password, item X gets the plain question and becomes askedItem_. The next
    // item Y gets the current password silently as autoItem_. If Y asks again, it gets the plain
    // question and becomes askedItem_; a further request for Y shows the retry form.
    if (havePassword_ && subject != autoItem_) {
        if (subject == askedItem_) {
            retryForm = true;
        } else {
            autoItem_ = subject;
            password.reset(new std::wstring(currentPassword_));
            return ResultContinue;
        }
    } else {
        havePassword_ = true;
        askedItem_ = subject;
        autoItem_.clear();
    }

    PasswordAnswer answer = GetOperationDialogs().AskPassword(subject, retryForm, true, DialogWindow());
    switch (answer.code) {
    // OK keeps the typed password for later items and withdraws an earlier decline of this
    // subject.
    case IDOK:
        currentPassword_ = answer.password;
        password.reset(new std::wstring(currentPassword_));
        declinedItems_.erase(subject);
        return ResultContinue;
    case IDCANCEL:
        return StopOperation();
    // Answer 5 marks both the subject and the current item as declined, so a wrong-password error
    // for either one is skipped, not retried.
    case 5:
        declinedItems_.insert(subject);
        if (!currentItem_.empty()) declinedItems_.insert(currentItem_);
        return ResultSkip;
    // Any other answer continues without setting a password.
    default:
        return ResultContinue;
    }
}

ECallbackResult ExtractProgressLogic::ReportError(const std::wstring& subject, EArchiveError code)
{
    switch (code) {
    case ErrorWrongPassword:
        // A wrong password is retried, so the engine asks for it again, unless the user declined
        // this subject or item; in that case the item counts as failed and is skipped.
        if (!declinedItems_.count(subject) && !declinedItems_.count(currentItem_)) return ResultRetry;
        itemFailed_ = true;
        return ResultSkip;
    case ErrorData:
        itemFailed_ = true;
        ShowError(MessageFormat(IDS_ITEM_DAMAGED_SKIPPED), MessageFormat(IDS_ERROR_CAPTION), MB_OK);
        return ResultSkip;
    case ErrorDiskFull:
        itemFailed_ = true;
        ShowError(MessageFormat(IDS_DISK_FULL), MessageFormat(IDS_ERROR_CAPTION), MB_OK);
        // Disk full continues after the message instead of skipping.
        return ResultContinue;
    case ErrorCrc:
    case ErrorUnsupportedMethod:
    case ErrorUnsupportedEncryptedMethod:
    case ErrorCannotCreateOutput:
        itemFailed_ = true;
        // These codes fail the item and then take the base answer.
        return ProgressLogic::ReportError(subject, code);
    case ErrorTargetReadOnly:
        return AnswerReadOnly(subject);
    default:
        return ProgressLogic::ReportError(subject, code);
    }
}

ECallbackResult ExtractProgressLogic::AnswerReadOnly(const std::wstring& subject)
{
    // Once a to-all answer is given, every later read-only target gets that answer without a
    // question.
    if (!readOnlyForAll_) {
        ControlList parts;
        parts.push_back(Part(new Icon(Icon::Question)));
        parts.push_back(Part(new CText((MessageFormat(IDS_ASK_REPLACE_READ_ONLY) % subject).str(), true)));
        parts.push_back(Part(new CCustomButton(IDYES)));
        parts.push_back(Part(new CCustomButton(IDC_ANSWER_YES_TO_ALL)));
        parts.push_back(Part(new CCustomButton(IDNO)));
        parts.push_back(Part(new CCustomButton(IDC_ANSWER_NO_TO_ALL)));
        parts.push_back(Part(new CCustomButton(IDCANCEL, true)));
        int answer = ShowCustomQuestion(parts, MessageFormat(IDS_CONFIRM_REPLACE_CAPTION),
                                    [this] { return ConfirmCancel(); });
        // Any answer other than these four stops the operation.
        if (answer != AnswerYes && answer != AnswerNo && answer != AnswerYesToAll && answer != AnswerNoToAll)
            return StopOperation();
        readOnlyAnswer_ = answer == AnswerYes || answer == AnswerYesToAll;
        readOnlyForAll_ = answer == AnswerYesToAll || answer == AnswerNoToAll;
    }
    return readOnlyAnswer_ ? ResultContinue : ResultSkip;
}

bool ExtractProgressLogic::AskOverwriteQuestion(const std::wstring& target, uint64_t size, const FILETIME& modified)
{
    const std::wstring name = GetFileNamePart(target);
    ControlList parts;
    parts.push_back(Part(new Icon(Icon::Question)));
    parts.push_back(Part(new CText((MessageFormat(IDS_DESTINATION_HOLDS_FILE) % target).str(), true)));
    parts.push_back(Part(new CEmptyLine(5)));
    parts.push_back(Part(new CText(MessageFormat(IDS_ASK_REPLACE_EXISTING).str(), true)));
    parts.push_back(Part(new Icon(name)));
    // The first file line describes the file already on disk, read from the target; the second
    // describes the archive item, from the engine's size and time.
    parts.push_back(Part(new CText(FileLine(target, GetFileSize64(target), GetFileLastWriteFileTime(target)),
                                   true)));
    parts.push_back(Part(new CEmptyLine(5)));
    parts.push_back(Part(new CText(MessageFormat(IDS_ASK_REPLACE_WITH_THIS).str(), true)));
    parts.push_back(Part(new Icon(name)));
    parts.push_back(Part(new CText(FileLine(name, size, modified), true)));
    parts.push_back(Part(new CEmptyLine(20)));
    parts.push_back(Part(new CCustomButton(IDYES)));
    parts.push_back(Part(new CCustomButton(IDC_ANSWER_YES_TO_ALL)));
    parts.push_back(Part(new CCustomButton(IDC_ANSWER_NEWER_ONLY, true)));
    parts.push_back(Part(new CCustomButton(IDNO)));
    parts.push_back(Part(new CCustomButton(IDC_ANSWER_NO_TO_ALL)));
    parts.push_back(Part(new CCustomButton(IDCANCEL, true)));
    int answer = ShowCustomQuestion(parts, MessageFormat(IDS_CONFIRM_REPLACE_CAPTION),
                                    [this] { return ConfirmCancel(); });

    // The answers become three view settings that AskOverwrite reads. For example, Yes to all
    // gives overwrite true, ask false and skip-existing false, so later conflicts are overwritten
    // without a question; Yes and No keep asking.
    Settings::View& view = GetSettingManager()->GetView();
    switch (answer) {
    case AnswerYes:
        view.overwriteWithoutAsking.Set(true);
        view.askBeforeOverwrite.Set(true);
        view.skipExisting.Set(false);
        return true;
    case AnswerNo:
        view.overwriteWithoutAsking.Set(false);
        view.askBeforeOverwrite.Set(true);
        view.skipExisting.Set(false);
        return true;
    case AnswerYesToAll:
        view.overwriteWithoutAsking.Set(true);
        view.askBeforeOverwrite.Set(false);
        view.skipExisting.Set(false);
        return true;
    case AnswerNoToAll:
        view.overwriteWithoutAsking.Set(false);
        view.askBeforeOverwrite.Set(false);
        view.skipExisting.Set(false);
        return true;
    case AnswerNewerOnly:
        view.overwriteWithoutAsking.Set(true);
        view.askBeforeOverwrite.Set(false);
        view.skipExisting.Set(true);
        return true;
    // Cancel or any unknown answer returns false, and AskOverwrite then stops the operation.
    default:
        return false;
    }
}

ECallbackResult ExtractProgressLogic::AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                                   boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                                   FILETIME modified)
{
    ECallbackResult answer = ProgressLogic::AskOverwrite(target, itemIsNewer, newName, size, modified);
    // The base logic answers first; only its ResultContinue lets the settings decide.
    if (answer != ResultContinue) return answer;
    Settings::View& view = GetSettingManager()->GetView();
    if (view.askBeforeOverwrite.Get() && !AskOverwriteQuestion(target, size, modified)) return StopOperation();
    if (!view.overwriteWithoutAsking.Get()) return ResultSkip;
    // Newer only: overwrite true with skipExisting true replaces the target only when the item is
    // newer.
    if (!view.skipExisting.Get()) return ResultContinue;
    return itemIsNewer ? ResultContinue : ResultSkip;
}

BatchProgressLogic::BatchProgressLogic(const std::vector<std::wstring>& archiveNames, IMainWindowProvider* mainWindow,
                                       boost::shared_ptr<IOperationModel> model, OperationCompletion completion)
    : ExtractProgressLogic(mainWindow, model, completion), archiveNames_(archiveNames)
{
}

ECallbackResult BatchProgressLogic::Start()
{
    // The base start runs once, for the first archive; each later Start only names the next
    // archive, for example archiveNames_[2] after two have finished.
    if (!HasStarted()) ProgressLogic::Start();
    if (Dialog() && finishedCount_ < archiveNames_.size())
        Dialog()->SetOperationText(LoadResourceString(IDS_OPERATION_EXTRACTING) + L" " + archiveNames_[finishedCount_]);
    return ResultContinue;
}

ECallbackResult BatchProgressLogic::Finish(bool success)
{
    if (HasFinished()) return ResultContinue;
    // Example with three archives: the first two Finish calls only count, and the third closes
    // with the AND of all three results.
    allSucceeded_ = allSucceeded_ && success;
    ++finishedCount_;
    if (finishedCount_ >= archiveNames_.size()) ExtractProgressLogic::Finish(allSucceeded_);
    return ResultContinue;
}

TestProgressLogic::TestProgressLogic(IMainWindowProvider* mainWindow, boost::shared_ptr<IOperationModel> model,
                                     OperationCompletion completion)
    : ExtractProgressLogic(mainWindow, model, completion)
{
}

ECallbackResult TestProgressLogic::ReportError(const std::wstring& subject, EArchiveError code)
{
    switch (code) {
    case ErrorCrc:
    case ErrorData:
    case ErrorUnsupportedMethod:
    case ErrorUnsupportedEncryptedMethod:
        // These codes are recorded for the item and the test goes on; other errors take the
        // extraction's answers.
        ++errorCount_;
        allOk_ = false;
        results_[subject] = code;
        return ResultContinue;
    default:
        return ExtractProgressLogic::ReportError(subject, code);
    }
}

ECallbackResult TestProgressLogic::GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password)
{
    ECallbackResult answer = ExtractProgressLogic::GetPassword(subject, password);
    // A skipped password records 2 for the subject.
    if (answer == ResultSkip) results_[subject] = 2;
    return answer;
}

ECallbackResult TestProgressLogic::ItemDone(const std::wstring& name)
{
    ECallbackResult answer = ProgressLogic::ItemDone(name);
    // An item that reported a failure keeps it, also when the engine then calls it done.
    results_.insert(std::make_pair(name, 0));
    return answer;
}

ECallbackResult TestProgressLogic::Finish(bool success)
{
    if (HasFinished()) return ResultContinue;
    MarkFinished();
    // A test the user stopped did not reach every item: it has no result to show, and above
    // all not "no errors". A test that failed as a whole, with no item to blame, found one.
    if (!StopStands()) {
        // Example: an engine failure with no item errors gives allOk_ false and errorCount_ 1.
        if (!success && allOk_) {
            allOk_ = false;
            if (errorCount_ == 0) errorCount_ = 1;
        }
        const std::wstring archivePath = Model().GetArchivePath();
        try {
            // Shown over the main window, which stays locked until the results are closed.
            MainWindowLock lock(MainWindow(), false);
            GetOperationDialogs().ShowTestResults(results_, archivePath, allOk_, errorCount_);
        } catch (...) {
            // The progress is closed as a failure before the error goes on, so it does not stay
            // open.
            CloseProgress(false);
            throw;
        }
    }
    // A stopped test also closes here, without any results shown.
    CloseProgress(success && allOk_ && !AnItemFailed());
    return ResultContinue;
}
