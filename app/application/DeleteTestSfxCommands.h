// Three commands on the open archive: deleting items (9), with the delete dialog when the
// record asks for it; testing the archive (25), whose result dialog the test's own end shows;
// and writing a self-extracting copy beside the archive file (23).
//
// Each takes the open archive from the model and does nothing without one. The operations run
// on the archive's worker; a handler returns once its operation is posted. A record's
// completion hears the outcome exactly once: the operation's end tells it, and a handler that
// stops before starting one (no archive, nothing to delete, a refusal, a cancelled dialog or
// question) tells it false at once.
//
// The handlers run on the thread that issued the command: the GUI thread for menus and views,
// the command line's worker for records it builds; the host shows the delete dialog on the
// GUI thread.
#pragma once

#include "commands/CommandParams.h"
#include "progress/ArchiveOperation.h"
#include "progress/ProgressLogic.h"

#include <boost/shared_ptr.hpp>

#include <string>

class Archive;
class ArchiveModel;
class CommandManager;
class IClientCallback;

// What the commands need from the application around them.
class IDeleteTestSfxHost {
public:
    virtual boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                                       const OperationCompletion& completion) = 0;
    // The archive view's selection (empty while there is no view).
    virtual ItemList GetSelectedItems() = 0;
    // The operation check with its explanation to the user, and that the archive file can be
    // opened.
    virtual bool CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>& archive, int operation) = 0;
    // The delete dialog, told whether there are selected items; false when it was not
    // confirmed, else the choice (a DeleteDlg::EChoice, or -1 when none was checked).
    virtual bool AskWhatToDelete(bool hasSelectedItems, int& choice) = 0;
protected:
    ~IDeleteTestSfxHost() = default;
};

// The self-extractor's path: the archive's path with its last extension replaced by ".exe"
// (data.tar.gz gives data.tar.exe; a name without an extension gets ".exe" appended).
std::wstring SelfExtractorPathFor(const std::wstring& archivePath);

class DeleteTestSfxCommands {
public:
    DeleteTestSfxCommands(ArchiveModel& model, IDeleteTestSfxHost& host);
    DeleteTestSfxCommands(const DeleteTestSfxCommands&) = delete;
    DeleteTestSfxCommands& operator=(const DeleteTestSfxCommands&) = delete;

    // Commands 9, 25 and 23 in the table, with the comment and about boxes (49, 54).
    void Register(CommandManager& commands);

    // Command 9 from the menus: the view's selection, through the delete dialog.
    void OnDelete();
    void DeleteFromArchive(const DeleteFromArchiveParam& param);
    // Command 25 without and with a record.
    void OnTestArchive();
    void TestArchive(const TestParam& param);
    // Command 23. An existing file of the self-extractor's name is replaced only when the user
    // agrees; the archive itself is never written over.
    void OnMakeSfx();

private:
    ArchiveModel& model_;
    IDeleteTestSfxHost& host_;
};
