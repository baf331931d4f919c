// The archive-name dialog on the system's newer file dialog object: its Open dialog in open
// mode, its Save dialog in new mode (which asks nothing about an existing file: the callers do).
// Its events reach the front through an event sink that lives inside this object. The system
// does not tell the dialog's window; a short-lived thread looks for it, so that the front can
// own the dialogs it opens on top by it. GUI thread only, apart from that thread, which shares
// nothing with this object but a small state of its own.
#pragma once

#include "ICreateArchiveDlg.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>
#include <shobjidl.h>

#include <string>
#include <vector>

// One operation per event of the file dialog's event interfaces, in their order. Only a
// confirmed name and a type change act here.
class IFileDialogNotifier {
public:
    virtual HRESULT OnFileOk(IFileDialog* dialog) = 0;
    virtual void OnFolderChanging(IFileDialog*, IShellItem*) {}
    virtual void OnFolderChange(IFileDialog*) {}
    virtual void OnSelectionChange(IFileDialog*) {}
    virtual void OnShareViolation(IFileDialog*, IShellItem*, FDE_SHAREVIOLATION_RESPONSE*) {}
    virtual void OnTypeChange(IFileDialog* dialog) = 0;
    virtual void OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE*) {}
    virtual void OnItemSelected(IFileDialogCustomize*, DWORD, DWORD) {}
    virtual void OnButtonClicked(IFileDialogCustomize*, DWORD) {}
    virtual void OnCheckButtonToggled(IFileDialogCustomize*, DWORD, BOOL) {}
    virtual void OnControlActivating(IFileDialogCustomize*, DWORD) {}

protected:
    ~IFileDialogNotifier() = default;
};

// The event sink: forwards each event to the notifier. It lives inside its owner; counting
// references does nothing and COM never deletes it.
class CreateArchiveEventHandler final : public IFileDialogEvents, public IFileDialogControlEvents {
public:
    void SetNotifier(IFileDialogNotifier* notifier) { notifier_ = notifier; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 0; }
    ULONG STDMETHODCALLTYPE Release() override { return 0; }

    HRESULT STDMETHODCALLTYPE OnFileOk(IFileDialog* dialog) override;
    HRESULT STDMETHODCALLTYPE OnFolderChanging(IFileDialog* dialog, IShellItem* folder) override;
    HRESULT STDMETHODCALLTYPE OnFolderChange(IFileDialog* dialog) override;
    HRESULT STDMETHODCALLTYPE OnSelectionChange(IFileDialog* dialog) override;
    HRESULT STDMETHODCALLTYPE OnShareViolation(IFileDialog* dialog, IShellItem* item,
                                               FDE_SHAREVIOLATION_RESPONSE* response) override;
    HRESULT STDMETHODCALLTYPE OnTypeChange(IFileDialog* dialog) override;
    HRESULT STDMETHODCALLTYPE OnOverwrite(IFileDialog* dialog, IShellItem* item,
                                          FDE_OVERWRITE_RESPONSE* response) override;
    HRESULT STDMETHODCALLTYPE OnItemSelected(IFileDialogCustomize* customize, DWORD control, DWORD item) override;
    HRESULT STDMETHODCALLTYPE OnButtonClicked(IFileDialogCustomize* customize, DWORD control) override;
    HRESULT STDMETHODCALLTYPE OnCheckButtonToggled(IFileDialogCustomize* customize, DWORD control,
                                                   BOOL checked) override;
    HRESULT STDMETHODCALLTYPE OnControlActivating(IFileDialogCustomize* customize, DWORD control) override;

private:
    IFileDialogNotifier* notifier_ = nullptr;
};

class CreateArchiveDlgVistaImpl : public ICreateArchiveDlg, private IFileDialogNotifier {
public:
    // Makes and configures the system's dialog object; a failure leaves a dialog whose DoModal
    // answers 3 at once. COM must be initialised on this thread (the program does it at start).
    CreateArchiveDlgVistaImpl(ICreateArchiveDlgHandler* handler, HWND owner, bool openMode);
    ~CreateArchiveDlgVistaImpl() override;
    CreateArchiveDlgVistaImpl(const CreateArchiveDlgVistaImpl&) = delete;
    CreateArchiveDlgVistaImpl& operator=(const CreateArchiveDlgVistaImpl&) = delete;

    // 1 after an accepted name, 2 when the dialog ended without one, 3 after Cancel or when the
    // dialog could not be shown.
    int DoModal() override;
    std::wstring GetFileName() override;
    void SetFileName(const std::wstring& name) override;
    void SetFilters(const std::wstring& list) override;
    void AddFilter(const std::wstring& name, const std::wstring& pattern) override;
    void SetFilterIndex(int number) override;
    int GetFilterIndex() override;
    HWND GetWindow() override;
    void SetFolderAndFileName(const std::wstring& folder, const std::wstring& name) override;

    bool IsMade() const { return made_; }

    // The state the window search shares with its thread.
    struct WindowSearch;

private:
    HRESULT OnFileOk(IFileDialog* dialog) override;
    void OnTypeChange(IFileDialog* dialog) override;
    void StartWindowSearch();
    void StopWindowSearch();

    IFileDialog* dialog_ = nullptr;
    CreateArchiveEventHandler sink_;
    IFileDialogEvents* events_ = nullptr;
    ICreateArchiveDlgHandler* handler_;
    HWND owner_;
    boost::shared_ptr<WindowSearch> search_;
    std::vector<std::pair<std::wstring, std::wstring>> filters_;
    bool made_ = false;
    bool advised_ = false;
    bool openMode_;
    int result_ = 3;
    DWORD cookie_ = 0;
    int filterNumber_ = 0;
    std::wstring acceptedName_;   // the name the front accepted, once it has
};

// Whether the volume of the root (C:\ or \\server\share\) can be read now, without the system's
// box that asks for a medium.
bool IsVolumeReady(const std::wstring& root);
// The root of a path: the drive or the share with its separator; empty for a relative path.
std::wstring RootOfPath(const std::wstring& path);
