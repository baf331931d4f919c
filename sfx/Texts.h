// Texts of the program's own string table, with %1-style arguments.
#pragma once

#include <windows.h>

#include <string>

namespace sfx {

std::wstring LoadText(UINT id);
// Replaces %1 and %2 in the text of id.
std::wstring FormatText(UINT id, const std::wstring& first, const std::wstring& second = std::wstring());
// The system's description of an error code, without the trailing line break.
std::wstring SystemErrorText(DWORD error);

} // namespace sfx
