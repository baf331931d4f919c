#include "ModifyProgressLogics.h"

#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxes.h"
#include "operations/IOperationDialogs.h"
#include "ProgressPaths.h"
#include "resource.h"
#include "settings/SettingManager.h"

#include <algorithm>
#include <cwctype>

namespace {

unsigned CurrentAddMode()
{
    return static_cast<unsigned>(GetSettingManager()->GetArchiver().addMode.Get());
}

// Modes 1 (move), 4 (freshen and move) and 5 (update and move) delete what they stored.
bool IsMovingAddMode(unsigned mode)
{
    return mode == 1 || mode == 4 || mode == 5;
}

// How many folders deep a path lies: a folder is removed only after those below it.
size_t Depth(const std::wstring& path)
{
    return static_cast<size_t>(std::count_if(path.begin(), path.end(), [](wchar_t c) { return c == L'\\' || c == L'/'; }));
}

void ClearReadOnly(const std::wstring& path, DWORD attributes)
{
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

// Removes a file, or a folder that is empty by now; a file another program holds is reported.
// False when the source is still there although it was to go: a folder that still holds
// anything (what the move did not take) stays by rule, and a source already gone is gone.
bool RemoveMovedSource(const std::wstring& path, bool folder)
{
    ClearReadOnly(path, ::GetFileAttributesW(path.c_str()));
    BOOL removed = folder ? ::RemoveDirectoryW(path.c_str()) : ::DeleteFileW(path.c_str());
    if (removed) return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_SHARING_VIOLATION)
        ShowError(MessageFormat(IDS_FILE_IN_USE_NOT_DELETED) % path, MessageFormat(IDS_CANNOT_DELETE_FILE_CAPTION),
                  MB_OK);
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || (folder && error == ERROR_DIR_NOT_EMPTY);
}

} // namespace

// The engine reports a refused write with the archive as subject: code 4 when the settings asked
// for (method, level, encryption) do not suit the archive's format, 5 when encryption was asked
// for without a password.
ECallbackResult WritingProgressLogic::ReportError(const std::wstring& subject, EArchiveError code)
{
    if (CheckCancel()) return ResultAbort;
    unsigned text = 0;
    if (code == ErrorUnsupportedMethod) text = IDS_WRITE_SETTINGS_REFUSED;
    else if (code == ErrorUnsupportedEncryptedMethod) text = IDS_WRITE_PASSWORD_MISSING;
    else return ProgressLogic::ReportError(subject, code);
    ShowError(MessageFormat(text) % progress_paths::Native(subject), MessageFormat(IDS_ERROR_CAPTION), MB_OK,
              DialogWindow());
    return ResultContinue;
}

ECallbackResult UpdateProgressLogic::AskOverwrite(const std::wstring&, bool, boost::shared_ptr<std::wstring>&,
                                                  uint64_t, FILETIME)
{
    return ResultContinue;
}

ECallbackResult AddProgressLogic::Start()
{
    if (!addStarted_) ProgressLogic::Start();
    addStarted_ = true;
    return ResultContinue;
}

ECallbackResult AddProgressLogic::AskOverwrite(const std::wstring& target, bool itemIsNewer,
                                               boost::shared_ptr<std::wstring>& newName, uint64_t size,
                                               FILETIME modified)
{
    ECallbackResult answer = ProgressLogic::AskOverwrite(target, itemIsNewer, newName, size, modified);
    if (answer != ResultContinue) return answer;
    switch (CurrentAddMode()) {
    case 2:
    case 3:
    case 4:
    case 5:
        // A source left out stays on disk, also in a moving mode: the archive does not hold it.
        return itemIsNewer ? ResultContinue : ResultSkip;
    default:
        return ResultContinue;
    }
}

ECallbackResult AddProgressLogic::ItemDone(const std::wstring& name)
{
    ECallbackResult answer = ProgressLogic::ItemDone(name);
    if (answer != ResultContinue) return answer;
    // Only a source the engine reports stored moves: the archive holds its content.
    if (IsMovingAddMode(CurrentAddMode())) filesToDelete_.push_back(name);
    return ResultContinue;
}

void AddProgressLogic::DeleteMovedSources()
{
    std::vector<std::wstring> folders;
    for (const std::wstring& name : filesToDelete_) {
        // Only paths on disk as the engine reports them; a relative name would be resolved
        // against whatever the current folder happens to be.
        if (!progress_paths::IsComplete(name)) continue;
        DWORD attributes = ::GetFileAttributesW(name.c_str());
        // A link stays: removing it by its path may reach what it points to, which lies
        // outside what was moved (the archive holds the link's own entry, not that).
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            folders.push_back(name);
            continue;
        }
        if (!RemoveMovedSource(name, false)) NoteSourceKept();
    }
    // A folder emptied by the move goes once the folders below it have gone; one that still
    // holds anything stays.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const std::wstring& a, const std::wstring& b) { return Depth(a) > Depth(b); });
    for (const std::wstring& folder : folders)
        if (!RemoveMovedSource(folder, true)) NoteSourceKept();
}

