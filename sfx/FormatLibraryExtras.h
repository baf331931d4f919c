// What the self-extractor needs of the format library beyond the shared interface
// declarations: the library's entry points, linked statically into this program.
#pragma once

#include "LibraryInterfaces.h"

extern "C" {
HRESULT WINAPI CreateObject(const GUID* classId, const GUID* iid, void** object);
HRESULT WINAPI GetNumberOfFormats(uint32_t* count);
HRESULT WINAPI GetHandlerProperty2(uint32_t index, PROPID propId, PROPVARIANT* value);
}

namespace sfx {

// The shared property numbers and per-item results under the names this program uses.
namespace ExtraProp {
using formatlib::ItemProp::IsAnti;
using formatlib::ItemProp::PosixAttributes;
using formatlib::ArchiveProp::ErrorFlags;
}
namespace ItemResult = formatlib::OperationResult;

} // namespace sfx
