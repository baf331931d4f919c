#include "DataObjectPaths.h"

#include "PathUtils.h"

#include <shlobj.h>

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

namespace {

// The paths of a dropped-file list, each at its full length, read in one walk over the block
// (asking for them by index would walk the list from its start for every path). A list without
// its closing empty entry ends where the block ends.
std::vector<std::wstring> PathsOfDropList(const void* block, size_t size)
{
    std::vector<std::wstring> paths;
    if (size < sizeof(DROPFILES)) return paths;
    const auto* header = static_cast<const DROPFILES*>(block);
    if (header->pFiles < sizeof(DROPFILES) || header->pFiles >= size) return paths;
    const char* bytes = static_cast<const char*>(block) + header->pFiles;
    const size_t available = size - header->pFiles;
    if (header->fWide) {
        const auto* text = reinterpret_cast<const wchar_t*>(bytes);
        const size_t units = available / sizeof(wchar_t);
        for (size_t at = 0; at < units && text[at];) {
            size_t end = at;
            while (end < units && text[end]) ++end;
            paths.emplace_back(text + at, end - at);
            at = end + 1;
        }
    } else {
        for (size_t at = 0; at < available && bytes[at];) {
            size_t end = at;
            while (end < available && bytes[end]) ++end;
            std::wstring path;
            if (MultiByteToWide(std::string(bytes + at, end - at), path, CP_ACP)) paths.push_back(path);
            at = end + 1;
        }
    }
    return paths;
}

} // namespace

std::vector<std::wstring> ReadDroppedPaths(IDataObject* data)
{
    if (!data) return {};
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    StorageMedium medium;
    if (FAILED(data->GetData(&format, medium.Put()))) return {};
    GlobalLock lock(medium.Global());
    if (!lock.Data()) return {};
    return PathsOfDropList(lock.Data(), ::GlobalSize(medium.Global()));
}

} // namespace ravoshell
