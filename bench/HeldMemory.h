// About how much memory the records a client must hold take: the item list the engine hands
// over and the selection an extraction is given. The benchmark driver sets it apart from what
// the engine itself adds. Heap blocks are counted with the system heap's 8-byte header and
// 16-byte steps; a text within the string's own buffer costs nothing beyond its record.
#pragma once

#include <cstddef>
#include <string>

#include "Tarnel.h"

inline size_t HeapBlockBytes(size_t requested)
{
    return (requested + 8 + 15) / 16 * 16;
}

inline size_t TextBytes(const std::wstring& text)
{
    const size_t inPlace = 16 / sizeof(wchar_t) - 1;
    return text.capacity() > inPlace ? HeapBlockBytes((text.capacity() + 1) * sizeof(wchar_t)) : 0;
}

inline size_t ListBytes(const ArchItemList& items)
{
    size_t bytes = HeapBlockBytes(items.capacity() * sizeof(ArchItemProperties));
    for (const ArchItemProperties& item : items) bytes += TextBytes(item.path) + TextBytes(item.diskPath);
    return bytes;
}

// A map node holds its links and colour (32 bytes) beside the entry.
inline size_t SelectionBytes(const ExtractSelection& selection)
{
    size_t bytes = 0;
    for (const auto& entry : selection)
        bytes += HeapBlockBytes(32 + sizeof(entry)) + TextBytes(entry.second);
    return bytes;
}
