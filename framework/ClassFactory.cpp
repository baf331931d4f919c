/*
 * Serves one COM class through a factory that the module makes once and caches. CreateInstance
 * turns away aggregation requests for any interface other than IUnknown. It then calls the class's
 * creator and converts anything thrown into a result code.
 */
#include "ClassFactory.h"

#include <new>

namespace fw {

namespace {

class CachedClassFactory final : public IClassFactory {
public:
    CachedClassFactory(ComModule& module, ObjectCreator create) : module_(module), create_(create) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!::IsEqualIID(iid, IID_IUnknown) && !::IsEqualIID(iid, IID_IClassFactory)) return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }

    STDMETHODIMP_(ULONG) AddRef() override
    {
        LONG count = ::InterlockedIncrement(&refs_);
        // Only the step from 1 to 2 locks the module. Trace it: the module holds 1; client A's
        // AddRef makes 2 and locks; client B's makes 3; B's Release gives 2; A's Release gives 1
        // and unlocks.
        if (count == 2) module_.Lock();
        return static_cast<ULONG>(count);
    }

    STDMETHODIMP_(ULONG) Release() override
    {
        LONG count = ::InterlockedDecrement(&refs_);
        // The count reaches 0 only when the module drops its own reference.
        if (count == 0) delete this;
        else if (count == 1) module_.Unlock();
        return static_cast<ULONG>(count);
    }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        // An aggregate asks its part for its own unknown first, and for nothing else.
        if (outer && !::IsEqualIID(iid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
        try {
            // A bad_alloc becomes E_OUTOFMEMORY and anything else becomes E_UNEXPECTED, so nothing
            // thrown crosses the COM boundary.
            return create_(module_, outer, iid, object);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_UNEXPECTED;
        }
    }

    STDMETHODIMP LockServer(BOOL lock) override
    {
        if (lock) module_.Lock();
        else module_.Unlock();
        return S_OK;
    }

private:
    ComModule& module_;
    ObjectCreator create_;
    LONG volatile refs_ = 0;
};

} // namespace

HRESULT MakeCachedClassFactory(ComModule& module, ObjectCreator create, handles::ComPtr<IClassFactory>& out)
{
    // The nothrow new lets an allocation failure return E_OUTOFMEMORY instead of throwing.
    auto* factory = new (std::nothrow) CachedClassFactory(module, create);
    if (!factory) return E_OUTOFMEMORY;
    out = factory;
    return S_OK;
}

} // namespace fw
