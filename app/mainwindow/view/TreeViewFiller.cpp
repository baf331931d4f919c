/*
 * Visits folders depth first, keeping in node_ the tree item of the folder being visited so that
 * each subfolder's new item goes under it.
 */
#include "TreeViewFiller.h"

#include "ArchiveItemList.h"
#include "TreeViewControl.h"

TreeViewFiller::TreeViewFiller(ArchiveItemList* itemList, TreeViewControl* tree, unsigned node)
    : itemList_(itemList), tree_(tree), node_(node)
{
}

bool TreeViewFiller::VisitFolder(ArchiveFolder& folder)
{
    // The root takes the starting node instead of a new item.
    if (folder.IsRoot()) {
        itemList_->AddFolder(node_, folder.shared_from_this());
        return folder.VisitChildren(*this);
    }
    const unsigned parent = node_;
    node_ = tree_->AddItem(parent, folder.GetName()).GetId();
    itemList_->AddFolder(node_, folder.shared_from_this());
    bool result = folder.VisitChildren(*this);
    node_ = parent;
    return result;
}

bool TreeViewFiller::VisitFile(ArchiveFile&) { return true; }
