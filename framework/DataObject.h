// A data object that offers blocks of global memory, each under its format record, and hands
// out copies of them: the block it holds never leaves it. Used to drag a file list out of the
// program.
#pragma once

#include "DeviceHandles.h"

#include <windows.h>
#include <objidl.h>

#include <vector>

namespace fw {

struct DataRecord {
    FORMATETC format;              // the medium TYMED_HGLOBAL; no target device
    fw::GlobalBlock block;
};

// E_INVALIDARG for a null out pointer, E_OUTOFMEMORY when the object cannot be made; the
// object starts with one reference, the caller's.
HRESULT CreateDataObject(std::vector<DataRecord> records, IDataObject** out);

} // namespace fw
