// The archive formats of the format library linked into this program.
#pragma once

#include "LibraryInterfaces.h"
#include "Handles.h"

#include <string>
#include <vector>

namespace sfx {

struct FormatEntry {
    std::wstring name;
    GUID classId{};
};

std::vector<FormatEntry> ListFormats();

// The formats a self-extractor may carry, in the order they are tried: those with a strong
// signature first, tar (recognised by its header checksum) last.
std::vector<FormatEntry> PayloadFormats();

handles::ComPtr<IInArchive> CreateArchiveHandler(const GUID& classId);

} // namespace sfx
