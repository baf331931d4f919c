// The module that holds the extension's code (RavoShell.dll, or a program that links it).
#pragma once

#include <windows.h>

namespace ravoshell {

HMODULE OwnModule();

} // namespace ravoshell
