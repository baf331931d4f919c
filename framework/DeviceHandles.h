// Owners of device handles: device contexts, printers, movable global blocks (device modes
// and device names) and recorded metafile pages.
#pragma once

#include "Handles.h"

#include <windows.h>

#include <cstring>

namespace fw {

struct PrinterTraits {
    using Type = HANDLE;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::ClosePrinter(h); }
};
struct DcTraits {   // device contexts from CreateDC and CreateIC
    using Type = HDC;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::DeleteDC(h); }
};
struct GlobalTraits {
    using Type = HGLOBAL;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::GlobalFree(h); }
};
struct EnhMetaFileTraits {
    using Type = HENHMETAFILE;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type h) noexcept { ::DeleteEnhMetaFile(h); }
};

using PrinterHandle = handles::Owned<PrinterTraits>;
using DeviceContext = handles::Owned<DcTraits>;
using GlobalBlock = handles::Owned<GlobalTraits>;
using EnhMetaFile = handles::Owned<EnhMetaFileTraits>;

// A movable global block locked for as long as this object lives; Get() is null when the
// block is missing or cannot be locked.
template <class T>
class GlobalLock {
public:
    explicit GlobalLock(HGLOBAL block) noexcept
        : block_(block), data_(block ? static_cast<T*>(::GlobalLock(block)) : nullptr) {}
    ~GlobalLock()
    {
        if (data_) ::GlobalUnlock(block_);
    }
    GlobalLock(const GlobalLock&) = delete;
    GlobalLock& operator=(const GlobalLock&) = delete;

    T* Get() const noexcept { return data_; }
    T* operator->() const noexcept { return data_; }

private:
    HGLOBAL block_;
    T* data_;
};

// A copy of the bytes in a new movable block, as the clipboard and data objects hand blocks on;
// empty for no bytes or when memory runs out.
inline GlobalBlock CopyToGlobal(const void* bytes, size_t size)
{
    if (!bytes || size == 0) return GlobalBlock();
    GlobalBlock block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
    GlobalLock<void> target(block.Get());
    if (!target.Get()) return GlobalBlock();
    std::memcpy(target.Get(), bytes, size);
    return block;
}

} // namespace fw
