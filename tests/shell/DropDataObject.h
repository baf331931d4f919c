// A data object that carries a dropped-file list (CF_HDROP) of given paths, as the file manager
// hands a selection to a shell extension.
#pragma once

#include "Handles.h"

#include <windows.h>
#include <objidl.h>

#include <string>
#include <vector>

handles::ComPtr<IDataObject> MakeDropDataObject(const std::vector<std::wstring>& paths);

// A data object without a dropped-file list.
handles::ComPtr<IDataObject> MakeEmptyDataObject();
