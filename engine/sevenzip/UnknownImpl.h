// Reference counting of the objects the engine hands to the format library. The
// counts are interlocked: handlers may take and drop references on worker threads.
#pragma once

#include <windows.h>

#define RAVO_UNKNOWN_REFCOUNT                                                         \
public:                                                                               \
    ULONG STDMETHODCALLTYPE AddRef() override {                                       \
        return static_cast<ULONG>(::InterlockedIncrement(&refCount_));                \
    }                                                                                 \
    ULONG STDMETHODCALLTYPE Release() override {                                      \
        LONG count = ::InterlockedDecrement(&refCount_);                              \
        if (count == 0) delete this;                                                  \
        return static_cast<ULONG>(count);                                             \
    }                                                                                 \
                                                                                      \
private:                                                                              \
    LONG refCount_ = 0;                                                               \
                                                                                      \
public:

// Hands out `object` as the interface asked for, with one more reference.
template <class Interface>
inline HRESULT HandOutInterface(Interface* object, void** out) {
    *out = object;
    object->AddRef();
    return S_OK;
}
