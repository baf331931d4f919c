#include "DeleteSelection.h"

#include "model/ArchiveItem.h"

namespace {

using ItemSet = std::set<boost::shared_ptr<ArchiveItem>>;

// Takes what a folder of the archive's tree holds: the files selected, and the folders of
// which everything below is taken.
class FolderSelection {
public:
    FolderSelection(const ItemSet& selectedFiles, const NamePatterns& patterns)
        : selectedFiles_(selectedFiles), patterns_(patterns)
    {
    }

    // True when everything below the folder was taken.
    bool TakeBelow(ArchiveItem& folder, ItemList& taken) const
    {
        bool all = true;
        for (const boost::shared_ptr<ArchiveItem>& child : folder.GetChildren()) {
            if (!child->IsFolder()) {
                const bool selected = selectedFiles_.count(child) != 0;
                if (selected) taken.push_back(child);
                all = all && selected;
                continue;
            }
            ItemList below;
            const bool whole = TakeBelow(*child, below);
            const bool ownEntry = child->GetIndex() != -1;
            if (whole && ownEntry && MatchesPatterns(patterns_, child->GetFullPath())) {
                taken.push_back(child);
                continue;
            }
            taken.insert(taken.end(), below.begin(), below.end());
            // A folder that is only the path of its items goes when they have gone.
            all = all && whole && !ownEntry;
        }
        return all;
    }

private:
    const ItemSet& selectedFiles_;
    const NamePatterns& patterns_;
};

} // namespace

ItemList SelectItemsToDelete(const ItemSet& files, const NamePatterns& patterns)
{
    if (files.empty()) return ItemList();
    ItemSet selectedFiles;
    for (const boost::shared_ptr<ArchiveItem>& file : files)
        if (MatchesPatterns(patterns, file->GetFullPath())) selectedFiles.insert(file);
    boost::shared_ptr<ArchiveItem> top = *files.begin();
    while (boost::shared_ptr<ArchiveItem> parent = top->GetParent()) top = parent;
    if (!top->IsFolder()) return ItemList(selectedFiles.begin(), selectedFiles.end());
    ItemList taken;
    FolderSelection(selectedFiles, patterns).TakeBelow(*top, taken);
    return taken;
}
