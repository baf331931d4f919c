// The shell's file list (clipboard format CF_HDROP): a DROPFILES block, that is a header of 20
// bytes (pFiles: where the list starts; pt; fNC; fWide: UTF-16 or ANSI), then the paths, each
// ended by a NUL, and one more NUL. Written for drags and copies, read from drops and pastes.
#pragma once

#include "DeviceHandles.h"

#include <windows.h>
#include <objidl.h>

#include <string>
#include <vector>

namespace fw {

// The block as this program writes it: pFiles 20, fWide 1, the paths in UTF-16 in their
// ordinary form (without the long-path prefix). An empty list gives an empty block.
std::vector<BYTE> BuildDropFiles(const std::vector<std::wstring>& paths);

// The paths of a file list in global memory, ANSI or UTF-16, wherever pFiles puts the list,
// each at its full length. A block that another program made is checked first: one too short
// for its header, or whose list does not end inside it, gives no paths.
std::vector<std::wstring> ReadDropFiles(HGLOBAL block);

// The file list of a dragged data object; none when it offers no readable list.
std::vector<std::wstring> ReadDroppedFiles(IDataObject* data);

// The format record of a file list in global memory.
FORMATETC FileListFormat();

} // namespace fw
