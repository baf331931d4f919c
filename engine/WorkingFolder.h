// The folder under which the engine looks for the format library and its plug-ins.
#pragma once

#include <string>

void SetWorkingFolder(const std::wstring& folder);
std::wstring GetWorkingFolder();

// The folder the libraries are actually loaded from: the working folder when it is an
// absolute path; otherwise the engine module's own folder, so that an empty or relative
// setting never makes the engine load libraries from the drive root or the current folder.
std::wstring ResolveLibraryFolder(const std::wstring& workingFolder);

// True for "X:\..." and "\\server\..." forms (either separator).
bool IsAbsoluteFolder(const std::wstring& folder);

// The folder of the module that holds the engine code (Tarnel.dll, or a program linking it statically).
std::wstring GetEngineModuleFolder();
