// The form in which the viewing settings remember a file's type: the extension of its name,
// without the dot, in lower case; empty for a name without a dot.
#pragma once

#include <string>

std::wstring ExtensionKey(const std::wstring& name);
