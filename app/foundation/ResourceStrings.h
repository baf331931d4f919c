// Texts of the user interface, read by numeric id from the string table of the process-wide
// resource module (the resource library once the application has loaded it).
#pragma once

#include <windows.h>

#include <string>

// The text of string id; empty when the resource module has no text for it. Any thread.
std::wstring LoadResourceString(int id);

// The module that strings, dialogs, menus, icons and accelerators are read from. It starts
// as the program's own module; replacing it is one atomic store. Returns the previous one.
HMODULE SetResourceModule(HMODULE module);
HMODULE GetResourceModule();
