/*
 * Opens and closes the application's archive and registers those commands. OpenArchive gets the
 * path (asking the host when it is empty) and checks file access. When it replaces an open
 * archive, it first settles the temporary files and clipboard. It then locks the main window and
 * hands the open to the model. The open's completion releases the lock, updates the temporary
 * folder and recent list, tells the host, and finally calls the caller's completion. A synchronous
 * open requested on the GUI thread runs asynchronously, and this thread dispatches messages until
 * it ends. The close steps always run through the GUI-thread executor.
 */
#include "ArchiveSession.h"

#include "ArchiveFileAccess.h"
#include "CommandExecutors.h"
#include "CommandManager.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxes.h"
#include "foundation/MessagePump.h"
#include "foundation/ProcessWindow.h"
#include "Handles.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "progress/GivenPasswordFirst.h"
#include "progress/ops/OperationChecks.h"
#include "resource.h"
#include "settings/RecentArchives.h"
#include "temps/ITempsManager.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include <atomic>

namespace {

void Complete(const CommandCompletion& onFinish, bool result)
{
    if (onFinish) onFinish(result);
}

// The open's own lock of the main window, from the start of the open to its end: given back
// once, by the end or by an open that throws before it ends.
class OpenLock {
public:
    explicit OpenLock(IMainWindowProvider& mainWindow) : mainWindow_(mainWindow) {}
    void Take()
    {
        mainWindow_.LockMainWindow(true);
        held_ = true;
    }
    void Release()
    {
        // exchange returns the old value, so of several Release calls only the first unlocks, and
        // a Release before Take does nothing.
        if (!held_.exchange(false)) return;
        mainWindow_.UnlockMainWindow();
    }

private:
    IMainWindowProvider& mainWindow_;
    std::atomic<bool> held_{false};
};

// The completion that an entry of the recent-archives menu gives its open.
struct OnOpenFromRecentFinish {
    typedef void result_type;
    void operator()(boost::shared_ptr<IRecentArchives> recents, unsigned commandId, bool result) const
    {
        // A failed open removes its entry from the recent menu. An empty recents pointer is
        // ignored.
        if (!result && recents) recents->Remove(commandId);
    }
};

} // namespace

ArchiveSession::ArchiveSession(ArchiveModel& model, ITempsManager& temps, IArchiveSessionHost& host,
                               IMainWindowProvider& mainWindow)
    : model_(model), temps_(temps), host_(host), mainWindow_(mainWindow)
{
}

void ArchiveSession::Register(CommandManager& commands)
{
    // The plain command passes an empty path, so the user is asked which archive to open, and the
    // open runs asynchronously.
    commands.SetCommand(ECommand::OpenArchive,
                        [this] { OpenArchive(OpenArchiveParam(std::wstring(), CommandCompletion(), true)); });
    commands.SetParamCommand<bool, const OpenArchiveParam&>(
        ECommand::OpenArchive, [this](const OpenArchiveParam& param) { return OpenArchive(param); });
    commands.SetCommand(ECommand::CloseArchive, [this] { CloseArchive(); });
    commands.SetParamCommand<void, const CloseArchiveParam&>(
        ECommand::CloseArchive, [this](const CloseArchiveParam& param) { CloseArchiveWithTimes(param); });
}

bool ArchiveSession::OpenArchive(const OpenArchiveParam& param)
{
    const CommandCompletion onFinish = param.GetOnFinish();
    std::wstring path = param.GetArchivePath();
    // A cancelled question reports false without telling the host that an open ended.
    if (path.empty() && !host_.AskArchiveToOpen(path)) {
        Complete(onFinish, false);
        return false;
    }
    GetFirstVolumePath(path);
    // No lock has been taken yet, so a failed access check only tells the host and the caller.
    if (!PrepareOpenArchive(path, false)) {
        host_.OnOpenEnded(path, false);
        Complete(onFinish, false);
        return false;
    }
    if (model_.GetArchive()) SettleBeforeReplacing();

    // The engine's reports are answered on the GUI thread: there a synchronous open runs as an
    // asynchronous one that this thread waits for while it dispatches its messages.
    const bool waitHere = !param.GetAsync() && ProcessWindow::Instance().GuiThreadId() == ::GetCurrentThreadId();
    // Shared because the completion can run after this function returns, and the wait below reads
    // the same pair.
    auto outcome = boost::make_shared<std::pair<bool, bool>>(false, false);   // ended, result
    auto lock = boost::make_shared<OpenLock>(mainWindow_);
    // The lambda captures this, so the session must outlive every open it starts.
    OperationCompletion completion = [this, path, onFinish, outcome, lock](bool result) {
        outcome->first = true;
        outcome->second = result;
        lock->Release();
        OnOpenArchiveFinished(result, path, onFinish);
    };
    boost::shared_ptr<IClientCallback> callback = host_.CreateOperationCallback(OpOpen, completion);
    // With a given password, the callback is wrapped in GivenPasswordFirst before the model sees
    // it.
    if (!param.GetPassword().empty()) callback = boost::make_shared<GivenPasswordFirst>(callback, param.GetPassword());
    lock->Take();
    boost::shared_ptr<Archive> archive;
    try {
        // waitHere forces the model's async flag on, even for a synchronous request.
        archive = model_.OpenArchive(path, callback, param.GetAsync() || waitHere);
    } catch (...) {
        // An open that never comes to its end would leave the window disabled for good.
        lock->Release();
        throw;
    }
    callback.reset();
    // Without waiting, the return value only says whether the model returned an archive, not how
    // the open ended.
    if (!waitHere) return static_cast<bool>(archive);
    archive.reset();
    DispatchMessagesUntil([outcome] { return outcome->first; });
    // If the dispatch stops before the open has ended, first is still false and the open reports
    // false.
    return outcome->first && outcome->second;
}

