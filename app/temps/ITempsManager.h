// The temporary folders of the program: one for the whole run and one for the open archive,
// in which files are extracted for viewing. Registered files are watched; when one has been
// changed the handler is asked, once per change, whether it goes back into the archive.
// Every operation is called on the GUI thread.
#pragma once

#include <string>

class ITempsManagerHandler;

class ITempsManager {
public:
    // The run's folder; empty when it could not be made (the caller reports and stops).
    virtual std::wstring GetRunTempFolder() = 0;
    // The open archive's folder; empty when none is open or it could not be made.
    virtual std::wstring GetTempFolder() = 0;
    // A new unique name inside the open archive's folder, not created; empty without that
    // folder. Two calls within one millisecond give the same name unless the first was created.
    virtual std::wstring GetUniqueTempPath() = 0;
    // The name under which an item is stored in a temporary folder.
    virtual std::wstring GetTempFileName(const std::wstring& itemName) = 0;
    // Stores the handler (not owned) and makes the run's folder.
    virtual void SetHandler(ITempsManagerHandler* handler) = 0;
    // Offers the changed files first (CheckAllModifiedFiles), then drops every registration and
    // replaces the archive's folder by a new one. A folder that still holds unsettled changes
    // stays on disk, and the handler is told.
    virtual void OpenTempFolder() = 0;
    // The same, and no new folder is made.
    virtual void CloseTempFolder() = 0;
    // A file extracted for viewing: its path on disk, its path in the archive and the password
    // it was extracted with. The first registration starts watching the archive's folder.
    virtual void RegisterFile(const std::wstring& path, const std::wstring& pathInArchive,
                              const std::wstring& password) = 0;
    virtual void UnregisterFile(const std::wstring& path) = 0;
    // Asks about the first changed file, if any: one file per call.
    virtual void CheckModifiedFiles() = 0;
    // Asks about every changed file, one after the other, so that no change is lost without a
    // question. The application calls it before it closes or replaces the open archive, while
    // the archive the files came from is still open; OpenTempFolder and CloseTempFolder call it
    // again for what changed since. Does nothing while a question is open.
    virtual void CheckAllModifiedFiles() = 0;
    virtual ~ITempsManager() = default;
};
