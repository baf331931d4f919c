/*
 * Reads string-table entries straight from the module's resource data, so the full text and its
 * true length come back. ReadStringResource finds and locks block (id / 16) + 1, and
 * FindStringInBlock walks that block to entry id % 16. For example, id 35 is entry 3 of block 3.
 */
#include "StringResources.h"

namespace fw {

bool FindStringInBlock(const uint16_t* block, size_t units, int32_t id, std::wstring& text)
{
    size_t at = 0;
    for (UINT skip = static_cast<UINT>(id) % 16; skip > 0; --skip) {
        if (at >= units) return false;
        // Each entry takes one length unit plus that many text units, so an empty entry advances
        // by exactly 1.
        at += 1 + block[at];
    }
    if (at >= units) return false;
    const size_t length = block[at];
    // at < units holds here, so units - at - 1 cannot wrap. A length running past the block's end
    // is rejected rather than copied.
    if (length == 0 || length > units - at - 1) return false;
    text.assign(reinterpret_cast<const wchar_t*>(block + at + 1), length);
    return true;
}

bool ReadStringResource(HMODULE module, int32_t id, std::wstring& text)
{
    // Strings come in blocks of sixteen; block (id / 16) + 1 holds id as entry id % 16.
    const UINT block = static_cast<UINT>(id) / 16 + 1;
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(block), RT_STRING);
    if (!found) return false;
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data) return false;
    return FindStringInBlock(static_cast<const uint16_t*>(data), ::SizeofResource(module, found) / sizeof(uint16_t),
                             id, text);
}

} // namespace fw
