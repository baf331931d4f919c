// One item of an open archive as the engine lists it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

struct ArchItemProperties {
    std::wstring path;        // path inside the archive
    std::wstring diskPath;    // output path of an extraction, source file of an update
    bool isFolder;
    FILETIME creationTime;    // UTC
    FILETIME accessTime;
    FILETIME modificationTime;
    uint64_t size;
    uint64_t packedSize;
    uint32_t crc;
    uint32_t attributes;
    bool hasAttributes;
    bool isEncrypted;

    ArchItemProperties()
        : isFolder(false), creationTime(), accessTime(), modificationTime(),
          size(0), packedSize(0), crc(0), attributes(0), hasAttributes(false), isEncrypted(false) {}
};
