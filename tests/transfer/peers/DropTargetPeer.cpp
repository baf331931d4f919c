// Another program's drop target: a window that takes file lists, copying or moving as told, and
// logs what it receives. Usage: DropTargetPeer <log> <x> <y> copy|move
// Log: "started" as its first step, "ready", "enter <count>", "over" at every move or tick over
// it, "leave", then for a drop "drop <count>", one line "file|folder|missing <path>" per path as
// the disk has it at that moment, and "dropped".
// It runs until it is closed.
#include "PeerSupport.h"

#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> ReadList(IDataObject* data)
{
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium))) return std::vector<std::wstring>();
    std::vector<std::wstring> paths = PathsOf(static_cast<HDROP>(medium.hGlobal));
    ::ReleaseStgMedium(&medium);
    return paths;
}

class Target : public IDropTarget {
public:
    Target(PeerLog& log, bool move) : log_(log), move_(move) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropTarget) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }   // lives as long as the program
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        log_.Line("enter %u", static_cast<unsigned>(ReadList(data).size()));
        Choose(effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override
    {
        log_.Line("over");
        Choose(effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        log_.Line("leave");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        const std::vector<std::wstring> paths = ReadList(data);
        log_.Line("drop %u", static_cast<unsigned>(paths.size()));
        for (const std::wstring& path : paths) {
            const DWORD attributes = ::GetFileAttributesW(path.c_str());
            const char* kind = attributes == INVALID_FILE_ATTRIBUTES       ? "missing"
                               : (attributes & FILE_ATTRIBUTE_DIRECTORY) ? "folder"
                                                                           : "file";
            log_.Line("%s %s", kind, PeerLog::Utf8(path).c_str());
        }
        Choose(effect);
        log_.Line("dropped");
        return S_OK;
    }

private:
    void Choose(DWORD* effect) const
    {
        const DWORD wanted = move_ ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
        *effect = (*effect & wanted) ? wanted : DROPEFFECT_NONE;
    }

    PeerLog& log_;
    bool move_;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 5) return 2;
    PeerLog log(argv[1]);
    log.Line("started");
    ::OleInitialize(nullptr);
    HWND window = MakePeerWindow(L"RavoTestDropTarget", ::DefWindowProcW, _wtoi(argv[2]), _wtoi(argv[3]), 200);
    Target target(log, std::wstring(argv[4]) == L"move");
    ::RegisterDragDrop(window, &target);
    log.Line("ready");
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_CLOSE && message.hwnd == window) break;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    ::RevokeDragDrop(window);
    ::DestroyWindow(window);
    ::OleUninitialize();
    return 0;
}
