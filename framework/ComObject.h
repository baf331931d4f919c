// COM objects made from an implementation class T, alone or as a part of an aggregate.
//
// T derives from its interfaces and leaves IUnknown's methods to these wrappers. It has a
// default constructor and answers `void* FindInterface(REFIID) noexcept` with the pointer of
// the asked interface, its first interface for IUnknown, or null. Objects of the single-
// threaded model: the count is not interlocked. Each object holds a lock on the module for its
// lifetime.
#pragma once

#include "ComModule.h"
#include "Handles.h"

#include <windows.h>
#include <unknwn.h>

namespace fw {

// A lock on the module for the holder's lifetime.
class ModuleLock {
public:
    explicit ModuleLock(ComModule& module) : module_(module) { module_.Lock(); }
    ~ModuleLock() { module_.Unlock(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;

private:
    ComModule& module_;
};

// Counts one reference less; the object goes with the last.
template <class Object>
ULONG ReleaseCounted(Object* object, ULONG& references)
{
    const ULONG count = --references;
    if (count == 0) delete object;
    return count;
}

// The lock is taken before T is made and given back after T is gone.
template <class T>
class ComObject final : private ModuleLock, public T {
public:
    explicit ComObject(ComModule& module) : ModuleLock(module) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = this->FindInterface(iid);
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override { return ReleaseCounted(this, refs_); }

private:
    ULONG refs_ = 0;
};

// T inside an aggregate: every IUnknown call goes to the outer object.
template <class T>
class ContainedObject final : public T {
public:
    explicit ContainedObject(IUnknown* outer) : outer_(outer) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override { return outer_->QueryInterface(iid, object); }
    STDMETHODIMP_(ULONG) AddRef() override { return outer_->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return outer_->Release(); }

private:
    IUnknown* outer_;   // not counted: the outer object owns this one
};

// The inner unknown that the outer object holds: it owns the contained T and answers IUnknown
// itself; every other interface is T's, counted on the outer object.
template <class T>
class AggregatedObject final : public IUnknown {
public:
    AggregatedObject(ComModule& module, IUnknown* outer) : lock_(module), contained_(outer) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        if (::IsEqualIID(iid, IID_IUnknown)) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *object = contained_.FindInterface(iid);
        if (!*object) return E_NOINTERFACE;
        static_cast<IUnknown*>(*object)->AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override { return ReleaseCounted(this, refs_); }

private:
    ModuleLock lock_;
    ULONG refs_ = 0;
    ContainedObject<T> contained_;
};

// The ObjectCreator of T: a plain object without an outer one, else a part of the aggregate.
// An object that does not answer the interface is destroyed again.
template <class T>
HRESULT CreateComObject(ComModule& module, IUnknown* outer, REFIID iid, void** object)
{
    IUnknown* made = nullptr;
    if (outer) {
        made = new AggregatedObject<T>(module, outer);
    } else {
        auto* plain = new ComObject<T>(module);
        made = static_cast<IUnknown*>(plain->FindInterface(IID_IUnknown));
    }
    handles::ComPtr<IUnknown> holder(made);
    return holder->QueryInterface(iid, object);
}

} // namespace fw
