// The road of a file viewed from the open archive: the extraction registers it here, which
// registers it with the temporary files manager and remembers the archive it came from; when
// the user agrees to write a changed file back, the file is added to the model's open
// archive as an update operation, provided that archive is still the one it came from.
// GUI thread only.
#pragma once

#include "TempsHandler.h"
#include "ViewedFiles.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class ArchiveModel;
class ITempsManager;

class ArchiveWriteBack : public IViewedFileRegistry {
public:
    ArchiveWriteBack(ArchiveModel& model, ITempsManager& manager);
    ArchiveWriteBack(const ArchiveWriteBack&) = delete;
    ArchiveWriteBack& operator=(const ArchiveWriteBack&) = delete;

    void RegisterFile(const std::wstring& diskPath, const std::wstring& archivePath,
                      const std::wstring& password) override;

    // Adds the files to the open archive, each replacing the item at its path, and waits
    // (dispatching the thread's messages) for the operation's end. A password is stored as the
    // archiver's password and encrypts the update. False when no archive is open, when it is
    // not the archive every file came from, when the operation check refuses the update (it
    // has told the user), or when the update fails or is stopped.
    bool WriteBack(const std::vector<std::pair<std::wstring, std::wstring>>& files, const std::wstring& password);
    // WriteBack as the handler takes it; the object must outlive the function.
    WriteBackFunction Function();

private:
    bool CameFrom(const std::wstring& diskPath, const std::wstring& archive) const;

    ArchiveModel& model_;
    ITempsManager& manager_;
    // Viewed file on disk -> path of the archive it was extracted from.
    std::map<std::wstring, std::wstring> sources_;
};
