// What files dropped on the window, pasted into it or named on the command line become: a single
// archive on a window without an open archive is opened; anything else is offered for adding.
#pragma once

#include <string>
#include <vector>

// The path's extension, lower-cased, is one of the engine's extensions that it opens, and not
// one it leaves alone (such as exe); an empty entry of the engine's list takes a name without one.
bool NamesArchiveToOpen(const std::wstring& path);

// The paths are one archive to open rather than files to add.
bool OpensDroppedArchive(bool archiveOpen, const std::vector<std::wstring>& paths);
