// What the self-extractor needs of the format library beyond the shared interface
// declarations: the library's entry points, linked statically into this program, and a
// few property numbers and result values.
#pragma once

#include "LibraryInterfaces.h"

extern "C" {
HRESULT WINAPI CreateObject(const GUID* classId, const GUID* iid, void** object);
HRESULT WINAPI GetNumberOfFormats(uint32_t* count);
HRESULT WINAPI GetHandlerProperty2(uint32_t index, PROPID propId, PROPVARIANT* value);
}

namespace sfx {

// Item and archive properties not in the shared list.
namespace ExtraProp {
enum : PROPID {
    IsAnti = 21,
    PosixAttributes = 53,
    ErrorFlags = 71,
};
}

// Every per-item result the library reports after an extraction.
namespace ItemResult {
enum : Int32 {
    Ok = 0,
    UnsupportedMethod = 1,
    DataError = 2,
    CrcError = 3,
    Unavailable = 4,
    UnexpectedEnd = 5,
    DataAfterEnd = 6,
    IsNotArchive = 7,
    HeadersError = 8,
    WrongPassword = 9,
};
}

// Bits of the archive's error flags; data after the end is only a warning.
namespace ArchiveErrorFlag {
enum : UInt32 { DataAfterEnd = 1u << 6 };
}

} // namespace sfx
