// What an archive shows of its engine object at one moment: the item tree built from the
// engine's item list, its format name and capability flags. Loaded on the archive's worker
// (the engine calls and the tree building both run there), then handed to the thread that
// owns the archive's tree, which installs it as it stands.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "ArchiveItem.h"
#include "IArchiveObject.h"

struct ArchiveListing {
    boost::shared_ptr<ArchiveFolder> root;   // null when the engine gave no item list
    std::wstring formatName;
    bool canUpdate = false;
    bool nested = false;
    unsigned changeCount = 0;   // the engine proxy's change count when it was loaded
};

// Asks the engine for its name, flags and items and builds the tree; never null.
boost::shared_ptr<ArchiveListing> LoadArchiveListing(IArchiveObject& engine);
