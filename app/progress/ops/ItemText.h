// Texts of numbers and times as the user's locale writes them, shared by the item list, the
// printed list, the properties and the questions of running operations.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// No decimals, grouping by three, the user's thousands separator, leading-zero and
// negative-number choices; read anew at every call.
NUMBERFMTW GetUserNumberFormat();
// The value's digits grouped as the user's number format says.
std::wstring FormatNumber(uint64_t value);
// A whole percentage: the digits and "%" (the ratio column, the printed summary, the properties).
std::wstring FormatPercent(int64_t percent);
// The user's short date; empty when the locale cannot write it.
std::wstring FormatDate(const SYSTEMTIME& localTime);
// The user's time without seconds; empty when the locale cannot write it.
std::wstring FormatTime(const SYSTEMTIME& localTime);
// The local date, one blank, the local time; empty when the time cannot be converted.
std::wstring FormatFileTime(const FILETIME& time);
