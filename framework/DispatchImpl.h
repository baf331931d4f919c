// IDispatch of a dual interface answered from its type information (TypeInfoHolder): one type
// information, names and calls as the type library describes them.
#pragma once

#include "Handles.h"
#include "TypeInfoHolder.h"

#include <windows.h>
#include <oaidl.h>

namespace fw {

// iid and library point to the interface and type library identifiers; major and minor give the
// library version, and all four go to the shared TypeInfoHolder.
template <class Interface, const IID* iid, const GUID* library, WORD major = 1, WORD minor = 0>
class DispatchImpl : public Interface {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }

    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** info) override
    {
        // info is cleared before the index check so that a failed call never leaves the caller's
        // pointer uninitialised.
        if (!info) return E_POINTER;
        *info = nullptr;
        // Only index 0 exists, which matches the count of 1 reported above.
        if (index != 0) return DISP_E_BADINDEX;
        return Holder().GetTypeInfo(info);
    }

    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        // IDispatch reserves riid and requires IID_NULL here; anything else is refused before the
        // type information is loaded.
        if (!::IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
        handles::ComPtr<ITypeInfo> info;
        HRESULT hr = Holder().GetTypeInfo(info.Put());
        return FAILED(hr) ? hr : info->GetIDsOfNames(names, count, ids);
    }

    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override
    {
        if (!::IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
        handles::ComPtr<ITypeInfo> info;
        HRESULT hr = Holder().GetTypeInfo(info.Put());
        if (FAILED(hr)) return hr;
        // ITypeInfo::Invoke calls through the vtable of the pointer it is given, so it must be
        // this object viewed as Interface, whose layout the type information describes.
        return info->Invoke(static_cast<Interface*>(this), id, flags, params, result, exception, argumentError);
    }

private:
    static TypeInfoHolder& Holder()
    {
        // A function-local static: there is one holder per template instantiation, built on the
        // first call and shared by every object of that type.
        static TypeInfoHolder holder(*library, major, minor, *iid);
        return holder;
    }
};

} // namespace fw
