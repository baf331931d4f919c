// The six functions of the engine library Tarnel.dll.
#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CompressorInfo.h"
#include "IArchiveObject.h"
#include "TarnelApi.h"

// Bound by the program at link time; they pass class objects.
TARNEL_API boost::shared_ptr<IArchiveObject> CreateArchiveObject();
TARNEL_API boost::shared_ptr<std::vector<CompressorInfo>> GetAvailableCompressors();
TARNEL_API boost::shared_ptr<std::vector<std::wstring>> GetSupportedExtensions();

// Looked up by name by the shell extension; plain types only.
extern "C" {
// The folder under which 7z.dll, Codecs\ and Formats\ are looked for. Call it first.
TARNEL_API void SetWorkingDir(const wchar_t* folder);
// The supported extensions as "ext;ext;...;" with its NUL; size in bytes. A null or
// too small buffer gives false, with the needed size stored through size.
TARNEL_API bool GetSupportedExtensionsC(wchar_t* buffer, int* size);
TARNEL_API bool IsExcludeExtension(const wchar_t* extension);
}

// The names the shell extension looks up with GetProcAddress.
typedef void (*SetWorkingDirFunc)(const wchar_t*);
typedef bool (*GetSupportedExtensionsCFunc)(wchar_t*, int*);
typedef bool (*IsExcludeExtensionFunc)(const wchar_t*);
