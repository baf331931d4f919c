// The archive-name dialog. In open mode it asks for an existing archive: one filter for every
// archive the engine reads, then the filters of the resource library; a name typed without its
// extension finds the archive that has one of the supported extensions. The dialog starts in
// the folder last opened from and remembers the new one.
//
// New mode (naming an archive to create, with the formats the engine writes) comes with the
// creation of archives.
#pragma once

#include "CompressorInfo.h"

#include <windows.h>

#include <string>
#include <vector>

class CreateArchiveDlg {
public:
    CreateArchiveDlg(HWND parent, bool openMode);
    ~CreateArchiveDlg();
    CreateArchiveDlg(const CreateArchiveDlg&) = delete;
    CreateArchiveDlg& operator=(const CreateArchiveDlg&) = delete;

    // Starts in the initial path's folder with its name, or, when it is empty, in the folder
    // last opened from. 1 when the user chose a name, 0 otherwise.
    int DoModal(const std::wstring& initialPath);
    // The chosen archive, its extension found as described above.
    std::wstring GetArchivePath() const { return path_; }
    // The writable format whose extensions hold the chosen archive's; empty when none does.
    CompressorInfo GetCompressorInfo() const;

private:
    HWND parent_;
    bool openMode_;
    std::wstring path_;
};

// The chosen name when a file of that name exists; else the name with the first of the
// extensions (without the dot) under which a file exists; else the name as it is.
std::wstring ResolveArchiveName(const std::wstring& path, const std::vector<std::wstring>& extensions);
