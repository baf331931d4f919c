// Comparison of file paths as the temporary files manager needs it.
#pragma once

#include <string>

// Equal as file-system paths: element by element, '\' and '/' both separate elements,
// letters compared exactly.
bool IsSamePath(const std::wstring& a, const std::wstring& b);
