// The order in which the new items of a write reach the format library: by their paths in the
// archive. Its multi-threaded writers compress the items in the order they are given; a walk's
// order (the subfolder found last entered first) can leave the large files to the end, where
// one thread compresses them while the others wait.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The numbers of the files (pairs of a path on disk and a path in the archive) ordered by their
// paths in the archive, compared part by part (as SplitPathElements parts them), so that a
// folder comes right before what it holds: without regard to case first, then exactly. Files
// whose paths are equal keep their order.
std::vector<int> OrderByStoredPath(const std::vector<std::pair<std::wstring, std::wstring>>& files);
