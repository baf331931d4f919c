// The paths of the dropped-file list (CF_HDROP) that a data object carries.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <string>
#include <vector>

namespace ravoshell {

// Every path at its full length, in the list's order; empty when the object has no such list.
// The list's text may be wide or in the system's code page.
std::vector<std::wstring> ReadDroppedPaths(IDataObject* data);

} // namespace ravoshell
