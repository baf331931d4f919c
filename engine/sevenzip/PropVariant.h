// An owned property value exchanged with the format library.
#pragma once

#include <windows.h>
#include <propidl.h>

#include <cstdint>
#include <optional>
#include <string>

class PropVariant : public PROPVARIANT {
public:
    PropVariant();
    PropVariant(const PropVariant& other);
    PropVariant& operator=(const PropVariant& other);
    ~PropVariant();

    // Each setter clears the previous value first.
    void SetString(const std::wstring& text);   // VT_BSTR; VT_ERROR E_OUTOFMEMORY on failure
    void SetBool(bool value);                   // VT_BOOL, true stored as -1
    void SetUInt32(uint32_t value);             // VT_UI4
    void SetUInt64(uint64_t value);             // VT_UI8
    void SetFileTime(const FILETIME& value);    // VT_FILETIME
    void Clear();

    // Moves the value into an out-parameter of the library (cleared first); this one becomes empty.
    HRESULT Detach(PROPVARIANT* out);

    bool IsEmpty() const { return vt == VT_EMPTY; }
    // The text of a VT_BSTR value; empty otherwise.
    std::wstring String() const;
};

// The value as an unsigned number when it is one. The library gives a number in whatever
// integer type suits the format (a Cab item's size comes as 32 bits, a 7z item's as 64): any
// unsigned type is taken, and a signed one when it holds no negative value.
std::optional<uint64_t> UnsignedNumber(const PROPVARIANT& value);
