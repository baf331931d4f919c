// The list of everything a new archive or an add stores: for each file and folder, its path
// on disk and the path it gets inside the archive. Folders are walked recursively.
#pragma once

#include "IClientCallback.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

using FileContainer = std::vector<std::pair<std::wstring, std::wstring>>;

// Appends the entries of source (a file or a folder) to out; out is never cleared. With
// withFolderName the names inside the archive begin with the source folder's own name, and the
// folder gets an entry of its own; without it they begin with "/". When a callback is given it
// is polled once per entry found and an answer ResultAbort ends the walk: the call then returns
// normally with what was found so far. A folder that fails while it is listed raises
// std::runtime_error, with the partial list in out. The walk is ScanFolder (FolderWalk.h): a
// linked folder below the source is an entry of its own and is never entered.
void CreateFileContainer(const std::wstring& source, FileContainer& out, bool withFolderName,
                         boost::shared_ptr<IClientCallback> callback);
