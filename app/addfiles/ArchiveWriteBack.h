// The road of a file viewed from the open archive: the extraction registers it here, which
// registers it with the temporary files manager and remembers the archive it came from; when
// the user agrees to write a changed file back, the file is added to the model's open
// archive as an update operation, provided that archive is still the one it came from.
// GUI thread only.
#pragma once

#include "progress/ViewedFiles.h"
#include "TempsHandler.h"

#include <boost/function.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

class ArchiveModel;
class IMainWindowProvider;
class ITempsManager;

// Runs start with a completion and waits, dispatching the thread's messages, until the
// completion has been told or every copy of it is gone untold (its operation was dropped);
// the completion's outcome, false when it was never told or the program is told to quit.
bool WaitForCompletion(const boost::function<void(const boost::function<void(bool)>& completion)>& start);

class ArchiveWriteBack : public IViewedFileRegistry {
public:
    // mainWindow: locked while a write-back runs; null when there is none to lock.
    ArchiveWriteBack(ArchiveModel& model, ITempsManager& manager, IMainWindowProvider* mainWindow);
    ArchiveWriteBack(const ArchiveWriteBack&) = delete;
    ArchiveWriteBack& operator=(const ArchiveWriteBack&) = delete;

    void RegisterFile(const std::wstring& diskPath, const std::wstring& archivePath,
                      const std::wstring& password) override;

    // Starts adding the files to the open archive, each replacing the item at its path. A
    // password is stored as the archiver's password and encrypts the update. The completion
    // hears the outcome once: false at once when no archive is open, when it is not the
    // archive every file came from, or when the operation check refuses the update (it has
    // told the user); afterwards false when the update fails or is stopped.
    void Start(const std::vector<std::pair<std::wstring, std::wstring>>& files, const std::wstring& password,
               const boost::function<void(bool)>& completion);
    // Start, waiting (dispatching the thread's messages) for the operation's end.
    bool WriteBack(const std::vector<std::pair<std::wstring, std::wstring>>& files, const std::wstring& password);
    // WriteBack as the handler takes it; the object must outlive the function.
    WriteBackFunction Function();

private:
    bool CameFrom(const std::wstring& diskPath, const std::wstring& archive) const;

    ArchiveModel& model_;
    ITempsManager& manager_;
    IMainWindowProvider* mainWindow_;
    // Viewed file on disk -> path of the archive it was extracted from, which is sourcesArchive_
    // for each.
    std::map<std::wstring, std::wstring> sources_;
    std::wstring sourcesArchive_;
};
