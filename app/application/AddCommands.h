// The commands that put files into archives: a new archive (0), files added to the open archive
// (8), and files dropped on the program or handed to it (14).
//
// Commands 0 and 8 take either the final list of items (path on disk, path in the archive), or
// files and folders that are first scanned into one on the scanning worker while the
// operation's progress is already shown, or, with neither, ask with the add-files dialog. A
// cancelled dialog changes nothing. The dialogs run on the GUI thread; commands issued on
// another thread (the command line's) wait for them there.
#pragma once

#include "commands/CommandParams.h"
#include "dialogs/add/AddDialogs.h"
#include "progress/ArchiveOperation.h"
#include "progress/ProgressLogic.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <string>
#include <vector>

class Archive;
class ArchiveModel;
class CommandManager;
class IClientCallback;
class IRecentArchives;
class ITempsManager;

// What the add commands need from the application around them.
class IAddCommandsHost {
public:
    // Owner of the dialogs.
    virtual HWND GetOwnerWindow() = 0;
    virtual boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                                       const OperationCompletion& completion) = 0;
    // May be empty.
    virtual boost::shared_ptr<IRecentArchives> GetRecentArchives() = 0;
    // Command 1.
    virtual bool OpenArchive(const OpenArchiveParam& param) = 0;
    // Whether the operation may run on the archive; a refusal has been explained to the user.
    virtual bool CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>& archive, int operation) = 0;
    // The dialog for dropped files, on the GUI thread, and the add that the user's choice
    // starts. True when the add was started; false when the dialog was cancelled or the add
    // refused.
    virtual bool ShowAddDroppedDialog(const std::vector<std::wstring>& paths) = 0;
    // Command 7, on the GUI thread.
    virtual void ExitProgram() = 0;

protected:
    ~IAddCommandsHost() = default;
};

// Whether the add mode of the settings adds new items, or only replaces existing ones (modes 2
// and 4).
bool AddModeAddsNewItems(int addMode);

class AddCommands {
public:
    AddCommands(ArchiveModel& model, ITempsManager& temps, IAddCommandsHost& host, IAddDialogs& dialogs);
    AddCommands(const AddCommands&) = delete;
    AddCommands& operator=(const AddCommands&) = delete;

    // Commands 0, 8 and 14 in the table. GUI thread, before any command can come from another.
    void Register(CommandManager& commands);

    // Command 0 from the menu: every field asked for.
    void OnNewArchive();
    void NewArchive(const NewArchiveParam& param);
    // Command 8 from the menu: the add-files dialog, asynchronously.
    void OnAddToArchive();
    void AddToArchive(const AddToArchiveParam& param);
    // Command 14. With the dialog, the dialog runs on the GUI thread, and the completion hears,
    // once it has closed, whether it started the add (which reports its own end). Without it,
    // on the calling thread: the target is opened (and open when this returns), then the paths
    // are added to it; exitWhenDone ends the program afterwards, or at once when nothing can be
    // added.
    void DropFiles(const DropArchiveParam& param);

private:
    void OnNewArchiveFinished(boost::shared_ptr<FilePairList> files, boost::shared_ptr<IClientCallback> callback,
                              CompressorProperties settings, std::wstring path);
    void CreateNewArchive(const FilePairList& files, boost::shared_ptr<IClientCallback> callback,
                          const CompressorProperties& settings, const std::wstring& path);
    // The add-files dialog, unless sources are given; false when it was cancelled.
    bool ShowAddFilesDialog(const SourceList& sources, FilePairList& files, CompressorProperties& settings,
                            const CompressorInfo& format, bool newArchive);
    void OnAddFinished(boost::shared_ptr<FilePairList> files, boost::shared_ptr<IClientCallback> callback,
                       CompressorProperties settings, bool async, bool exitWhenDone);
    // False when nothing was started (no archive, nothing to add, or the add refused).
    bool AddFilesToOpenArchive(const FilePairList& files, const CompressorProperties& settings,
                               boost::shared_ptr<IClientCallback> callback, bool async);
    // Starts the operation's progress with the scan's text and queues the scan.
    void StartScan(const SourceList& sources, boost::shared_ptr<IClientCallback> callback,
                   const boost::function<void(boost::shared_ptr<FilePairList>)>& continuation);

    ArchiveModel& model_;
    ITempsManager& temps_;
    IAddCommandsHost& host_;
    IAddDialogs& dialogs_;
};
