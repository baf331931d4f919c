// What other parts of the program ask the archive view before they add files to the open
// archive (the shell extension's hand-over, dropped and pasted files).
#pragma once

#include <string>

class IAddingFilesHandler {
public:
    IAddingFilesHandler() {}
    // The full path of the open archive; empty when none is open.
    virtual std::wstring GetArchivePath() = 0;
    // An archive is open and files may be added to it.
    virtual bool CanAddFiles() = 0;
    virtual ~IAddingFilesHandler() {}
};
