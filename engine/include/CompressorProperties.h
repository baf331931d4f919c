// The compression choices of one create or add operation. The engine reads the
// fields directly, across the library boundary, so both sides share this declaration.
#pragma once

#include <cstdint>
#include <string>

struct CompressorProperties {
    static const uint32_t DefaultSize = 0xFFFFFFFFu;  // "use the method's default"

    std::wstring formatName;        // "7z", "Zip", "GZip", "BZip2", "Tar"
    std::wstring methodName;        // empty: the format's default method
    int32_t levelIndex;             // 0..5, or -1 for none
    uint32_t dictionarySize;        // bytes (memory size for PPMd), or DefaultSize
    uint32_t wordSize;              // fast bytes (model order for PPMd), or DefaultSize
    uint32_t excludedAttributes;    // attribute bits cleared from every stored item
    bool encryptHeaders;
    bool solid;
    bool multithreaded;
    bool selfExtracting;
    bool encrypt;                   // ask for a password for new items
    int32_t encryptionMethod;       // 0 the format's own, 1 AES-256
    uint64_t volumeSize;            // 0: a single file

    CompressorProperties()
        : levelIndex(-1), dictionarySize(DefaultSize), wordSize(DefaultSize), excludedAttributes(0),
          encryptHeaders(false), solid(false), multithreaded(false), selfExtracting(false),
          encrypt(false), encryptionMethod(0), volumeSize(0) {}
};
