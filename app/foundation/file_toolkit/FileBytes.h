// Reading a small file whole, with every kind of sharing allowed to other openers.
#pragma once

#include <cstddef>
#include <string>

// False when the file cannot be opened or read, or is larger than limit bytes.
bool ReadSharedFile(const std::wstring& path, size_t limit, std::string& bytes);
