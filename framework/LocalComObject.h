// IUnknown for the COM objects a program makes for its own use (no module serves them, unlike
// ComObject.h) that offer one interface: a reference count that starts at 1 and is changed with
// interlocked operations, QueryInterface that answers only IUnknown and that interface, and the
// object deleted with its last reference.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <new>
#include <utility>

namespace fw {

template <class Interface>
class LocalComObject : public Interface {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface)) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = ::InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

protected:
    LocalComObject() = default;
    // Virtual: the object is deleted through this class; the slot comes after the interface's.
    virtual ~LocalComObject() = default;
    LocalComObject(const LocalComObject&) = delete;
    LocalComObject& operator=(const LocalComObject&) = delete;

private:
    LONG volatile references_ = 1;
};

// Makes an object for the caller, who owns its one reference: E_INVALIDARG for a null out
// pointer, E_OUTOFMEMORY when it cannot be made.
template <class Object, class Interface, class... Arguments>
HRESULT CreateLocalComObject(Interface** out, Arguments&&... arguments)
{
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    try {
        *out = new Object(std::forward<Arguments>(arguments)...);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

} // namespace fw
