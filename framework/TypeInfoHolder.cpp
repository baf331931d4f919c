/*
 * Loads the registered type library and fetches the interface's type information on the first
 * GetTypeInfo call. It caches that information in info_ under lock_, so concurrent first calls
 * load it only once.
 */
#include "TypeInfoHolder.h"

#include <oleauto.h>

namespace fw {

HRESULT TypeInfoHolder::GetTypeInfo(ITypeInfo** info)
{
    if (!info) return E_POINTER;
    *info = nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    // Either failure leaves info_ empty, so the next call tries the load again.
    if (!info_) {
        handles::ComPtr<ITypeLib> library;
        HRESULT hr = ::LoadRegTypeLib(library_, major_, minor_, LOCALE_NEUTRAL, library.Put());
        if (FAILED(hr)) return hr;
        hr = library->GetTypeInfoOfGuid(iid_, info_.Put());
        if (FAILED(hr)) return hr;
    }
    *info = handles::ComPtr<ITypeInfo>(info_).Detach();
    return S_OK;
}

} // namespace fw
