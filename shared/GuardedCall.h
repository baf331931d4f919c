// Entry points called by code that expects no C++ exceptions: the format library calling back
// into the engine, and the shell calling the shell extension's COM methods and exports.
// Nothing may be thrown across them: a failure inside (out of memory, an exception from a
// callback) ends the call with an error result that the caller takes as a failed call.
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
