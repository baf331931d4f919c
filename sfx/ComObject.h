// Reference counting for the objects this program hands to the format library. The library
// may hold them on its own threads, so the count is interlocked.
#pragma once

#include "LibraryInterfaces.h"

namespace sfx {

class RefCounted {
protected:
    ULONG AddRefImpl() { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG DropRef() { return static_cast<ULONG>(InterlockedDecrement(&refs_)); }
private:
    LONG refs_ = 0;
};

} // namespace sfx

// In the final class: the object deletes itself as what it is.
#define SFX_UNKNOWN_METHODS                                                                  \
    ULONG STDMETHODCALLTYPE AddRef() override { return AddRefImpl(); }                       \
    ULONG STDMETHODCALLTYPE Release() override                                               \
    {                                                                                        \
        ULONG left = DropRef();                                                              \
        if (left == 0) delete this;                                                          \
        return left;                                                                         \
    }
