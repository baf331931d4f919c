/*
 * Runs one thread that asks the shell for the desktop's large and then its small system icon
 * index, which has the shell build both image lists; the destructor joins that thread, so the
 * object's lifetime bounds it.
 */
#include "ShellIconsWarmUp.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

namespace {

void AskForSystemImageLists()
{
    // Any success, S_FALSE included, is balanced by CoUninitialize below; a failed call gets none.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    LPITEMIDLIST desktop = nullptr;
    if (SUCCEEDED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop)) && desktop) {
        SHFILEINFOW info{};
        ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(desktop), 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_PIDL);
        ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(desktop), 0, &info, sizeof(info),
                         SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON);
        ::CoTaskMemFree(desktop);
    }
    if (SUCCEEDED(com)) ::CoUninitialize();
}

} // namespace

ShellIconsWarmUp::ShellIconsWarmUp()
{
    try {
        thread_ = std::thread(&AskForSystemImageLists);
    } catch (...) {
        // Without the thread the view makes the lists itself.
    }
}

ShellIconsWarmUp::~ShellIconsWarmUp()
{
    if (thread_.joinable()) thread_.join();
}
