/*
 * Reads item records from an open format handler or from the disk, gives extracted files their
 * attributes and modification time, derives default item names and follower volume names, moves
 * volume sets, creates folder chains and deletes listed temporary files. Every handler read goes
 * through a PropVariant and checks only the variant type it gets back, so a property stored with
 * another type counts as not stored. FillItemProperties builds on ReadItemPath and
 * ReadItemEncrypted, and MoveVolumeSet builds on GetFollowingVolumeName.
 */
#include "ItemHelpers.h"

#include <windows.h>

#include "CompareNames.h"
#include "Handles.h"
#include "PathUtils.h"
#include "PropVariant.h"

namespace {

// A time the item does not store is `missing`.
void ReadTime(IInArchive* handler, UInt32 index, PROPID id, FILETIME& out, const FILETIME& missing) {
    if (!ReadStoredTime(handler, index, id, out)) out = missing;
}

// A number the item does not store is 0.
uint64_t ReadNumber(IInArchive* handler, UInt32 index, PROPID id) {
    PropVariant value;
    // The HRESULT is not checked; only what UnsignedNumber makes of the variant decides the
    // result.
    handler->GetProperty(index, id, &value);
    return UnsignedNumber(value).value_or(0);
}

} // namespace

bool ReadStoredTime(IInArchive* handler, UInt32 index, PROPID id, FILETIME& out) {
    PropVariant value;
    handler->GetProperty(index, id, &value);
    // Any type other than VT_FILETIME counts as not stored and leaves `out` as it was.
    if (value.vt != VT_FILETIME) return false;
    out = value.filetime;
    return true;
}

FILETIME UtcNow() {
    SYSTEMTIME now;
    ::GetSystemTime(&now);
    // Zero-filled so that a conversion that writes nothing still returns a defined value.
    FILETIME result = {};
    ::SystemTimeToFileTime(&now, &result);
    return result;
}

bool ReadItemPath(IInArchive* handler, UInt32 index, ArchItemProperties& record) {
    // A missing or non-string path still returns true and keeps the record's previous path.
    if (!handler) return false;
    PropVariant value;
    handler->GetProperty(index, ItemProp::Path, &value);
    if (value.vt == VT_BSTR) {
        record.path = value.String();
        NormalizeItemPath(record);
    }
    return true;
}

bool ReadItemEncrypted(IInArchive* handler, UInt32 index, ArchItemProperties& record) {
    if (!handler) return false;
    PropVariant value;
    handler->GetProperty(index, ItemProp::Encrypted, &value);
    // Any nonzero boolVal counts as encrypted, not only VARIANT_TRUE.
    if (value.vt == VT_BOOL) record.isEncrypted = value.boolVal != VARIANT_FALSE;
    return true;
}

bool FillItemProperties(IInArchive* handler, UInt32 index, ArchItemProperties& record) {
    // The time is taken once per call; callers filling a whole list pass one `now` instead.
    return FillItemProperties(handler, index, record, UtcNow());
}

bool FillItemProperties(IInArchive* handler, UInt32 index, ArchItemProperties& record, const FILETIME& now) {
    // Only the path read can fail, so a null handler is caught before any later step uses it.
    if (!ReadItemPath(handler, index, record)) return false;
    {
        PropVariant value;
        handler->GetProperty(index, ItemProp::IsFolder, &value);
        if (value.vt == VT_BOOL) record.isFolder = value.boolVal != VARIANT_FALSE;
    }
    ReadTime(handler, index, ItemProp::CreationTime, record.creationTime, now);
    ReadTime(handler, index, ItemProp::AccessTime, record.accessTime, now);
    ReadTime(handler, index, ItemProp::ModificationTime, record.modificationTime, now);
    ReadItemEncrypted(handler, index, record);
    // Size, packed size and CRC are read for files only; a folder record keeps whatever those
    // fields held. The CRC keeps its low 32 bits.
    if (!record.isFolder) {
        record.size = ReadNumber(handler, index, ItemProp::Size);
        record.packedSize = ReadNumber(handler, index, ItemProp::PackedSize);
        record.crc = static_cast<uint32_t>(ReadNumber(handler, index, ItemProp::Crc));
    }
    {
        PropVariant value;
        handler->GetProperty(index, ItemProp::Attributes, &value);
        const std::optional<uint64_t> attributes = UnsignedNumber(value);
        // Keeps a stored attribute value of 0 apart from no stored attributes.
        record.hasAttributes = attributes.has_value();
        if (record.hasAttributes) record.attributes = static_cast<uint32_t>(*attributes);
    }
    return true;
}

