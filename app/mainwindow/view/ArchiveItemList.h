// The archive view's model of its item list: the entries shown, in display order (the parent
// entry ".." first), the folder that they belong to, the folders of the tree under the ids
// that the tree gave them, and the sort. No window involved; GUI thread only.
#pragma once

#include "ItemColumns.h"

#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

class Archive;
class ArchiveItem;

class ArchiveItemList {
public:
    typedef std::vector<boost::shared_ptr<ArchiveItem>> Items;

    ArchiveItemList();
    ArchiveItemList(const ArchiveItemList&) = delete;
    ArchiveItemList& operator=(const ArchiveItemList&) = delete;

    // Registers a folder under its tree id; an id or a folder registered already stays as it was.
    void AddFolder(unsigned id, const boost::shared_ptr<ArchiveItem>& folder);
    // Empty when no folder has the id.
    boost::shared_ptr<ArchiveItem> GetFolder(unsigned id) const;
    // 0 when the folder is not registered.
    unsigned GetFolderId(const boost::shared_ptr<ArchiveItem>& folder) const;

    // Nothing shown, no folder registered, no current folder.
    void Clear();
    // Shows the children of the folder registered under the id, the parent entry first when
    // the folder has a parent, sorted. False, changing nothing, for an id without a folder.
    bool SetCurrentFolder(unsigned id);
    // Makes the folder registered under the id current without loading its entries (the next
    // ReloadCurrentFolder shows them). False, changing nothing, for an id without a folder.
    bool NameCurrentFolder(unsigned id);
    void ReloadCurrentFolder();
    // Every file of the archive, without parent entry, sorted.
    void ShowAllFiles(const boost::shared_ptr<Archive>& archive);

    const Items& GetShownItems() const { return shown_; }
    size_t GetShownCount() const { return shown_.size(); }
    // The shown entry at that address (a list row's parameter); empty when none.
    boost::shared_ptr<ArchiveItem> FindShownItem(const ArchiveItem* item) const;
    // The row of a shown entry; -1 when it is not shown.
    int FindShownIndex(const ArchiveItem* item) const;

    boost::shared_ptr<ArchiveItem> GetCurrentFolder() const { return currentFolder_; }
    unsigned GetCurrentFolderId() const { return currentFolderId_; }
    // The current folder's parent; empty without a current folder or at the root.
    boost::shared_ptr<ArchiveItem> GetParentFolder() const;

    ItemSortState& GetSortState() { return sortState_; }
    int GetSortColumn() const { return sortState_.sortColumn; }
    bool IsAscending(int column) const { return sortState_.IsAscending(column); }
    // The sort column again inverts its direction (and the stored "sortAscending"); another
    // column becomes the sort column, ascending. Then the entries are sorted.
    void SortBy(int column);
    // Sets the column's direction and makes it the sort column (a column without a direction
    // changes nothing), then sorts.
    void SetSort(int column, bool ascending);

private:
    struct FolderEntry {
        unsigned id;
        ArchiveItem* key;
        boost::shared_ptr<ArchiveItem> folder;
    };
    struct ById {};
    struct ByFolder {};
    typedef boost::multi_index_container<
        FolderEntry,
        boost::multi_index::indexed_by<
            boost::multi_index::ordered_unique<boost::multi_index::tag<ById>,
                                               boost::multi_index::member<FolderEntry, unsigned, &FolderEntry::id>>,
            boost::multi_index::ordered_unique<boost::multi_index::tag<ByFolder>,
                                               boost::multi_index::member<FolderEntry, ArchiveItem*, &FolderEntry::key>>>>
        Folders;

    void Sort();
    // The shown entries were put into another order.
    void ShownChanged()
    {
        byAddress_.clear();
        orderedBy_ = -1;
    }
    // Other entries are shown.
    void ShownReplaced()
    {
        pathOrder_.clear();
        ShownChanged();
    }

    Folders folders_;
    boost::shared_ptr<ArchiveItem> currentFolder_;
    unsigned currentFolderId_ = 0;
    Items shown_;
    ItemSortState sortState_;
    // Rows of the shown entries ordered by address, made when first asked after a change.
    mutable std::vector<uint32_t> byAddress_;
    // The rank of each shown entry (row by row) in the order of their paths, which decides
    // between entries alike in the sort column; made when first needed after a change of the
    // entries, and kept in step with their order.
    std::vector<uint32_t> pathOrder_;
    // The column and direction the shown entries are in order of; a column of -1 when they
    // changed since.
    int orderedBy_ = -1;
    bool orderedAscending_ = true;
};

// Puts the items into the order of CompareArchiveItems under the state. pathOrder, when given,
// holds the items' ranks in the order of their paths (made here when empty and needed) and is
// kept in step with the items' new order.
void SortShown(const ItemSortState& state, ArchiveItemList::Items& items,
               std::vector<uint32_t>* pathOrder = nullptr);