ECallbackResult AddProgressLogic::Finish(bool success)
{
    if (success) DeleteMovedSources();
    filesToDelete_.clear();
    addStarted_ = false;
    return ProgressLogic::Finish(success);
}

void AddProgressLogic::FinishLeavingModel(bool success)
{
    if (success) DeleteMovedSources();
    filesToDelete_.clear();
    addStarted_ = false;
    MarkFinished();
    CloseProgress(success);
}

ECallbackResult CreateProgressLogic::Finish(bool success)
{
    const bool tookNewArchive = HoldsAnotherArchive(Model(), archiveBefore_);
    if (!tookNewArchive && !success) {
        // Nothing was written and the model never took the new archive (every file was
        // refused, or the check was stopped): the archive open before stays open.
        FinishLeavingModel(false);
        return ResultContinue;
    }
    if (IsCancelRequested() && tookNewArchive) {
        Model().CloseArchive();
        Model().NotifyObservers();
    }
    return AddProgressLogic::Finish(success);
}

ECallbackResult SplitMergeProgressLogic::Finish(bool success)
{
    MarkFinished();
    CloseProgress(success);
    return ResultContinue;
}

ECallbackResult DeleteProgressLogic::ReportError(const std::wstring& subject, EArchiveError code)
{
    if (code != ErrorUnsupportedMethod) return ProgressLogic::ReportError(subject, code);
    ShowError(MessageFormat(IDS_TYPE_CANNOT_DELETE), MessageFormat(IDS_CANNOT_DELETE_CAPTION), MB_OK);
    unsupportedMethodSeen_ = true;
    return ResultAbort;
}

ECallbackResult DeleteProgressLogic::Finish(bool success)
{
    if (!unsupportedMethodSeen_) return ProgressLogic::Finish(success);
    // The format refused to delete: the completion hears the failure, and the archive, which
    // is on disk as it was, stays open and is read again.
    MarkFinished();
    CloseProgress(false);
    if (IsCancelRequested() || !Model().HasArchive()) return ResultContinue;
    Model().RefreshArchive();
    Model().NotifyObservers();
    return ResultContinue;
}

OpenProgressLogic::OpenProgressLogic(IMainWindowProvider* mainWindow, boost::shared_ptr<IOperationModel> model,
                                     OperationCompletion completion)
    : mainWindow_(mainWindow), model_(model ? model : MakeOperationModel(nullptr)), completion_(completion),
      archiveBefore_(model_->GetArchiveIdentity())
{
}

ECallbackResult OpenProgressLogic::Start()
{
    // One callback may serve several opens in a row (a batch): each start begins a new one.
    started_ = true;
    finished_ = false;
    if (!locked_ && mainWindow_) {
        mainWindow_->LockMainWindow(true);
        locked_ = true;
    }
    GetSettingManager()->GetArchiver().password.Set(std::wstring());
    return ResultContinue;
}

void OpenProgressLogic::Unlock()
{
    if (!locked_) return;
    locked_ = false;
    mainWindow_->UnlockMainWindow();
}

ECallbackResult OpenProgressLogic::ReportError(const std::wstring& subject, EArchiveError code)
{
    if (code == ErrorCannotOpenForReading)
        ShowError(MessageFormat(IDS_CANNOT_OPEN_ARCHIVE_NAMED) % subject,
                  MessageFormat(IDS_CANNOT_OPEN_ARCHIVE_CAPTION), MB_OK, nullptr, true);
    else if (code == ErrorNotAnArchive)
        ShowError(MessageFormat(IDS_OPENED_NOT_AN_ARCHIVE), MessageFormat(IDS_CANNOT_OPEN_ARCHIVE_CAPTION), MB_OK,
                  nullptr, true);
    return ResultContinue;
}

ECallbackResult OpenProgressLogic::GetPassword(const std::wstring& subject, boost::shared_ptr<std::wstring>& password)
{
    PasswordAnswer answer = GetOperationDialogs().AskPassword(subject, passwordAsked_, false, MainWindowHandle());
    passwordAsked_ = true;
    if (answer.code != IDOK) return ResultAbort;
    password.reset(new std::wstring(answer.password));
    GetSettingManager()->GetArchiver().password.Set(answer.password);
    return ResultContinue;
}

ECallbackResult OpenProgressLogic::Finish(bool success)
{
    if (finished_) return ResultContinue;
    finished_ = true;
    try {
        const bool modelsOpen = HoldsAnotherArchive(*model_, archiveBefore_);
        if (modelsOpen && success) {
            // The model told its observers when it took the opened archive; another telling
            // would only make them show the same archive again.
            model_->RefreshArchive();
        } else if (modelsOpen) {
            model_->CloseArchive();
            model_->NotifyObservers();
        }
        if (completion_) completion_(success);
    } catch (...) {
        Unlock();
        throw;
    }
    Unlock();
    return ResultContinue;
}

void OpenProgressLogic::EndAbandoned()
{
    if (finished_) return;
    finished_ = true;
    Unlock();
    if (completion_) completion_(false);
}