void NormalizeItemPath(ArchItemProperties& record) {
    // Most stored paths are in the normal form already: no '/', no empty part.
    const std::wstring& path = record.path;
    // Fast path: "a\\b" is already normal, while "\\a", "a\\", "a/b" and "a\\\\b" go through the
    // rebuild below.
    bool normal = path.empty() || (path.front() != L'\\' && path.back() != L'\\');
    for (size_t i = 0; normal && i < path.size(); ++i)
        normal = path[i] != L'/' && !(path[i] == L'\\' && i + 1 < path.size() && path[i + 1] == L'\\');
    if (normal) return;
    std::wstring result;
    std::wstring part;
    // A part is joined only when non-empty and gets a separator only after an earlier part, so
    // "/a//b\\" becomes "a\\b".
    auto flush = [&]() {
        if (part.empty()) return;
        if (!result.empty()) result += L'\\';
        result += part;
        part.clear();
    };
    for (wchar_t c : record.path) {
        if (c == L'\\' || c == L'/')
            flush();
        else
            part += c;
    }
    flush();
    // A path made only of separators ends up empty.
    record.path.swap(result);
}

// One query for attributes, times and size: opening every file of a large selection only to
// read them costs a multiple of the query.
bool ReadDiskFileInfo(ArchItemProperties& record, const std::wstring& diskPath) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    // On failure the record is left untouched.
    if (!::GetFileAttributesExW(diskPath.c_str(), GetFileExInfoStandard, &data)) return false;
    FillFromDiskData(record, data, diskPath);
    return true;
}

void FillFromDiskData(ArchItemProperties& record, const WIN32_FILE_ATTRIBUTE_DATA& data, const std::wstring& diskPath) {
    record.attributes = data.dwFileAttributes;
    record.hasAttributes = true;
    record.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    record.diskPath = diskPath;
    if (!record.isFolder)
        record.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    record.creationTime = data.ftCreationTime;
    record.accessTime = data.ftLastAccessTime;
    record.modificationTime = data.ftLastWriteTime;
}

bool ApplyDiskFileInfo(const ArchItemProperties& record, const std::wstring& diskPath) {
    // A failure to set attributes is not reported; the return value tracks only the handle and the
    // time.
    if (record.hasAttributes) ::SetFileAttributesW(diskPath.c_str(), record.attributes);
    // FILE_FLAG_BACKUP_SEMANTICS lets the call open a folder; sharing mode 0 asks for exclusive
    // access.
    handles::FileHandle file(::CreateFileW(diskPath.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                           record.isFolder ? FILE_FLAG_BACKUP_SEMANTICS : FILE_ATTRIBUTE_NORMAL,
                                           nullptr));
    if (!file) return false;
    // Creation and access times are passed null, so only the modification time changes.
    return ::SetFileTime(file.Get(), nullptr, nullptr, &record.modificationTime) != FALSE;
}

