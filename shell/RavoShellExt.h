// The COM class that the file manager creates for the context menu of files and folders, and
// for files dropped onto an archive: it turns the shell's interfaces into calls on its
// ContextMenu. No exception leaves one of its methods.
#pragma once

#include "ContextMenu.h"
#include "framework/DispatchImpl.h"
#include "RavoShellIds.h"

#include <windows.h>
#include <oleidl.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

namespace ravoshell {

// The class's dual interface; it has no members of its own.
struct IRavoShellExt : public IDispatch {
};

class CRavoShellExt : public fw::DispatchImpl<IRavoShellExt, &IID_IRavoShellExt, &LIBID_RavoShellLib,
                                              RAVOSHELL_LIB_MAJOR, RAVOSHELL_LIB_MINOR>,
                      public IShellExtInit,
                      public IContextMenu3,
                      public IDropTarget,
                      public IPersistFile {
public:
    CRavoShellExt();
    virtual ~CRavoShellExt() = default;

    void* FindInterface(REFIID iid) noexcept;

    // IShellExtInit
    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE folder, IDataObject* data, HKEY programKey) override;

    // IContextMenu, IContextMenu2, IContextMenu3
    STDMETHODIMP QueryContextMenu(HMENU menu, UINT position, UINT firstId, UINT lastId, UINT flags) override;
    STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* info) override;
    STDMETHODIMP GetCommandString(UINT_PTR command, UINT type, UINT* reserved, CHAR* name, UINT size) override;
    STDMETHODIMP HandleMenuMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    STDMETHODIMP HandleMenuMsg2(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    // IDropTarget
    STDMETHODIMP DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

    // IPersistFile
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    STDMETHODIMP IsDirty() override;
    STDMETHODIMP Load(LPCOLESTR fileName, DWORD mode) override;
    STDMETHODIMP Save(LPCOLESTR fileName, BOOL remember) override;
    STDMETHODIMP SaveCompleted(LPCOLESTR fileName) override;
    STDMETHODIMP GetCurFile(LPOLESTR* fileName) override;

    virtual void OnMeasureItem(MEASUREITEMSTRUCT* item, LRESULT* result);
    virtual void OnDrawItem(DRAWITEMSTRUCT* item, LRESULT* result);

private:
    std::vector<std::wstring> dropFiles_;
    std::wstring dropTargetPath_;
    std::unique_ptr<ContextMenu> menuHandler_;
};

} // namespace ravoshell
