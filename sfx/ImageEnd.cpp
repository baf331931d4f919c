/*
 * Computes where a PE file's image ends by reading its headers through a reader the caller
 * supplies. The end is the furthest of the section table, each section's raw data, the COFF symbol
 * and string tables, and the certificate data. Every read goes through readAt, so the code works
 * on any source that can read at an offset. A failed header read gives no result.
 */
#include "ImageEnd.h"

#include <windows.h>

#include <algorithm>

namespace sfx {

namespace {

constexpr size_t kSymbolRecordSize = 18;  // one COFF symbol table record

// Reads the raw bytes of a header structure as they lie in the file.
template <class T>
bool ReadStruct(const ReadAtFn& readAt, uint64_t offset, T& out)
{
    return readAt(offset, &out, sizeof(T));
}

} // namespace

std::optional<uint64_t> FindImageEnd(const ReadAtFn& readAt, uint64_t fileSize)
{
    IMAGE_DOS_HEADER dos{};
    if (!ReadStruct(readAt, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew <= 0) return std::nullopt;
    const uint64_t ntOffset = static_cast<uint64_t>(dos.e_lfanew);

    DWORD signature = 0;
    IMAGE_FILE_HEADER file{};
    if (!ReadStruct(readAt, ntOffset, signature) || signature != IMAGE_NT_SIGNATURE) return std::nullopt;
    if (!ReadStruct(readAt, ntOffset + sizeof(signature), file)) return std::nullopt;

    const uint64_t optionalOffset = ntOffset + sizeof(signature) + sizeof(file);
    const uint64_t sectionsOffset = optionalOffset + file.SizeOfOptionalHeader;
    // The end of the section header table is the least possible end, even for an image with no raw
    // section data.
    uint64_t end = sectionsOffset + uint64_t(file.NumberOfSections) * sizeof(IMAGE_SECTION_HEADER);

    for (WORD i = 0; i < file.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER section{};
        if (!ReadStruct(readAt, sectionsOffset + uint64_t(i) * sizeof(section), section)) return std::nullopt;
        // Example: PointerToRawData 0x400 with SizeOfRawData 0x200 moves end to at least 0x600; a
        // section with no raw data is skipped.
        if (section.SizeOfRawData != 0)
            end = std::max<uint64_t>(end, uint64_t(section.PointerToRawData) + section.SizeOfRawData);
    }

    // An unstripped image keeps its symbol table, then the string table (its size first).
    if (file.PointerToSymbolTable != 0) {
        // Example: a symbol table at 0x1000 with 10 records puts the string table at 0x1000 + 180
        // = 0x10B4.
        uint64_t strings = uint64_t(file.PointerToSymbolTable) + uint64_t(file.NumberOfSymbols) * kSymbolRecordSize;
        DWORD stringsSize = 0;
        if (strings + sizeof(stringsSize) <= fileSize && ReadStruct(readAt, strings, stringsSize))
            end = std::max<uint64_t>(end, strings + std::max<DWORD>(stringsSize, sizeof(stringsSize)));
        else
            end = std::max<uint64_t>(end, strings);
    }

    // A signed image carries its certificates after the sections; the directory gives a file offset.
    WORD magic = 0;
    // The certificate directory is read only from a PE32+ optional header that is large enough to
    // hold the full structure.
    if (file.SizeOfOptionalHeader >= sizeof(magic) && ReadStruct(readAt, optionalOffset, magic) &&
        magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC && file.SizeOfOptionalHeader >= sizeof(IMAGE_OPTIONAL_HEADER64)) {
        IMAGE_OPTIONAL_HEADER64 optional{};
        if (!ReadStruct(readAt, optionalOffset, optional)) return std::nullopt;
        if (optional.NumberOfRvaAndSizes > IMAGE_DIRECTORY_ENTRY_SECURITY) {
            const IMAGE_DATA_DIRECTORY& security = optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_SECURITY];
            if (security.VirtualAddress != 0 && security.Size != 0)
                end = std::max<uint64_t>(end, uint64_t(security.VirtualAddress) + security.Size);
        }
    }

    // An end past the file's size means the headers do not describe this file.
    if (end > fileSize) return std::nullopt;
    return end;
}

} // namespace sfx