std::wstring GetDefaultItemName(const std::wstring& fileName, const std::wstring& extension,
                                const std::wstring& addExtension) {
    const size_t extLength = extension.size();
    // Strips a claimed extension, case-insensitively, when at least one character precedes its
    // dot: "a.TGZ" with extension "tgz" and addExtension ".tar" gives "a.tar".
    if (fileName.size() > extLength + 1 && fileName[fileName.size() - extLength - 1] == L'.' &&
        CompareNamesNoCase(fileName.substr(fileName.size() - extLength), extension) == 0)
        return fileName.substr(0, fileName.size() - extLength - 1) + addExtension;
    const size_t dot = fileName.rfind(L'.');
    // Otherwise the last extension is replaced; dot > 0 keeps a name like ".gz" from becoming
    // empty.
    if (dot != std::wstring::npos && dot > 0) return fileName.substr(0, dot) + addExtension;
    // A name without a usable dot gets this fixed name.
    return L"[Content]";
}

std::wstring GetFollowingVolumeName(const std::wstring& firstVolume, int number) {
    wchar_t digits[16];
    // At least three digits: 2 gives ".002", 1234 gives ".1234".
    swprintf(digits, sizeof(digits) / sizeof(digits[0]), L".%03d", number);
    const int separator = FindLastSeparator(firstVolume);
    const size_t dot = firstVolume.rfind(L'.');
    // A dot before the last separator belongs to a folder, so "C:\\v.1\\set" gives
    // "C:\\v.1\\set.002", while "C:\\x\\set.001" gives "C:\\x\\set.002".
    if (dot == std::wstring::npos || (separator >= 0 && dot < static_cast<size_t>(separator)))
        return firstVolume + digits;
    return firstVolume.substr(0, dot) + digits;
}

bool MoveVolumeSet(const std::wstring& destinationFolder, const std::wstring& firstVolume) {
    std::wstring volume = firstVolume;
    // The first volume is moved too; the loop ends at the first volume that does not exist, so a
    // missing first volume returns true with nothing moved.
    for (int number = 2; FileExists(volume); ++number) {
        const std::wstring target = CombinePath(destinationFolder, GetFileNamePart(volume));
        // Volumes moved before a failing move stay in the destination.
        if (!::MoveFileExW(volume.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
        volume = GetFollowingVolumeName(firstVolume, number);
    }
    return true;
}

bool CreateComplexFolder(const std::wstring& requested) {
    std::wstring path = requested;
    // A trailing backslash is dropped, and a drive root such as "C:\\" counts as existing.
    if (!path.empty() && path.back() == L'\\') {
        if (path.size() == 3 && path[1] == L':') return true;
        path.pop_back();
    }
    // Going up: find the deepest folder that exists or can be created.
    std::wstring current = path;
    for (;;) {
        if (::CreateDirectoryW(current.c_str(), nullptr)) break;
        const DWORD error = ::GetLastError();
        if (error == ERROR_ALREADY_EXISTS) {
            WIN32_FIND_DATAW data;
            handles::FindHandle find(::FindFirstFileW(current.c_str(), &data));
            // A listing failure is taken as success.
            if (!find) return true;  // a network folder may not be listed
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
            break;
        }
        const size_t cut = current.rfind(L'\\');
        // Climbing stops at a drive root, a leading backslash or a name without separators, and
        // then the whole chain fails.
        if (cut == std::wstring::npos || cut == 0 || current[cut - 1] == L':') return false;
        current.resize(cut);
    }
    // Going down: create each further folder of the path.
    size_t position = current.size();
    while (position < path.size()) {
        const size_t next = path.find(L'\\', position + 1);
        const std::wstring step = next == std::wstring::npos ? path : path.substr(0, next);
        if (!::CreateDirectoryW(step.c_str(), nullptr)) return false;
        if (next == std::wstring::npos) break;
        position = next;
    }
    return true;
}

void TemporaryFiles::Clear() {
    // Deletion failures are ignored; the list is emptied so the destructor does not delete again.
    for (auto it = paths_.rbegin(); it != paths_.rend(); ++it) ::DeleteFileW(it->c_str());
    paths_.clear();
}