void ArchiveSession::OnOpenArchiveFinished(bool result, const std::wstring& path, const CommandCompletion& onFinish)
{
    if (result) {
        temps_.OpenTempFolder();
        if (boost::shared_ptr<IRecentArchives> recents = host_.GetRecentArchives()) recents->Add(path);
    } else if (!model_.GetArchive()) {
        // A failed open that left the earlier archive open leaves its temporary files too.
        temps_.CloseTempFolder();
    }
    // The host hears of the end before the caller's completion runs.
    host_.OnOpenEnded(path, result);
    Complete(onFinish, result);
}

void ArchiveSession::OpenArchiveFromRecent(unsigned commandId)
{
    boost::shared_ptr<IRecentArchives> recents = host_.GetRecentArchives();
    if (!recents) return;
    CommandCompletion completion =
        boost::bind(OnOpenFromRecentFinish(), recents, commandId, boost::placeholders::_1);
    // An entry of the recent menu always opens asynchronously.
    OpenArchive(OpenArchiveParam(recents->GetPath(commandId), completion, true));
}

void ArchiveSession::SettleBeforeReplacing()
{
    GUIThreadCommandExecutor::Instance()->Execute([this] {
        temps_.CheckAllModifiedFiles();
        host_.ClearOwnClipboard();
    });
}

void ArchiveSession::CloseArchive()
{
    GUIThreadCommandExecutor::Instance()->Execute([this] {
        // The order is: check the modified files (only while an archive is open), clear the
        // clipboard, close the archive, then close the temporary folder.
        if (model_.GetArchive()) temps_.CheckAllModifiedFiles();
        host_.ClearOwnClipboard();
        model_.CloseArchive();
        temps_.CloseTempFolder();
    });
}

void ArchiveSession::CloseArchiveWithTimes(const CloseArchiveParam& param)
{
    CloseArchive();
    // The times are set after the close, so they are the last change made to them. The file is
    // opened without sharing, and if that fails the times are left as they are.
    handles::FileHandle file(::CreateFileW(param.GetArchivePath().c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    const FILETIME creation = param.GetCreationTime();
    const FILETIME access = param.GetLastAccessTime();
    const FILETIME write = param.GetLastWriteTime();
    ::SetFileTime(file.Get(), &creation, &access, &write);
}

bool ArchiveSession::PrepareOpenArchive(const std::wstring& path, bool writeCheck)
{
    switch (CheckArchiveFileAccess(path, writeCheck)) {
    case FileAccessible:
        return true;
    // Only a missing file also closes the archive that is currently open.
    case FileMissing:
        ShowError(MessageFormat(IDS_ARCHIVE_NOT_FOUND), MessageFormat(IDS_OPEN_FAILED_CAPTION), MB_OK,
                  host_.GetOwnerWindow());
        CloseArchive();
        return false;
    case FileInUse:
        ShowError(MessageFormat(IDS_ARCHIVE_IN_USE), MessageFormat(IDS_ARCHIVE_IN_USE_CAPTION), MB_OK,
                  host_.GetOwnerWindow());
        return false;
    case FileAccessDenied:
        ShowError(MessageFormat(IDS_ARCHIVE_NOT_WRITABLE), MessageFormat(IDS_PROGRAM_NAME), MB_OK,
                  host_.GetOwnerWindow());
        return false;
    // FileAccessOtherError shows the not-found message but, unlike FileMissing, leaves the open
    // archive as it is.
    default:
        ShowError(MessageFormat(IDS_ARCHIVE_NOT_FOUND), MessageFormat(IDS_OPEN_FAILED_CAPTION), MB_OK,
                  host_.GetOwnerWindow());
        return false;
    }
}

bool ArchiveSession::CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>& archive, int operation)
{
    if (!archive) return false;
    if (!CheckArchiveOperation(archive, static_cast<unsigned>(operation), false)) return false;
    // A created archive is checked again when the model has an archive open, using the archive's
    // own path and no write check.
    if (model_.GetArchive() && archive->IsCreated()) return PrepareOpenArchive(archive->GetPath(), false);
    return true;
}
