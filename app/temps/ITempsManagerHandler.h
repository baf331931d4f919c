// What the temporary files manager asks of the application about a changed temporary file.
#pragma once

#include <string>

class ITempsManagerHandler {
public:
    enum EAnswer { WriteBack = 0, StopWatching = 1, KeepWatching = 2 };

    // Whether the changed file goes back into the archive: one of EAnswer.
    virtual int AskUpdate(const std::wstring& path) = 0;
    // Writes the file back under its path in the archive, encrypted with the password when
    // one is given. False when the write-back cannot run; the manager then keeps the file.
    virtual bool UpdateArchive(const std::wstring& path, const std::wstring& pathInArchive,
                               const std::wstring& password) = 0;
    // A temporary folder could not be made.
    virtual void ReportTempFolderError(const std::wstring& folder) = 0;
    // The archive's folder stays on disk because it holds changed files that did not go back
    // into the archive.
    virtual void ReportKeptFiles(const std::wstring& folder) = 0;
    virtual ~ITempsManagerHandler() = default;
};
