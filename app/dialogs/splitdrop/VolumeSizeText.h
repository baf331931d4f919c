// The size of a volume as the user types it: a number with an optional unit. A bare number
// counts in kilobytes.
#pragma once

#include <cstdint>
#include <string>

// Reads text such as "700", "1.5 mb", "2GB", "100 bytes" or "650 MB - CD" (the unit is the
// first word after the number: b, byte, bytes, k, kb, m, mb, g, gb in any case). False for
// text that does not start with a number, for an unknown unit and for a size that does not
// fit 64 bits; size is then unchanged.
bool ParseVolumeSize(const std::wstring& text, uint64_t& size);
