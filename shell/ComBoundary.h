// The extension's COM methods and exports: an error inside becomes a result code, never an
// exception that crosses into the caller.
#pragma once

#include <windows.h>

#include <new>

namespace ravoshell {

template <class Body>
HRESULT Guarded(Body body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

} // namespace ravoshell
