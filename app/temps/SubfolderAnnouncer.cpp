/*
 * Opens each subfolder of a watched folder once, so that a subtree watch that only covers opened
 * subfolders also reports changes inside them.
 */
#include "SubfolderAnnouncer.h"

#include "FolderWalk.h"
#include "Handles.h"

#include <windows.h>

void AnnounceSubfolders(const std::wstring& folder)
{
    // The scan's first report is taken as the folder itself and is never opened.
    bool root = true;
    ScanFolder(
        folder,
        [&root](const std::wstring& path, DWORD attributes) {
            const bool subfolder = !root && (attributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLinkedEntry(attributes);
            root = false;
            if (!subfolder) return;
            // Backup semantics are needed to open a folder; the handle closes when the lambda
            // returns.
            handles::FileHandle opened(::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        },
        true);
}
