/*
 * Checks a folder in three steps: the text is not empty, the path names a directory, and a new
 * temporary file can be opened there for writing. The probe file is deleted when its handle
 * closes.
 */
#include "TemporaryFolderCheck.h"

#include "foundation/file_toolkit/MappedFile.h"
#include "Handles.h"
#include "PathUtils.h"
#include "resource.h"

#include <windows.h>

boost::optional<MessageFormat> WhyNoTemporaryFilesIn(const std::wstring& folder)
{
    if (folder.empty()) return MessageFormat(IDS_TEMP_FOLDER_NOT_TYPED);
    const DWORD attributes = ::GetFileAttributesW(ToLongPath(folder).c_str());
    // A path that names a file rather than a folder counts as not existing.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return MessageFormat(IDS_FOLDER_DOES_NOT_EXIST) % folder;
    // A file of a name no one else uses, gone again as it is closed.
    const std::wstring probe = CombinePath(folder, L"Ravo-" + NewGuidString() + L".tmp");
    // CREATE_NEW fails instead of overwriting when the name is taken, and share mode 0 keeps
    // others out while the file is open.
    handles::FileHandle file(::CreateFileW(ToLongPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (file) return boost::none;
    const DWORD error = ::GetLastError();
    // The system error from the failed open is added to the message, after the folder name.
    return MessageFormat(IDS_TEMP_FOLDER_NOT_WRITABLE) % folder % std::string(file_toolkit::error_text(error));
}
