// The shell extension as a file manager meets it, for bench.py:
//   first-menu  the first menu in a fresh process: RavoShell.dll loaded, its class made (the
//               provider loads Lexorn.dll and Tarnel.dll, the engine lists the formats of 7z.dll,
//               both are freed), one selection initialised, the menu built and measured
//   minimal     the least a host could do for the same knowledge: load 7z.dll and read the names
//               of its formats
//   later       later menus for 10,000 paths ("later-menu-ms", the median), and a hand-over of
//               1,000 dropped paths to a window of this process that takes them ("hand-over-ms")
// The libraries are those of the build's bin folder beside this program's folder.
#include "DropDataObject.h"
#include "Handles.h"
#include "PathUtils.h"
#include "RavoShellIds.h"
#include "Timing.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using handles::ComPtr;

// The deliverables' folder beside this benchmark's own.
std::wstring BinFolder() { return GetDirectoryPart(GetModuleDirectory()) + L"\\bin"; }

class Extension {
public:
    Extension() : module_(::LoadLibraryW((BinFolder() + L"\\RavoShell.dll").c_str())) {}

    ComPtr<IContextMenu3> NewObject() const
    {
        using Entry = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
        auto entry =
            reinterpret_cast<Entry>(reinterpret_cast<void*>(::GetProcAddress(module_.Get(), "DllGetClassObject")));
        ComPtr<IClassFactory> factory;
        ComPtr<IContextMenu3> object;
        if (entry && SUCCEEDED(entry(ravoshell::CLSID_RavoShellExt, IID_IClassFactory,
                                     reinterpret_cast<void**>(factory.Put()))))
            factory->CreateInstance(nullptr, IID_IContextMenu3, reinterpret_cast<void**>(object.Put()));
        return object;
    }

private:
    handles::ModuleHandle module_;
};

// Initialise, build the menu and measure every item, as a file manager does before it shows it.
int ShowMenu(IContextMenu3* object, const std::vector<std::wstring>& paths)
{
    ComPtr<IShellExtInit> init;
    object->QueryInterface(IID_IShellExtInit, reinterpret_cast<void**>(init.Put()));
    init->Initialize(nullptr, MakeDropDataObject(paths).Get(), nullptr);
    handles::Menu popup(::CreatePopupMenu());
    const int used = HRESULT_CODE(object->QueryContextMenu(popup.Get(), 0, 1, 1000, CMF_NORMAL));
    for (int id = 1; id < 1 + used; ++id) {
        MEASUREITEMSTRUCT measure = {};
        measure.CtlType = ODT_MENU;
        measure.itemID = static_cast<UINT>(id);
        object->HandleMenuMsg2(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure), nullptr);
    }
    return used;
}

int FirstMenu()
{
    Extension extension;
    ComPtr<IContextMenu3> object = extension.NewObject();
    if (!object) return 1;
    std::printf("items %d\n", ShowMenu(object.Get(), {L"D:\\in\\photos.zip"}));
    return 0;
}

int Minimal()
{
    handles::ModuleHandle library(::LoadLibraryW((BinFolder() + L"\\7z.dll").c_str()));
    using Count = HRESULT(WINAPI*)(UINT32*);
    using Property = HRESULT(WINAPI*)(UINT32, PROPID, PROPVARIANT*);
    auto count = reinterpret_cast<Count>(reinterpret_cast<void*>(::GetProcAddress(library.Get(), "GetNumberOfFormats")));
    auto property =
        reinterpret_cast<Property>(reinterpret_cast<void*>(::GetProcAddress(library.Get(), "GetHandlerProperty2")));
    if (!count || !property) return 1;
    UINT32 formats = 0;
    count(&formats);
    std::wstring names;
    for (UINT32 i = 0; i < formats; ++i) {
        PROPVARIANT value;
        ::PropVariantInit(&value);
        if (SUCCEEDED(property(i, 0, &value)) && value.vt == VT_BSTR) names += value.bstrVal + std::wstring(L";");
        ::PropVariantClear(&value);
    }
    std::printf("formats %u\n", static_cast<unsigned>(formats));
    return names.empty() ? 1 : 0;
}

// A window on a thread of its own that takes every hand-over.
class AcceptingWindow {
public:
    AcceptingWindow()
    {
        thread_ = std::thread([this] {
            WNDCLASSW windowClass = {};
            windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                return message == WM_COPYDATA ? 1 : ::DefWindowProcW(window, message, wParam, lParam);
            };
            windowClass.hInstance = ::GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"RavoShellBenchWindow";
            ::RegisterClassW(&windowClass);
            HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"pack.zip - Ravo", WS_OVERLAPPED, 0, 0,
                                            100, 50, nullptr, nullptr, windowClass.hInstance, nullptr);
            threadId_ = ::GetCurrentThreadId();
            MSG message;
            while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
            ::DestroyWindow(window);
        });
        while (!threadId_) std::this_thread::yield();
    }
    ~AcceptingWindow()
    {
        ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }

private:
    std::thread thread_;
    volatile DWORD threadId_ = 0;
};

int Later()
{
    Extension extension;
    ShowMenu(extension.NewObject().Get(), {L"D:\\in\\photos.zip"});   // the first menu of the process

    std::vector<std::wstring> paths;
    for (int i = 0; i < 10000; ++i) paths.push_back(L"D:\\data\\folder\\file " + std::to_wstring(i) + L".txt");
    std::vector<double> menus;
    for (int run = 0; run < 7; ++run) {
        ComPtr<IContextMenu3> object = extension.NewObject();
        const double start = Now();
        ShowMenu(object.Get(), paths);
        menus.push_back(MillisecondsSince(start));
    }
    std::sort(menus.begin(), menus.end());

    AcceptingWindow window;
    std::vector<std::wstring> dropped(paths.begin(), paths.begin() + 1000);
    std::vector<double> handOvers;
    for (int run = 0; run < 7; ++run) {
        ComPtr<IContextMenu3> object = extension.NewObject();
        ComPtr<IDropTarget> target;
        ComPtr<IPersistFile> file;
        object->QueryInterface(IID_IDropTarget, reinterpret_cast<void**>(target.Put()));
        object->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()));
        file->Load(L"D:\\a\\pack.zip", STGM_READ);
        auto data = MakeDropDataObject(dropped);
        DWORD effect = DROPEFFECT_COPY;
        target->DragEnter(data.Get(), 0, {0, 0}, &effect);
        const double start = Now();
        target->Drop(data.Get(), 0, {0, 0}, &effect);
        handOvers.push_back(MillisecondsSince(start));
    }
    std::sort(handOvers.begin(), handOvers.end());
    std::printf("later-menu-ms %.2f\nhand-over-ms %.2f\n", menus[menus.size() / 2], handOvers[handOvers.size() / 2]);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (FAILED(::OleInitialize(nullptr))) return 2;
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    int result = 2;
    if (mode == L"first-menu") result = FirstMenu();
    else if (mode == L"minimal") result = Minimal();
    else if (mode == L"later") result = Later();
    std::fflush(stdout);
    ::OleUninitialize();
    return result;
}
