// The application's answers to the temporary files manager: asks the user whether a changed
// temporary file goes back into the archive, writes it back, and reports a temporary folder
// that could not be made or that was kept for the changed files in it. GUI thread only.
#pragma once

#include "temps/ITempsManagerHandler.h"

#include <boost/function.hpp>

#include <string>
#include <utility>
#include <vector>

// Writes files back into the open archive: pairs of (path on disk, path in the archive) and
// the password to encrypt them with (empty for none). False when the write-back cannot run
// (no archive open, or the archive cannot be changed).
using WriteBackFunction =
    boost::function<bool(const std::vector<std::pair<std::wstring, std::wstring>>& files, const std::wstring& password)>;

class TempsHandler : public ITempsManagerHandler {
public:
    explicit TempsHandler(const WriteBackFunction& writeBack);

    int AskUpdate(const std::wstring& path) override;
    bool UpdateArchive(const std::wstring& path, const std::wstring& pathInArchive,
                       const std::wstring& password) override;
    void ReportTempFolderError(const std::wstring& folder) override;
    void ReportKeptFiles(const std::wstring& folder) override;

private:
    WriteBackFunction writeBack_;
};
