// The extract commands: the items of the open archive through the extract dialog or into a
// given folder (10), ready index lists into a folder (11), several archive files one after the
// other, each into its own folder (12), and the items of one archive file that a filter accepts
// (13).
//
// Commands 10 and 11 run on the GUI thread and return once the extraction is posted to the
// archive's worker. Commands 12 and 13 wait for the engine and so run off the GUI thread (the
// command line's worker); the batch's dialog is shown on the GUI thread meanwhile. Every one of
// them tells its record's completion how it ended, also when it could not start.
#pragma once

#include "commands/CommandParams.h"
#include "dialogs/extract/ExtractDlgLogic.h"
#include "progress/ArchiveOperation.h"
#include "progress/ProgressLogic.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <string>
#include <vector>

class ArchiveModel;
class CommandManager;
class IClientCallback;

// What the extract commands need from the application around them.
class IExtractCommandsHost {
public:
    // archives lists a batch extraction's archives, empty otherwise.
    virtual boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                                       const OperationCompletion& completion,
                                                                       const std::vector<std::wstring>& archives) = 0;
    // The archive view as the extract dialog reads it; null while there is none.
    virtual IExtractSource* GetExtractSource() = 0;
    // A file-manager window on the folder.
    virtual void OpenFolderWindow(const std::wstring& folder) = 0;
protected:
    ~IExtractCommandsHost() = default;
};

// The archives and destinations of a batch extraction, pair by pair.
struct BatchExtractionPlan {
    std::vector<std::wstring> destinations;
    std::vector<std::wstring> archives;
    bool askDestination = false;   // no destination was given: one is asked for all
};

// archives: first-volume paths. One destination serves every archive; a pair whose archive
// equals the one of the pair before it is dropped together with its destination. With more
// destinations than one, the pairs go as far as both lists do.
BatchExtractionPlan PlanBatchExtraction(const std::vector<std::wstring>& destinations,
                                        const std::vector<std::wstring>& archives);

// The parameter text that makes the file manager open the folder: the folder in double quotes,
// so that a folder with spaces is one argument.
std::wstring FileManagerArgument(const std::wstring& folder);

// Starts the file manager on the folder (shown normally); nothing for an empty folder.
void StartFileManager(const std::wstring& folder);

class ExtractCommands {
public:
    ExtractCommands(ArchiveModel& model, IExtractCommandsHost& host);
    ExtractCommands(const ExtractCommands&) = delete;
    ExtractCommands& operator=(const ExtractCommands&) = delete;

    // Command 10 and its records (also 19, 22, 58) in the table. GUI thread, before any command
    // can come from another.
    void Register(CommandManager& commands);

    // Command 10 from the menu and tool bar: the view's selection, through the dialog.
    void OnStdExtract();
    void StdExtractFromArchive(const StdExtarctArchiveParam& param);
    void TempExtract(const TempExtarctArchiveParam& param);
    void BatchExtractFromArchive(const BatchExtractArchiveParam& param);
    // The completion hears whether every archive was extracted; also when nothing could start.
    void BatchExtractOne(const std::vector<std::wstring>& destinations, const std::vector<std::wstring>& archives,
                         const OperationCompletion& completion);
    void SelectiveExtract(const SelectiveExtractArchiveParam& param);

private:
    // On the GUI thread: the extract dialog, for its destination only; empty after Cancel.
    std::wstring AskBatchDestination();

    ArchiveModel& model_;
    IExtractCommandsHost& host_;
};
