// Finds the loaded format that can read a file and opens it with that format's handler.
#pragma once

#include <string>

#include "Codecs.h"
#include "FormatInterfaces.h"

class COpenArchiveCallbackImpl;

// The order in which the formats are tried for a file: the formats that claim its
// extension first, then, unless exactly one claims it, by the earliest signature found
// in the file's first 200 KiB. A format that opens files by extension only is left out unless
// it claims the file's extension. Exposed for tests.
HRESULT OrderFormatsForFile(IInStream* stream, const CCodecs& registry, const std::wstring& fileName,
                            std::vector<int>& order);

// S_OK with the handler, its format index and the default item name; S_FALSE when no
// format recognised the file; E_FAIL with the handler when the handler failed after a
// password was used (the caller may try again with another password); or the first
// hard error.
HRESULT OpenArchive(IInStream* stream, int& formatIndex, CCodecs& registry, const std::wstring& fileName,
                    handles::ComPtr<IInArchive>& handler, std::wstring& defaultItemName,
                    COpenArchiveCallbackImpl* openCallback);
