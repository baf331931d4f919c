/*
 * Answers the temporary files manager with message boxes and hands write-backs to the function
 * given at construction.
 */
#include "TempsHandler.h"

#include "foundation/MessageBoxes.h"
#include "resource.h"

TempsHandler::TempsHandler(const WriteBackFunction& writeBack) : writeBack_(writeBack)
{
}

int TempsHandler::AskUpdate(const std::wstring& path)
{
    const int answer =
        ShowQuestion(MessageFormat(IDS_ASK_UPDATE_CHANGED_FILE) % path, MessageFormat(IDS_PROGRAM_NAME), MB_YESNO);
    // Yes writes the file back, No stops watching it, and any other answer keeps watching.
    if (answer == IDYES) return WriteBack;
    if (answer == IDNO) return StopWatching;
    return KeepWatching;
}

bool TempsHandler::UpdateArchive(const std::wstring& path, const std::wstring& pathInArchive,
                                 const std::wstring& password)
{
    // Without a write-back function the update reports failure; otherwise the one file goes as a
    // single pair.
    if (!writeBack_) return false;
    const std::vector<std::pair<std::wstring, std::wstring>> files(1, std::make_pair(path, pathInArchive));
    return writeBack_(files, password);
}

void TempsHandler::ReportTempFolderError(const std::wstring&)
{
    // The folder's path is not shown; the text points at the setting.
    ShowError(MessageFormat(IDS_NO_TEMP_FOLDER), MessageFormat(IDS_PROGRAM_NAME), MB_OK);
}

void TempsHandler::ReportKeptFiles(const std::wstring& folder)
{
    ShowWarning(MessageFormat(IDS_CHANGED_FILES_KEPT) % folder, MessageFormat(IDS_PROGRAM_NAME), MB_OK);
}
