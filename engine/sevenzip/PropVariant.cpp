/*
 * Wraps PROPVARIANT so that the value is freed by the destructor. Every setter first clears the
 * old value, then sets the type tag and the matching union member. A copy goes through
 * PropVariantCopy, and if that copy fails the result is an empty value. Detach hands the value and
 * its ownership to a caller's out-parameter.
 */
#include "PropVariant.h"

#include <oleauto.h>

PropVariant::PropVariant() {
    PropVariantInit(this);
}

PropVariant::PropVariant(const PropVariant& other) {
    // Initialising before the copy leaves a valid empty value behind if PropVariantCopy fails
    // part-way.
    PropVariantInit(this);
    // A PROPVARIANT is larger than 16 bytes on x64: copy through the platform.
    if (FAILED(PropVariantCopy(this, &other))) PropVariantInit(this);
}

PropVariant& PropVariant::operator=(const PropVariant& other) {
    if (this != &other) {
        // Clearing first frees any string or other owned data held by the old value; without it
        // that data would leak.
        Clear();
        if (FAILED(PropVariantCopy(this, &other))) PropVariantInit(this);
    }
    return *this;
}

PropVariant::~PropVariant() {
    Clear();
}

void PropVariant::Clear() {
    PropVariantClear(this);
    vt = VT_EMPTY;
}

void PropVariant::SetString(const std::wstring& text) {
    Clear();
    BSTR value = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
    if (value) {
        vt = VT_BSTR;
        bstrVal = value;
    } else {
        vt = VT_ERROR;
        scode = E_OUTOFMEMORY;
    }
}

void PropVariant::SetBool(bool value) {
    Clear();
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void PropVariant::SetUInt32(uint32_t value) {
    Clear();
    vt = VT_UI4;
    ulVal = value;
}

void PropVariant::SetUInt64(uint64_t value) {
    Clear();
    vt = VT_UI8;
    uhVal.QuadPart = value;
}

void PropVariant::SetFileTime(const FILETIME& value) {
    Clear();
    vt = VT_FILETIME;
    filetime = value;
}

HRESULT PropVariant::Detach(PROPVARIANT* out) {
    if (!out) return E_POINTER;
    // Clearing out first frees whatever it held. After the bitwise copy, re-initialising this
    // object stops its destructor from freeing the data that out now owns.
    PropVariantClear(out);
    *static_cast<PROPVARIANT*>(out) = *static_cast<PROPVARIANT*>(this);  // ownership moves
    PropVariantInit(this);
    return S_OK;
}

std::wstring PropVariant::String() const {
    if (vt != VT_BSTR || !bstrVal) return std::wstring();
    // The length comes from SysStringLen rather than from a terminator, so embedded null
    // characters stay in the text.
    return std::wstring(bstrVal, SysStringLen(bstrVal));
}

std::optional<uint64_t> UnsignedNumber(const PROPVARIANT& value) {
    // A signed value is accepted only when it is not negative: a VT_I4 of 5 gives 5, and a VT_I4
    // of -1 gives nullopt.
    auto notNegative = [](int64_t number) -> std::optional<uint64_t> {
        if (number < 0) return std::nullopt;
        return static_cast<uint64_t>(number);
    };
    switch (value.vt) {
    case VT_UI1: return value.bVal;
    case VT_UI2: return value.uiVal;
    case VT_UI4: return value.ulVal;
    case VT_UI8: return value.uhVal.QuadPart;
    case VT_I1: return notNegative(value.cVal);
    case VT_I2: return notNegative(value.iVal);
    case VT_I4: return notNegative(value.lVal);
    case VT_I8: return notNegative(value.hVal.QuadPart);
    default: return std::nullopt;
    }
}
