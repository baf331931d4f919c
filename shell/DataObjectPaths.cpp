#include "DataObjectPaths.h"

#include <shellapi.h>

namespace ravoshell {

namespace {

// The medium of a data object, released when it goes.
class StorageMedium {
public:
    StorageMedium() = default;
    ~StorageMedium() { ::ReleaseStgMedium(&medium_); }
    StorageMedium(const StorageMedium&) = delete;
    StorageMedium& operator=(const StorageMedium&) = delete;
    STGMEDIUM* Put() { return &medium_; }
    HGLOBAL Global() const { return medium_.hGlobal; }

private:
    STGMEDIUM medium_ = {};
};

class GlobalLock {
public:
    explicit GlobalLock(HGLOBAL memory) : memory_(memory), data_(::GlobalLock(memory)) {}
    ~GlobalLock() { if (data_) ::GlobalUnlock(memory_); }
    GlobalLock(const GlobalLock&) = delete;
    GlobalLock& operator=(const GlobalLock&) = delete;
    void* Data() const { return data_; }

private:
    HGLOBAL memory_;
    void* data_;
};

} // namespace

std::vector<std::wstring> ReadDroppedPaths(IDataObject* data)
{
    std::vector<std::wstring> paths;
    if (!data) return paths;
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    StorageMedium medium;
    if (FAILED(data->GetData(&format, medium.Put()))) return paths;
    GlobalLock lock(medium.Global());
    if (!lock.Data()) return paths;
    HDROP drop = static_cast<HDROP>(medium.Global());
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    paths.reserve(count);
    for (UINT i = 0; i < count; ++i) {
        // Each path at its own length: a path cut short could name another file.
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        if (length == 0) continue;
        std::wstring path(static_cast<size_t>(length) + 1, L'\0');
        const UINT copied = ::DragQueryFileW(drop, i, &path[0], length + 1);
        if (copied == 0) continue;
        path.resize(copied);
        paths.push_back(path);
    }
    return paths;
}

} // namespace ravoshell
