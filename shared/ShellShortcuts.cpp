// Shell shortcut (.lnk) files.
#include "PathUtils.h"
#include "Handles.h"

#include <objbase.h>
#include <shlobj.h>

// Needs COM to be initialised on the calling thread.
bool CreateShellShortcut(const std::wstring& linkPath, const std::wstring& targetPath,
                         const std::wstring& description, const std::wstring& arguments,
                         const std::wstring& iconLocation) {
    // The link object is created in-process through COM. A failed call, or a null pointer despite
    // success, returns false before anything is written.
    handles::ComPtr<IShellLinkW> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.Put()));
    if (FAILED(hr) || !link) return false;
    handles::ComPtr<IPersistFile> file;
    // The same object is queried for IPersistFile, the interface that saves the link to disk.
    hr = link.QueryInterface(IID_IPersistFile, file);
    if (FAILED(hr) || !file) return false;

    // Each setter runs only while every earlier step succeeded, so the first failing HRESULT is
    // kept and Save is skipped. An empty description, argument list or icon leaves that field
    // unset, and the working directory is the target's own folder.
    hr = link->SetPath(targetPath.c_str());
    if (SUCCEEDED(hr)) hr = link->SetWorkingDirectory(GetDirectoryPart(targetPath).c_str());
    if (SUCCEEDED(hr) && !description.empty()) hr = link->SetDescription(description.c_str());
    if (SUCCEEDED(hr) && !arguments.empty()) hr = link->SetArguments(arguments.c_str());
    if (SUCCEEDED(hr) && !iconLocation.empty()) hr = link->SetIconLocation(iconLocation.c_str(), 0);
    if (SUCCEEDED(hr)) hr = file->Save(linkPath.c_str(), TRUE);
    // Only S_OK counts; any other result, even another success code, gives false.
    return hr == S_OK;
}
