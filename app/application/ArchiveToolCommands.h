// Commands on the open archive as a whole: splitting it into volumes or merging its volumes
// (61), writing changed viewed files back into it (60), handing the caller the files of an
// archive (66), re-writing it encrypted (24), mailing it (3) and a desktop shortcut to it (6).
//
// Each works on the model's open archive and does nothing, silently, when none is open. The
// dialogs and the operations' callbacks come from the host. GUI thread, except command 66,
// which the command line's worker issues.
#pragma once

#include "commands/CommandParams.h"
#include "dialogs/splitdrop/SplitMergeChoice.h"
#include "progress/ArchiveOperation.h"
#include "progress/ProgressLogic.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

class Archive;
class ArchiveModel;
class CommandManager;
class IClientCallback;
class ITempsManager;

// What the commands need from the application around them.
class IArchiveToolsHost {
public:
    virtual HWND GetOwnerWindow() = 0;
    virtual boost::shared_ptr<IClientCallback> CreateOperationCallback(ArchiveOperation operation,
                                                                       const OperationCompletion& completion) = 0;
    // Command 1.
    virtual bool OpenArchive(const OpenArchiveParam& param) = 0;
    // Whether the operation may run on the archive; a refusal has been explained to the user.
    virtual bool CheckArchiveOperationAllowed(const boost::shared_ptr<Archive>& archive, int operation) = 0;
    // The split and merge dialog; false when it was cancelled.
    virtual bool AskSplitMerge(const SplitMergeSource& source, SplitMergeChoice& choice) = 0;
    // The password dialog of the encryption (zip: the method can be chosen too, and is stored
    // in the settings); false when it was cancelled.
    virtual bool AskEncryptionPassword(bool zip, std::wstring& password) = 0;

protected:
    ~IArchiveToolsHost() = default;
};

// Starts writing changed viewed files back into the open archive; the completion hears the
// outcome once (false at once when nothing could be started).
using WriteBackStarter = boost::function<void(const UpdateArchiveParam& param)>;

class ArchiveToolCommands {
public:
    ArchiveToolCommands(ArchiveModel& model, ITempsManager& temps, IArchiveToolsHost& host,
                        const WriteBackStarter& writeBack);
    ArchiveToolCommands(const ArchiveToolCommands&) = delete;
    ArchiveToolCommands& operator=(const ArchiveToolCommands&) = delete;

    // Split/merge, the temporary files' write-back, the items getter, encryption, mail and the
    // shortcut in the table.
    void Register(CommandManager& commands);
    // Command 60 with a completion, waited for: the temporary files' write-back.
    static bool WriteBackThroughCommand(CommandManager& commands,
                                        const std::vector<std::pair<std::wstring, std::wstring>>& files,
                                        const std::wstring& password);

    // Command 61.
    void OnSplitMerge();
    // Its completion: the result path is the first volume of a split, the merged archive of a
    // merge.
    void OnSplitMergeFinished(bool result, std::wstring resultPath, bool deleteSource, bool openResult);

    // Command 60.
    void UpdateFromTemps(const UpdateArchiveParam& param);
    // Command 66: the files of the archive, when it could be opened (it is then the open one;
    // the record's password answers its first request for one); otherwise the caller's set
    // stays as it was.
    void GetItems(ItemsGetterParam param);

    // Command 24: an empty password is asked for.
    void OnEncrypt() { EncryptArchive(std::wstring()); }
    void EncryptArchive(const std::wstring& password);

    // Command 3.
    void OnSendByMail();
    void SendByMail(const std::pair<std::wstring, std::wstring>& nameAndPath);

    // Command 6.
    void OnCreateShortcut();

private:
    void FinishEncryptArchiveOperation(bool result, std::wstring folder, std::wstring password);

    ArchiveModel& model_;
    ITempsManager& temps_;
    IArchiveToolsHost& host_;
    WriteBackStarter writeBack_;
};
