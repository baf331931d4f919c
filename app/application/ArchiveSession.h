// Opening and closing the archive the user works with, and the recent-archives entries.
//
// Opening checks the file, locks the main window and hands the path with an open operation's
// callback to the archive model; the operation's end unlocks the window, starts a fresh
// temporary folder and makes the path the newest recent entry (or, after a failure, drops the
// temporary folder). Before the open archive is replaced or closed, changed files extracted
// from it for viewing are offered for writing back while it is still open, and the view's own
// clipboard data, which would be rendered from it, is cleared.
//
// The commands may come from another thread (the command line's): what concerns the temporary
// files and the view is carried to the GUI thread, which must then be free to run it.
#pragma once

#include "commands/CommandParams.h"
#include "progress/ArchiveOperation.h"
#include "progress/ProgressLogic.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <string>

class Archive;
class ArchiveModel;
class CommandManager;
class IClientCallback;
class IMainWindowProvider;
class IRecentArchives;
class ITempsManager;

// What opening and closing need from the application around them.
class IArchiveSessionHost {
public:
    // Owner of the error boxes.
    virtual HWND GetOwnerWindow() = 0;
    virtual boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                                       const OperationCompletion& completion) = 0;
    // Empties the clipboard when it holds a file list of the archive view's.
    virtual void ClearOwnClipboard() = 0;
    // May be empty (before the menu exists).
    virtual boost::shared_ptr<IRecentArchives> GetRecentArchives() = 0;
    // The open dialog: false when the user cancelled, else the chosen path.
    virtual bool AskArchiveToOpen(std::wstring& path) = 0;
    // The end of every open of a path (after the first-volume rule): opened, or refused.
    virtual void OnOpenEnded(const std::wstring& /*path*/, bool /*opened*/) {}
protected:
    ~IArchiveSessionHost() = default;
};

class ArchiveSession {
public:
    // The main window is locked from the start of an open to its end.
    ArchiveSession(ArchiveModel& model, ITempsManager& temps, IArchiveSessionHost& host,
                   IMainWindowProvider& mainWindow);
    ArchiveSession(const ArchiveSession&) = delete;
    ArchiveSession& operator=(const ArchiveSession&) = delete;

    // Commands 1 and 2, without and with their records, in the table.
    void Register(CommandManager& commands);

    // Command 1. True when the model took the archive (an asynchronous open reports the
    // engine's verdict later, through the completion). A cancelled dialog or a refused file
    // calls the record's completion with false at once. A synchronous open has ended, its
    // completion included, when the call returns; on the GUI thread it dispatches messages
    // meanwhile, because the open's reports are answered there.
    bool OpenArchive(const OpenArchiveParam& param);
    // An entry of the recent-archives menu; an entry that cannot be opened is removed.
    void OpenArchiveFromRecent(unsigned commandId);
    // Command 2: closes the model's archive and drops its temporary folder.
    void CloseArchive();
    // Command 2 with times: closes, then gives the archive file the recorded times (a file that
    // cannot be opened keeps its own, without a word).
    void CloseArchiveWithTimes(const CloseArchiveParam& param);

    // Whether the file can be opened (with writeCheck: also written); when it cannot, the user
    // is told, and a missing file also closes the open archive.
    bool PrepareOpenArchive(const std::wstring& path, bool writeCheck);
    // Whether the operation may run on the archive: the operation check (which explains a
    // refusal) and, for an archive whose file exists, that the file can be opened.
    bool CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>& archive, int operation);

private:
    void OnOpenArchiveFinished(bool result, const std::wstring& path, const CommandCompletion& onFinish);
    // Offers the changed temporary files and clears the view's clipboard data while the
    // archive that they belong to is still open.
    void SettleBeforeReplacing();

    ArchiveModel& model_;
    ITempsManager& temps_;
    IArchiveSessionHost& host_;
    IMainWindowProvider& mainWindow_;
};
