// What the fake plug-in libraries built beside the engine tests offer: the class ids they
// answer to and the result their CreateObject gives for each, so that a test can tell
// which library and which class a call reached.
#pragma once

#include <windows.h>

namespace fakeplugin {

// {5A4E0000-0000-4000-8000-0000000000nn}
constexpr GUID ClassId(unsigned char n) {
    return GUID{0x5A4E0000, 0x0000, 0x4000, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, n}};
}

enum : unsigned char { kFakeFormat = 1, kZipFormat = 2, kSingleFormat = 3, kEncoder = 4 };

// CreateObject of a known class does not create anything: it answers with this code.
constexpr HRESULT CreatedResult(unsigned char n) { return static_cast<HRESULT>(0xA0040000u | n); }

} // namespace fakeplugin
