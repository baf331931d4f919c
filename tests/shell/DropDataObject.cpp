/*
 * Builds an in-memory COM data object that hands out a list of paths in the dropped-file format
 * (CF_HDROP), or one that offers no list at all. Both factories create the same class and differ
 * only in the hasList flag. With the flag set, GetData lays the paths out after a DROPFILES header
 * in one movable global block. The caller owns that block. Every other IDataObject method refuses
 * or is not implemented, so a consumer can only ask for CF_HDROP directly. References are counted
 * with interlocked operations, and the object deletes itself when the count reaches zero.
 */
#include "DropDataObject.h"

#include <shlobj.h>

#include <cstring>

namespace {

class DropDataObject final : public IDataObject {
public:
    // When hasList is false, GetData and QueryGetData refuse every format, whatever paths were
    // given.
    explicit DropDataObject(std::vector<std::wstring> paths, bool hasList) : paths_(std::move(paths)), hasList_(hasList) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        // Only IUnknown and IDataObject are answered; for any other interface the out pointer is
        // left null, as set just above.
        if (!::IsEqualIID(iid, IID_IUnknown) && !::IsEqualIID(iid, IID_IDataObject)) return E_NOINTERFACE;
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG count = ::InterlockedDecrement(&refs_);
        // The decremented count is returned, so a caller sees 0 on the release that destroyed the
        // object.
        if (count == 0) delete this;
        return static_cast<ULONG>(count);
    }

    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (!format || !medium) return E_INVALIDARG;
        // Only an HGLOBAL request for CF_HDROP is served; a request whose tymed lacks
        // TYMED_HGLOBAL is refused even when the format matches.
        if (!hasList_ || format->cfFormat != CF_HDROP || !(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
        // The count starts at 1 for the final empty string that ends the list; each path adds its
        // length plus its own terminator. For example, "a.txt" and "b" give 1 + 6 + 2 = 9
        // characters, and an empty list gives a lone terminator.
        size_t units = 1;
        for (const std::wstring& path : paths_) units += path.size() + 1;
        // GMEM_ZEROINIT supplies every terminator, because the copy below writes only the
        // characters of each path.
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + units * sizeof(wchar_t));
        if (!memory) return E_OUTOFMEMORY;
        auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
        // pFiles is the offset of the list from the start of the block, so the list begins right
        // after the header.
        drop->pFiles = sizeof(DROPFILES);
        drop->fWide = TRUE;
        auto* text = reinterpret_cast<wchar_t*>(drop + 1);
        for (const std::wstring& path : paths_) {
            std::memcpy(text, path.c_str(), path.size() * sizeof(wchar_t));
            // Stepping over one extra character leaves the zeroed terminator between paths in
            // place.
            text += path.size() + 1;
        }
        ::GlobalUnlock(memory);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = memory;
        // A null pUnkForRelease passes ownership of the block to the receiver, who frees it
        // through ReleaseStgMedium.
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override
    {
        // Only the clipboard format is checked here, not tymed.
        return hasList_ && format && format->cfFormat == CF_HDROP ? S_OK : DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        // Clearing ptd keeps the out structure valid even though no canonical format is offered.
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    // The count starts at zero; the first reference comes from whoever takes the new object.
    LONG volatile refs_ = 0;
    std::vector<std::wstring> paths_;
    bool hasList_;
};

} // namespace

handles::ComPtr<IDataObject> MakeDropDataObject(const std::vector<std::wstring>& paths)
{
    // Gives an object whose GetData returns the given paths, in order.
    return handles::ComPtr<IDataObject>(new DropDataObject(paths, true));
}

handles::ComPtr<IDataObject> MakeEmptyDataObject()
{
    // Gives an object with no paths whose GetData and QueryGetData refuse every request.
    return handles::ComPtr<IDataObject>(new DropDataObject({}, false));
}
