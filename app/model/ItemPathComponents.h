// Item paths inside an archive are split at "\" and at "/"; empty components (doubled,
// leading or trailing separators) are dropped. One rule for building the tree, finding
// items and checking files before they are added.
#pragma once

#include <string>
#include <string_view>
#include <vector>

bool IsItemPathSeparator(wchar_t c);

// Views into path, which must outlive them; the vector is cleared first.
void SplitItemPath(const std::wstring& path, std::vector<std::wstring_view>& components);
std::vector<std::wstring> SplitItemPath(const std::wstring& path);
// The path with its components replaced, in order, by the given ones (as many as it has);
// its separators stay as they are.
std::wstring RespellItemPath(const std::wstring& path, const std::vector<std::wstring>& components);
