// The entry points through which the format library calls back into the engine. The
// library is not C++ code that expects exceptions: nothing may be thrown across it. A
// failure inside (out of memory, an exception from the client's callback) ends the call
// with an error result that the library passes back up as a failed operation.
#pragma once

#include <windows.h>

#include <new>

template <class Body>
HRESULT GuardedCall(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// The same for the plain entry points that answer with a value rather than a result code:
// whatever is thrown inside ends the call with `failed`.
template <class Result, class Body>
Result GuardedValue(Result failed, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return failed;
    }
}
