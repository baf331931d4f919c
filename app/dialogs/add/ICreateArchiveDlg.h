// The archive-name dialog's two faces: the dialog window as the front drives it (the system's
// newer file dialog, or before it the classic Open and Save dialogs), and the front as the
// window reports to it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class ICreateArchiveDlgHandler {
public:
    // The user chose another filter (1-based).
    virtual void OnTypeChange(int number) = 0;
    // The user confirmed a name; false refuses it and the dialog stays open.
    virtual bool OnOk() = 0;

protected:
    ~ICreateArchiveDlgHandler() = default;
};

class ICreateArchiveDlg {
public:
    // 1 when the user confirmed a name; any other value when not.
    virtual int DoModal() = 0;
    // The full path chosen; valid inside OnOk and after DoModal returned 1.
    virtual std::wstring GetFileName() = 0;
    // Puts a name into the file-name box while the dialog is shown.
    virtual void SetFileName(const std::wstring& name) = 0;
    // Filters as NUL-terminated texts, name then pattern for each, ending with an empty text.
    virtual void SetFilters(const std::wstring& list) = 0;
    virtual void AddFilter(const std::wstring& name, const std::wstring& pattern) = 0;
    // 1-based, before or while the dialog is shown.
    virtual void SetFilterIndex(int number) = 0;
    virtual int GetFilterIndex() = 0;
    // The dialog's window; null as long as it is not known.
    virtual HWND GetWindow() = 0;
    // Where the dialog opens and the name it proposes; before DoModal.
    virtual void SetFolderAndFileName(const std::wstring& folder, const std::wstring& name) = 0;
    virtual ~ICreateArchiveDlg() = default;
};

// The dialog window for the platform: the system's newer file dialog from major version 6 on,
// the classic dialogs before it.
ICreateArchiveDlg* MakeCreateArchiveDlgImpl(ICreateArchiveDlgHandler* handler, bool open, HWND owner);
ICreateArchiveDlg* MakeClassicCreateArchiveDlgImpl(ICreateArchiveDlgHandler* handler, bool open, HWND owner);
ICreateArchiveDlg* MakeVistaCreateArchiveDlgImpl(ICreateArchiveDlgHandler* handler, bool open, HWND owner);

// Chooses the dialog window in place of the platform's (tests take either road, or a stand-in)
// for its lifetime.
using CreateArchiveDlgMaker = std::function<ICreateArchiveDlg*(ICreateArchiveDlgHandler*, bool open, HWND owner)>;
class CreateArchiveDlgMakerReplacement {
public:
    explicit CreateArchiveDlgMakerReplacement(const CreateArchiveDlgMaker& maker);
    ~CreateArchiveDlgMakerReplacement();
    CreateArchiveDlgMakerReplacement(const CreateArchiveDlgMakerReplacement&) = delete;
    CreateArchiveDlgMakerReplacement& operator=(const CreateArchiveDlgMakerReplacement&) = delete;

private:
    CreateArchiveDlgMaker previous_;
};
