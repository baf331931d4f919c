// The items of an archive that a one-letter delete takes.
#pragma once

#include "FileSelection.h"

#include "commands/CommandParams.h"

#include <boost/shared_ptr.hpp>

#include <set>

class ArchiveItem;

// The files of the archive whose paths the patterns select, and its folders (those with an
// entry of their own, also empty ones) whose paths they select and of which everything below is
// taken too: a folder never goes with an item that was to stay. A folder taken stands for what
// lies below it. files: every file of the open archive.
ItemList SelectItemsToDelete(const std::set<boost::shared_ptr<ArchiveItem>>& files, const NamePatterns& patterns);
