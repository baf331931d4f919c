/*
 * Serves a fixed list of global-memory blocks through IDataObject, each under its format record.
 * GetData and QueryGetData look a request up with Find, and GetData hands out a fresh copy of the
 * matched block, which the receiver frees. EnumFormatEtc lists the stored formats in their stored
 * order. Setting data and advise sinks are refused. CreateDataObject builds the object over the
 * records it is given.
 */
#include "DataObject.h"

#include "LocalComObject.h"
#include "FileDropList.h"

#include <shlobj.h>

namespace fw {

namespace {

class DataObject final : public LocalComObject<IDataObject> {
public:
    explicit DataObject(std::vector<DataRecord> records) : records_(std::move(records))
    {
        // Clearing the target device here means EnumFormatEtc hands out formats without a device
        // pointer.
        for (DataRecord& record : records_) record.format.ptd = nullptr;
    }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* request, STGMEDIUM* medium) override
    {
        if (!request || !medium) return E_INVALIDARG;
        const DataRecord* record = Find(*request);
        // Find also matches a record whose medium shares a bit with the request but is not
        // TYMED_HGLOBAL. This check turns that case into DV_E_FORMATETC.
        if (!record || !(record->format.tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
        LockedCopy copy(record->block.Get());
        // An empty copy can come from a null or unlockable source, a zero-size block, or a failed
        // allocation. All of these are reported as E_OUTOFMEMORY.
        if (!copy.block) return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->pUnkForRelease = nullptr;
        medium->hGlobal = copy.block.Release();   // the receiver frees the copy
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* request) override
    {
        return request && Find(*request) ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        if (out) out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override
    {
        // Only the get direction is listed; setting data is not supported.
        if (direction != DATADIR_GET) return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        for (const DataRecord& record : records_) formats.push_back(record.format);
        return ::SHCreateStdEnumFmtEtc(static_cast<UINT>(formats.size()), formats.data(), out);
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    // A copy of a block, made under its lock.
    struct LockedCopy {
        explicit LockedCopy(HGLOBAL source)
        {
            const void* bytes = source ? ::GlobalLock(source) : nullptr;
            if (!bytes) return;
            // The copy is taken while the source is locked, and the source is unlocked straight
            // after.
            block = CopyToGlobal(bytes, ::GlobalSize(source));
            ::GlobalUnlock(source);
        }
        fw::GlobalBlock block;
    };

    // The first record of the request's format and aspect whose medium shares a kind with the
    // request's; the target device and the index are not compared.
    const DataRecord* Find(const FORMATETC& request) const
    {
        for (const DataRecord& record : records_) {
            // With several matching records, the first in vector order wins.
            if (record.format.cfFormat == request.cfFormat && record.format.dwAspect == request.dwAspect &&
                (record.format.tymed & request.tymed) != 0)
                return &record;
        }
        return nullptr;
    }

    std::vector<DataRecord> records_;
};

} // namespace

HRESULT CreateDataObject(std::vector<DataRecord> records, IDataObject** out)
{
    return CreateLocalComObject<DataObject>(out, std::move(records));
}

} // namespace fw
