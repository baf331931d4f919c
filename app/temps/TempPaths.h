// Comparison of file paths as the temporary files manager needs it.
#pragma once

#include <string>

// Equal as file-system paths: element by element, '\' and '/' both separate elements,
// letters compared exactly.
bool IsSamePath(const std::wstring& a, const std::wstring& b);
// The path without the long-path prefix ("\\?\C:\..." becomes "C:\...", "\\?\UNC\srv\..."
// becomes "\\srv\..."), in the form the folder monitor reports; other paths as they are.
std::wstring PlainPath(const std::wstring& path);
