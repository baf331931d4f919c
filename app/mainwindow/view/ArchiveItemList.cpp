#include "ArchiveItemList.h"

#include "Archive.h"
#include "ArchiveItem.h"
#include "PathUtils.h"
#include "SettingManager.h"

#include <algorithm>
#include <numeric>

ArchiveItemList::ArchiveItemList() = default;

void ArchiveItemList::AddFolder(unsigned id, const boost::shared_ptr<ArchiveItem>& folder)
{
    if (!folder) return;
    folders_.insert(FolderEntry{id, folder.get(), folder});
}

boost::shared_ptr<ArchiveItem> ArchiveItemList::GetFolder(unsigned id) const
{
    const auto& byId = folders_.get<ById>();
    auto found = byId.find(id);
    return found == byId.end() ? boost::shared_ptr<ArchiveItem>() : found->folder;
}

unsigned ArchiveItemList::GetFolderId(const boost::shared_ptr<ArchiveItem>& folder) const
{
    const auto& byFolder = folders_.get<ByFolder>();
    auto found = byFolder.find(folder.get());
    return found == byFolder.end() ? 0 : found->id;
}

void ArchiveItemList::Clear()
{
    shown_.clear();
    ShownChanged();
    folders_.clear();
    currentFolder_.reset();
    currentFolderId_ = 0;
    sortState_.parentEntry.reset();
}

bool ArchiveItemList::SetCurrentFolder(unsigned id)
{
    if (id == 0) return false;
    boost::shared_ptr<ArchiveItem> folder = GetFolder(id);
    if (!folder || !folder->IsFolder()) return false;
    currentFolder_ = folder;
    currentFolderId_ = id;

    Items shown;
    const ArchiveItem::Children& children = folder->GetChildren();
    shown.reserve(children.size() + 1);
    if (boost::shared_ptr<ArchiveItem> parent = folder->GetParent()) shown.push_back(parent);
    shown.insert(shown.end(), children.begin(), children.end());
    shown_.swap(shown);
    ShownChanged();
    Sort();
    return true;
}

void ArchiveItemList::ReloadCurrentFolder()
{
    shown_.clear();
    ShownChanged();
    SetCurrentFolder(currentFolderId_);
}

void ArchiveItemList::ShowAllFiles(const boost::shared_ptr<Archive>& archive)
{
    shown_.clear();
    if (archive) {
        ArchiveItemSet files = archive->GetAllFiles();
        shown_.assign(files.begin(), files.end());
    }
    ShownChanged();
    Sort();
}

boost::shared_ptr<ArchiveItem> ArchiveItemList::GetParentFolder() const
{
    if (!currentFolder_) return boost::shared_ptr<ArchiveItem>();
    return currentFolder_->GetParent();
}

int ArchiveItemList::FindShownIndex(const ArchiveItem* item) const
{
    if (!item || shown_.empty()) return -1;
    if (byAddress_.size() != shown_.size()) {
        byAddress_.resize(shown_.size());
        std::iota(byAddress_.begin(), byAddress_.end(), 0u);
        std::sort(byAddress_.begin(), byAddress_.end(),
                  [this](uint32_t a, uint32_t b) { return shown_[a].get() < shown_[b].get(); });
    }
    auto found = std::lower_bound(byAddress_.begin(), byAddress_.end(), item,
                                  [this](uint32_t row, const ArchiveItem* key) { return shown_[row].get() < key; });
    if (found == byAddress_.end() || shown_[*found].get() != item) return -1;
    return static_cast<int>(*found);
}

boost::shared_ptr<ArchiveItem> ArchiveItemList::FindShownItem(const ArchiveItem* item) const
{
    int row = FindShownIndex(item);
    return row < 0 ? boost::shared_ptr<ArchiveItem>() : shown_[static_cast<size_t>(row)];
}

void ArchiveItemList::SortBy(int column)
{
    bool known = column >= 0 && static_cast<size_t>(column) < sortState_.directions.size();
    if (column == sortState_.sortColumn) {
        Settings::View& view = GetSettingManager()->GetView();
        view.sortAscending.Set(!view.sortAscending.Get());
        if (known) sortState_.directions[column] = !sortState_.directions[column];
    } else if (known) {
        sortState_.directions[column] = true;
        sortState_.sortColumn = column;
    }
    Sort();
}

void ArchiveItemList::SetSort(int column, bool ascending)
{
    if (column >= 0 && static_cast<size_t>(column) < sortState_.directions.size()) {
        sortState_.directions[column] = ascending;
        sortState_.sortColumn = column;
    }
    Sort();
}

void ArchiveItemList::Sort()
{
    sortState_.parentEntry = GetParentFolder();
    const ItemSortState state = sortState_;
    if (state.sortColumn == Settings::View::Type) {
        SortByType(state);
    } else {
        std::sort(shown_.begin(), shown_.end(),
                  [&state](const boost::shared_ptr<ArchiveItem>& a, const boost::shared_ptr<ArchiveItem>& b) {
                      return CompareArchiveItems(state, *a, *b) < 0;
                  });
    }
    ShownChanged();
}

// The same order as CompareArchiveItems, with each entry's description fetched once rather
// than at every comparison.
void ArchiveItemList::SortByType(const ItemSortState& state)
{
    const size_t count = shown_.size();
    std::vector<std::wstring> types(count);
    for (size_t i = 0; i < count; ++i) types[i] = FormatItemType(*shown_[i]);
    const ArchiveItem* parent = state.parentEntry.get();
    const bool ascending = state.IsAscending(state.sortColumn);
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        if (a == b) return false;
        if (shown_[a].get() == parent) return true;
        if (shown_[b].get() == parent) return false;
        int result = CompareNoCase(types[a], types[b]);
        return ascending ? result < 0 : result > 0;
    });
    Items sorted;
    sorted.reserve(count);
    for (uint32_t row : order) sorted.push_back(shown_[row]);
    shown_.swap(sorted);
}
