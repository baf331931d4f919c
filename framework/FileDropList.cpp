#include "FileDropList.h"

#include "PathUtils.h"

#include <shlobj.h>
#include <shellapi.h>

#include <cstring>

namespace fw {

namespace {

// A medium that GetData handed over, released with its owner's rules.
class ReceivedMedium {
public:
    ReceivedMedium() { std::memset(&medium_, 0, sizeof(medium_)); }
    ~ReceivedMedium() { ::ReleaseStgMedium(&medium_); }
    ReceivedMedium(const ReceivedMedium&) = delete;
    ReceivedMedium& operator=(const ReceivedMedium&) = delete;
    STGMEDIUM* Put() { return &medium_; }
    const STGMEDIUM& Get() const { return medium_; }

private:
    STGMEDIUM medium_;
};

// The list ends with an empty string, that is a NUL where a path would start; it must do so
// inside the block, or reading it would run past the block's end. A list that ends before its
// first path holds none (the system's reader would take it for one path and read on).
bool HoldsPathsEndingInside(const BYTE* data, size_t size, size_t offset, size_t unit)
{
    bool atPathStart = true;
    for (size_t at = offset; at + unit <= size; at += unit) {
        const bool nul = data[at] == 0 && (unit == 1 || data[at + 1] == 0);
        if (nul && atPathStart) return at > offset;
        atPathStart = nul;
    }
    return false;
}

bool HoldsReadablePaths(HGLOBAL block)
{
    const SIZE_T size = ::GlobalSize(block);
    if (size < sizeof(DROPFILES)) return false;
    GlobalLock<BYTE> locked(block);
    if (!locked.Get()) return false;
    DROPFILES header;
    std::memcpy(&header, locked.Get(), sizeof(header));
    if (header.pFiles >= size) return false;
    return HoldsPathsEndingInside(locked.Get(), size, header.pFiles, header.fWide ? sizeof(wchar_t) : 1);
}

} // namespace

std::vector<BYTE> BuildDropFiles(const std::vector<std::wstring>& paths)
{
    if (paths.empty()) return std::vector<BYTE>();
    std::wstring list;
    for (const std::wstring& path : paths) {
        list += WithoutLongPathPrefix(path);
        list += L'\0';
    }
    list += L'\0';
    std::vector<BYTE> block(sizeof(DROPFILES) + list.size() * sizeof(wchar_t), 0);
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    std::memcpy(block.data(), &header, sizeof(header));
    std::memcpy(block.data() + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    return block;
}

std::vector<std::wstring> ReadDropFiles(HGLOBAL block)
{
    std::vector<std::wstring> paths;
    if (!block || !HoldsReadablePaths(block)) return paths;
    HDROP drop = static_cast<HDROP>(block);
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        // The length first: a path may be longer than the classic limit.
        const UINT length = ::DragQueryFileW(drop, index, nullptr, 0);
        if (length == 0) continue;
        std::wstring path(length + 1, L'\0');
        const UINT copied = ::DragQueryFileW(drop, index, &path[0], length + 1);
        path.resize(copied);
        if (!path.empty()) paths.push_back(path);
    }
    return paths;
}

std::vector<std::wstring> ReadDroppedFiles(IDataObject* data)
{
    if (!data) return std::vector<std::wstring>();
    FORMATETC format = FileListFormat();
    ReceivedMedium medium;
    if (FAILED(data->GetData(&format, medium.Put())) || medium.Get().tymed != TYMED_HGLOBAL)
        return std::vector<std::wstring>();
    return ReadDropFiles(medium.Get().hGlobal);
}

FORMATETC FileListFormat()
{
    FORMATETC format{};
    format.cfFormat = CF_HDROP;
    format.ptd = nullptr;
    format.dwAspect = DVASPECT_CONTENT;
    format.lindex = -1;
    format.tymed = TYMED_HGLOBAL;
    return format;
}

} // namespace fw
