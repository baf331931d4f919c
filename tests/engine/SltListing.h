// What the independent 7zz lists of an archive with `l -slt`, read back for comparisons.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace sltlisting {

// One item's "Name = value" lines.
typedef std::map<std::string, std::string> SltItem;
// The items of `7zz l -slt`, by path with '\'.
std::map<std::wstring, SltItem> ListSlt(const std::wstring& archive);

// A time as 7zz lists it ("2001-02-03 04:05:06" in local time, with up to seven digits of
// fractions of a second) as a FILETIME value in UTC; 0 for an empty or unreadable text.
uint64_t SltTime(const std::string& text);

} // namespace sltlisting
