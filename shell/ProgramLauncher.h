// Starting the program: found through the installation folder that the registry names, else
// beside the extension.
#pragma once

#include <windows.h>

#include <string>

namespace ravoshell {

class IResourceProvider;

// The value "Home" of HKLM\SOFTWARE\Ravo: a text that fits 260 characters with its NUL, taken
// as it stands; empty when there is none.
std::wstring ReadInstallationFolder();

// Where the program is: Home\Ravo.exe, else <extensionFolder>\Ravo.exe; empty when neither
// exists. Throws std::runtime_error when the existence of either cannot be told.
std::wstring LocateMainProgram(const std::wstring& extensionFolder);

// Starts the program with the parameters and show command, or shows the box of strings
// 176 and 244 when it cannot be found. Throws as LocateMainProgram.
void RunMainProgram(IResourceProvider& provider, const std::wstring& parameters, int show);

} // namespace ravoshell
