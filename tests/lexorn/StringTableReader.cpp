/*
 * Reads one string from a module's string-table resources, returning nothing when the block or
 * entry is absent or would run past the end of the resource.
 */
#include "StringTableReader.h"

namespace lexorntest {

std::optional<std::wstring> ReadTableString(HMODULE module, unsigned id) {
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id / 16 + 1), MAKEINTRESOURCEW(6));  // RT_STRING
    if (info == nullptr)
        return std::nullopt;
    HGLOBAL block = LoadResource(module, info);
    DWORD bytes = SizeofResource(module, info);
    const auto* units = static_cast<const WCHAR*>(LockResource(block));
    if (units == nullptr)
        return std::nullopt;
    const size_t count = bytes / sizeof(WCHAR);
    size_t pos = 0;
    // Strings sit in blocks of 16, each a length unit followed by that many characters, so id 35
    // lies in block 3 after skipping three entries.
    for (unsigned skip = id % 16; skip > 0; --skip) {
        if (pos >= count)
            return std::nullopt;
        pos += 1 + units[pos];
    }
    if (pos >= count || units[pos] == 0 || pos + 1 + units[pos] > count)
        return std::nullopt;
    return std::wstring(units + pos + 1, units[pos]);
}

} // namespace lexorntest
