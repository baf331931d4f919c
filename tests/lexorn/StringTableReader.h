// Reads string-table entries of a module the way the program does: the block
// (id / 16 + 1) of type RT_STRING, entry id mod 16, each entry a 16-bit length
// followed by that many UTF-16 units without terminator.
#pragma once

#include <windows.h>
#include <optional>
#include <string>

namespace lexorntest {

// The text of the entry, or nothing when the block or the entry is missing,
// empty or runs past the end of its block.
std::optional<std::wstring> ReadTableString(HMODULE module, unsigned id);

} // namespace lexorntest
