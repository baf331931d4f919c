// Another program's drag: a window that starts dragging a file list when the left button is
// pressed on it. Usage: DragSourcePeer <log> <x> <y> <path>...
// Log: "started" as its first step, "ready", "down", "feedback <effect> <x> <y>" at every
// feedback the drag asks for, "result <hr> <effect>" (hexadecimal result).
#include "PeerSupport.h"

#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <vector>

namespace {

// Set by wmain before the window exists; the window procedure and GiveFeedback have no other way
// to reach the log.
PeerLog* g_log;
// The paths from the command line after x and y. GetData builds a fresh list from them on each
// call.
std::vector<std::wstring> g_paths;

// COM reference counting for objects created on the stack in WindowProcedure. The count starts at
// 1 and nothing deletes, so the objects live only until the handler returns, after DoDragDrop has
// finished.
template <class Interface>
class Unknown : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        // Answers only IUnknown and the one wrapped interface; anything else gets E_NOINTERFACE
        // and a null pointer.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }   // lives on the stack

private:
    ULONG references_ = 1;
};

class Source : public Unknown<IDropSource> {
public:
    // Escape cancels, and a held left button continues the drag. On release it drops only if the
    // last feedback reported an effect; releasing over a window that refused cancels.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override
    {
        if (escape) return DRAGDROP_S_CANCEL;
        if (keys & MK_LBUTTON) return S_OK;
        return effect_ == DROPEFFECT_NONE ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override
    {
        // The drag's tracking asks the target under the cursor, then tells the source: two
        // lines in a row at one place say what the target there answered.
        POINT cursor{};
        ::GetCursorPos(&cursor);
        g_log->Line("feedback %lu %ld %ld", effect, cursor.x, cursor.y);
        // Remembered so that QueryContinueDrag can choose between drop and cancel at release.
        effect_ = effect;
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }

private:
    // Starts at none, so a release before any feedback cancels.
    DWORD effect_ = DROPEFFECT_NONE;
};

class Data : public Unknown<IDataObject> {
public:
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        // Only CF_HDROP in an HGLOBAL is served.
        if (format->cfFormat != CF_HDROP || !(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
        std::wstring list;
        // Each path is followed by its NUL, and one more NUL ends the list. Example: paths "a" and
        // "b" give "a\0b\0\0", 5 units or 10 bytes after the header.
        for (const std::wstring& path : g_paths) list += path + L'\0';
        list += L'\0';
        const size_t size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
        HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
        auto* bytes = static_cast<char*>(::GlobalLock(block));
        auto* header = reinterpret_cast<DROPFILES*>(bytes);
        // The list starts right after the header and is UTF-16. GMEM_ZEROINIT leaves pt and fNC at
        // zero.
        header->pFiles = sizeof(DROPFILES);
        header->fWide = TRUE;
        std::memcpy(bytes + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
        ::GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        // A null pUnkForRelease hands the block to the receiver, which frees it with
        // ReleaseStgMedium.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override
    {
        // Checks the format only, not the medium type.
        return format->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override
    {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        // Enumerates exactly the one format GetData accepts.
        return ::SHCreateStdEnumFmtEtc(1, &format, out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }
};

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // DoDragDrop runs its own loop and returns only after a drop or cancel, so Data and Source
    // stay alive throughout.
    if (message == WM_LBUTTONDOWN) {
        g_log->Line("down");
        Data data;
        Source source;
        DWORD effect = DROPEFFECT_NONE;
        // Offers copy and move; the target's answer decides which.
        const HRESULT result = ::DoDragDrop(&data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
        // Example: a copy drop logs "result 40100 1", which is DRAGDROP_S_DROP and
        // DROPEFFECT_COPY.
        g_log->Line("result %lx %lu", static_cast<unsigned long>(result), effect);
        ::DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY) ::PostQuitMessage(0);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // Needs the log, x, y and at least one path.
    if (argc < 5) return 2;
    PeerLog log(argv[1]);
    // Logged before OLE and the window, so a test can tell that the program started from that it
    // is ready.
    log.Line("started");
    g_log = &log;
    for (int i = 4; i < argc; ++i) g_paths.push_back(argv[i]);
    ::OleInitialize(nullptr);
    // A 120-pixel square with its corner at x, y.
    HWND window = MakePeerWindow(L"RavoTestDragSource", WindowProcedure, _wtoi(argv[2]), _wtoi(argv[3]), 120);
    ::SetForegroundWindow(window);
    // Logged only once the window is shown and foreground, so the test can press on it.
    log.Line("ready");
    MSG message;
    // Ends on the WM_QUIT posted at WM_DESTROY.
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    ::OleUninitialize();
    return 0;
}
