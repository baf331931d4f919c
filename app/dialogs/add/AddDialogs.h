// The dialogs the add commands ask through, behind one face so that the commands can be driven
// without windows. GUI thread only.
#pragma once

#include "addfiles/AddDlgLogic.h"
#include "CompressorInfo.h"
#include "CompressorProperties.h"

#include <windows.h>

#include <string>

// What the user chose in the archive-name dialog of a new archive.
struct NewArchiveChoice {
    std::wstring path;               // the archive, with its extension
    CompressorInfo format;           // the format of the chosen filter or of the name's extension
    std::wstring singleFile;         // the file chosen for a single-file format; empty otherwise
    CompressorProperties properties; // its compression settings, with singleFile
};

class IAddDialogs {
public:
    virtual ~IAddDialogs() = default;
    // The archive-name dialog in new mode, starting from the path (its folder and name); false
    // when cancelled.
    virtual bool AskNewArchive(HWND owner, const std::wstring& initialPath, NewArchiveChoice& choice) = 0;
    // The add-files dialog for the format (volumes offered only for a new archive); false when
    // cancelled, and then files and settings are as they were.
    virtual bool AskFilesToAdd(HWND owner, const CompressorInfo& format, bool newArchive, AddItemList& files,
                               CompressorProperties& settings) = 0;
};

// The windows of the program.
IAddDialogs& GetWindowAddDialogs();
