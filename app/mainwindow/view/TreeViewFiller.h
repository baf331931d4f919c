// Walks an archive's item tree and adds one tree item for every folder under its parent's
// item, registering each folder in the view's item list under the new item's id.
#pragma once

#include "model/ArchiveItem.h"

class ArchiveItemList;
class TreeViewControl;

class TreeViewFiller : public ArchiveVisitor {
public:
    // node: the tree item that stands for the folder visited first (the archive's root).
    TreeViewFiller(ArchiveItemList* itemList, TreeViewControl* tree, unsigned node);

    bool VisitFolder(ArchiveFolder& folder) override;
    bool VisitFile(ArchiveFile& file) override;

private:
    ArchiveItemList* itemList_;
    TreeViewControl* tree_;
    unsigned node_;
};
