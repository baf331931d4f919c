// The add-files dialog as its front sees it, and the front as the dialog sees it.
#pragma once

#include "addfiles/IAddFilesBase.h"

#include <windows.h>

#include <string>

class ICompressAddFilesDlg : public IAddFilesBase {
public:
    // The option template's window; null outside a run.
    virtual HWND GetWindow() = 0;
    // The text of the file-name box: a name, several quoted names, or a mask.
    virtual std::wstring GetTypedName() = 0;
    // The folder the dialog showed when the controls were last read.
    virtual std::wstring GetCurrentFolder() = 0;
};

class ICompressAddFilesDlgHandler {
public:
    virtual ~ICompressAddFilesDlgHandler() = default;
    // The compression button: the compression dialog, then the new description.
    virtual void OnChangeCompression() = 0;
    // The mode button: the files of the shown folder that match the typed mask.
    virtual void OnAddByMask() = 0;
    // Collects the chosen items, asks for a password when encrypting, takes the volume size;
    // false keeps the dialog open.
    virtual bool OnCommit() = 0;
};
