// The list of paths that the shell extension hands over to a running main window: the same
// XML document as its list file (a wide XML archive of the serialisation library holding one
// list of paths under the member "value"). It is read by ParseShellList (ShellFileList.h).
#pragma once

#include <string>
#include <vector>

// Writes a list as the shell extension does (top element "root"); for tests and tools.
std::wstring WriteHandOverList(const std::vector<std::wstring>& paths);
