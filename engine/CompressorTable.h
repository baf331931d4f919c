// The formats the user interface offers for new archives, and the extension lists.
#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CompressorInfo.h"

class CCodecs;

boost::shared_ptr<std::vector<CompressorInfo>> BuildCompressorTable(const CCodecs& registry);
// The level names the table offers for a format name (exact match); empty for other names.
std::vector<std::wstring> CompressorLevelNames(const std::wstring& formatName);
boost::shared_ptr<std::vector<std::wstring>> CollectSupportedExtensions(const CCodecs& registry);

// "ext;ext;...;" of the list.
std::wstring JoinExtensions(const std::vector<std::wstring>& extensions);

// Copies the joined list with its NUL into a buffer of *size bytes; stores the bytes needed.
bool CopyExtensionsToBuffer(const std::wstring& joined, wchar_t* buffer, int* size);

// Whether the extension, lower-cased, is one for which the shell offers no archive commands.
bool IsExcludedExtension(const wchar_t* extension);
