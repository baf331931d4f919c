#include "TempsHandler.h"

#include "MessageBoxes.h"

namespace {
const int kTextFileChanged = 217;     // "%1% has been changed ... update it in the archive?"
const int kTextProgramName = 135;
const int kTextNoTempFolder = 288;
const int kTextFilesKept = 377;       // "Changed files ... have been kept in %1%."
} // namespace

TempsHandler::TempsHandler(const WriteBackFunction& writeBack) : writeBack_(writeBack)
{
}

int TempsHandler::AskUpdate(const std::wstring& path)
{
    const int answer = ShowQuestion(MessageFormat(kTextFileChanged) % path, MessageFormat(kTextProgramName), MB_YESNO);
    if (answer == IDYES) return WriteBack;
    if (answer == IDNO) return StopWatching;
    return KeepWatching;
}

bool TempsHandler::UpdateArchive(const std::wstring& path, const std::wstring& pathInArchive,
                                 const std::wstring& password)
{
    if (!writeBack_) return false;
    const std::vector<std::pair<std::wstring, std::wstring>> files(1, std::make_pair(path, pathInArchive));
    return writeBack_(files, password);
}

void TempsHandler::ReportTempFolderError(const std::wstring&)
{
    // The folder's path is not shown; the text points at the setting.
    ShowError(MessageFormat(kTextNoTempFolder), MessageFormat(kTextProgramName), MB_OK);
}

void TempsHandler::ReportKeptFiles(const std::wstring& folder)
{
    ShowWarning(MessageFormat(kTextFilesKept) % folder, MessageFormat(kTextProgramName), MB_OK);
}
