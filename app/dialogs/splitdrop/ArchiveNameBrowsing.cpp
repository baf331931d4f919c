/*
 * Runs the archive-name dialog modally and copies its path, and for BrowseForArchive its format,
 * out only when it closes with 1.
 */
#include "ArchiveNameBrowsing.h"

#include "dialogs/add/CreateArchiveDlg.h"

bool BrowseForArchive(HWND owner, bool openMode, std::wstring& path, CompressorInfo& format)
{
    CreateArchiveDlg dialog(owner, openMode);
    if (dialog.DoModal(path) != 1) return false;
    path = dialog.GetArchivePath();
    dialog.GetCompressorInfo(format);
    return true;
}

bool BrowseForFileOfType(HWND owner, const std::wstring& extension, std::wstring& path)
{
    CreateArchiveDlg dialog(owner, extension);
    if (dialog.DoModal(path) != 1) return false;
    path = dialog.GetArchivePath();
    return true;
}
