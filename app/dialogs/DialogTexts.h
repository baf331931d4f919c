// Texts of the resource library for the dialogs. Formatting never throws: a text with fewer
// or more placeholders than arguments still gives what it can, because the dialogs format
// inside window procedures, where an exception must not pass.
#pragma once

#include <initializer_list>
#include <string>

namespace dialogs {

// The string-table text of id in the resource module; empty when there is none.
std::wstring LoadText(int id);

// The text of id with %1%, %2%, ... replaced by the arguments in order; an argument that is a
// path with the long-path prefix is put in without it, as the user reads paths.
std::wstring FormatText(int id, std::initializer_list<std::wstring> arguments);
std::wstring FormatString(const std::wstring& format, std::initializer_list<std::wstring> arguments);

} // namespace dialogs
