// Case-insensitive comparison of names and extensions used throughout the engine.
#pragma once

#include <string>

// Character by character; at the first difference both characters are upper-cased
// with CharUpperW and compared as unsigned 16-bit values. A prefix sorts first.
int CompareNamesNoCase(const std::wstring& a, const std::wstring& b);
