// Shell shortcut (.lnk) files.
#include "PathUtils.h"
#include "Handles.h"

#include <objbase.h>
#include <shlobj.h>

// Needs COM to be initialised on the calling thread.
bool CreateShellShortcut(const std::wstring& linkPath, const std::wstring& targetPath,
                         const std::wstring& description) {
    handles::ComPtr<IShellLinkW> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.Put()));
    if (FAILED(hr) || !link) return false;
    handles::ComPtr<IPersistFile> file;
    hr = link.QueryInterface(IID_IPersistFile, file);
    if (FAILED(hr) || !file) return false;

    link->SetPath(targetPath.c_str());
    hr = link->SetWorkingDirectory(GetDirectoryPart(targetPath).c_str());
    if (hr == S_OK) {
        link->SetDescription(description.c_str());
        hr = file->Save(linkPath.c_str(), TRUE);
    }
    return hr == S_OK;
}
