// Strings of a module's string table, read from the table itself: a text with its full length,
// and an empty entry told apart from a missing one only by the answer.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fw {

// Entry id of a string table block (16 entries of a 16-bit length and that many UTF-16 units);
// false when the walk leaves the block or the entry is empty.
bool FindStringInBlock(const uint16_t* block, size_t units, int32_t id, std::wstring& text);

// The module's string id; false when it has none (or an empty one).
bool ReadStringResource(HMODULE module, int32_t id, std::wstring& text);

} // namespace fw
