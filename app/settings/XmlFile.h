// Reading and writing the program's XML files (settings and recent archives) as whole texts.
// Files are UTF-8 with CR LF line ends; the texts in memory are UTF-16 with LF line ends.
#pragma once

#include <windows.h>

#include <string>

enum class EXmlFileRead { Ok, Missing, Unusable };

// Reads the whole file, sharing it with readers, writers and a replacing writer. Unusable: the
// file opened but could not be read, or is far larger than any file the program writes.
EXmlFileRead ReadXmlFile(const std::wstring& path, std::wstring& text);

// Writes the text to a temporary file beside the target and moves it over the target, so the
// target holds either its old or its new content, never a part. Returns 0 or a Win32 error code.
DWORD WriteXmlFileReplacing(const std::wstring& path, const std::wstring& text);
