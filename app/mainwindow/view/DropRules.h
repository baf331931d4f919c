// What files dropped on the window, pasted into it or named on the command line become: a single
// archive on a window without an open archive is opened (any volume of a set opens the set's
// first volume); anything else is offered for adding.
#pragma once

#include <string>
#include <vector>

// The path's extension, lower-cased, is one of the engine's extensions that it opens, and not
// one it leaves alone (such as exe); an empty entry of the engine's list takes a name without one.
bool NamesArchiveToOpen(const std::wstring& path);

// The archive that the paths open rather than offer for adding: one path, on a window without
// an open archive, that names an archive. A volume of a set stands for the set's first volume,
// which is the archive opened. Empty when the paths are files to add.
std::wstring DroppedArchiveToOpen(bool archiveOpen, const std::vector<std::wstring>& paths);
