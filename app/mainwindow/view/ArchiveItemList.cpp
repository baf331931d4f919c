#include "ArchiveItemList.h"

#include "model/Archive.h"
#include "model/ArchiveItem.h"
#include "PathUtils.h"
#include "settings/SettingManager.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <unordered_map>
#include <utility>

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
    ShownReplaced();
    folders_.clear();
    currentFolder_.reset();
    currentFolderId_ = 0;
    sortState_.parentEntry.reset();
}

bool ArchiveItemList::NameCurrentFolder(unsigned id)
{
    if (id == 0) return false;
    boost::shared_ptr<ArchiveItem> folder = GetFolder(id);
    if (!folder || !folder->IsFolder()) return false;
    currentFolder_ = folder;
    currentFolderId_ = id;
    return true;
}

bool ArchiveItemList::SetCurrentFolder(unsigned id)
{
    if (!NameCurrentFolder(id)) return false;
    const boost::shared_ptr<ArchiveItem> folder = currentFolder_;

    Items shown;
    const ArchiveItem::Children& children = folder->GetChildren();
    shown.reserve(children.size() + 1);
    if (boost::shared_ptr<ArchiveItem> parent = folder->GetParent()) shown.push_back(parent);
    shown.insert(shown.end(), children.begin(), children.end());
    shown_.swap(shown);
    ShownReplaced();
    Sort();
    return true;
}

void ArchiveItemList::ReloadCurrentFolder()
{
    shown_.clear();
    ShownReplaced();
    SetCurrentFolder(currentFolderId_);
}

namespace {

// Every file below a folder, in the order of the walk.
class FileCollector : public ArchiveVisitor {
public:
    explicit FileCollector(ArchiveItemList::Items& files) : files_(files) {}
    bool VisitFolder(ArchiveFolder& folder) override { return folder.VisitChildren(*this); }
    bool VisitFile(ArchiveFile& file) override
    {
        files_.push_back(file.shared_from_this());
        return true;
    }

private:
    ArchiveItemList::Items& files_;
};

} // namespace

void ArchiveItemList::ShowAllFiles(const boost::shared_ptr<Archive>& archive)
{
    shown_.clear();
    // The archive's files, as the archive's own set of them holds them; collected by a walk,
    // which spares the set's nodes: the order comes from the sort anyway.
    if (archive && archive->GetRootFolder()) {
        FileCollector collector(shown_);
        archive->GetRootFolder()->Accept(collector);
    }
    ShownReplaced();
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
        // The view writes the settings file once the rows are shown in their new order.
        Settings::View& view = GetSettingManager()->GetView();
        AssignWithoutSaving(view.sortAscending, !view.sortAscending.Get());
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
    const int column = sortState_.sortColumn;
    const bool ascending = sortState_.IsAscending(column);
    if (column == orderedBy_ && ascending != orderedAscending_ && column >= 0 &&
        column < Settings::View::ColumnCount) {
        // The other direction of the order they are in: the same entries backwards (entries
        // alike in the column go by their paths, in the column's direction), the parent entry
        // staying first.
        auto first = shown_.begin();
        if (first != shown_.end() && *first == sortState_.parentEntry && sortState_.parentEntry) ++first;
        if (pathOrder_.size() == shown_.size()) std::reverse(pathOrder_.begin() + (first - shown_.begin()), pathOrder_.end());
        std::reverse(first, shown_.end());
        byAddress_.clear();
    } else {
        SortShown(sortState_, shown_, &pathOrder_);
        ShownChanged();
    }
    orderedBy_ = column;
    orderedAscending_ = ascending;
}

namespace {

// One entry's sort key: entries compare by group, then by name or number; entries alike in
// that go by their rank in the order of their paths.
struct SortKey {
    uint32_t group;
    uint32_t row;
    uint64_t number;
    const wchar_t* name;   // with its length: the name, which its item keeps
    size_t nameLength;

    std::wstring_view Name() const { return std::wstring_view(name, nameLength); }
};

// The rank of each entry's type description among the distinct descriptions. A description is
// fetched once per kind of name (the shell answers by the extension alone) and is not stored
// in entries that do not hold one yet.
std::vector<uint32_t> TypeRanks(const ArchiveItemList::Items& items)
{
    std::map<std::wstring, uint32_t> typeIndex;   // description -> index into types
    std::vector<std::wstring> types;
    std::map<std::pair<bool, std::wstring>, uint32_t> byExtension;
    std::vector<uint32_t> typeOf(items.size());
    auto indexOf = [&](const std::wstring& type) {
        auto added = typeIndex.emplace(type, static_cast<uint32_t>(types.size()));
        if (added.second) types.push_back(type);
        return added.first->second;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        ArchiveItem& item = *items[i];
        const std::wstring& kept = item.GetTypeName();
        if (!kept.empty()) {
            typeOf[i] = indexOf(kept);
            continue;
        }
        std::wstring extension = GetExtensionPart(item.GetName());
        for (wchar_t& c : extension)
            if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + (L'a' - L'A'));
        std::pair<bool, std::wstring> key(item.IsFolder(), extension);
        auto known = byExtension.find(key);
        if (known == byExtension.end()) known = byExtension.emplace(key, indexOf(GetShellTypeName(item))).first;
        typeOf[i] = known->second;
    }
    // Texts that differ only in the case of A to Z share a rank.
    std::vector<uint32_t> byText(types.size());
    std::iota(byText.begin(), byText.end(), 0u);
    std::sort(byText.begin(), byText.end(),
              [&](uint32_t a, uint32_t b) { return CompareTextsFoldingAsciiCase(types[a], types[b]) < 0; });
    std::vector<uint32_t> rank(types.size());
    for (size_t i = 0; i < byText.size(); ++i) {
        bool same = i > 0 && CompareTextsFoldingAsciiCase(types[byText[i - 1]], types[byText[i]]) == 0;
        rank[byText[i]] = same ? rank[byText[i - 1]] : static_cast<uint32_t>(i);
    }
    for (uint32_t& type : typeOf) type = rank[type];
    return typeOf;
}

// The rank of each entry's folder path among the distinct paths. Files of one folder share one
// path text, so there are as many texts as folders, each ranked once.
std::vector<uint32_t> PathRanks(const ArchiveItemList::Items& items)
{
    std::unordered_map<const std::wstring*, uint32_t> indexOf;
    std::vector<const std::wstring*> paths;
    std::vector<uint32_t> pathOf(items.size());
    const std::wstring* previous = nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::wstring* path = &items[i]->GetFolderPath();
        if (path == previous) {   // the files of a folder mostly follow each other
            pathOf[i] = pathOf[i - 1];
            continue;
        }
        previous = path;
        auto added = indexOf.emplace(path, static_cast<uint32_t>(paths.size()));
        if (added.second) paths.push_back(path);
        pathOf[i] = added.first->second;
    }
    std::vector<uint32_t> byText(paths.size());
    std::iota(byText.begin(), byText.end(), 0u);
    std::sort(byText.begin(), byText.end(),
              [&](uint32_t a, uint32_t b) { return CompareTextsFoldingAsciiCase(*paths[a], *paths[b]) < 0; });
    std::vector<uint32_t> rank(paths.size());
    for (size_t i = 0; i < byText.size(); ++i) {
        bool same = i > 0 && CompareTextsFoldingAsciiCase(*paths[byText[i - 1]], *paths[byText[i]]) == 0;
        rank[byText[i]] = same ? rank[byText[i - 1]] : static_cast<uint32_t>(i);
    }
    for (uint32_t& path : pathOf) path = rank[path];
    return pathOf;
}

// The rank of each entry in the order of their paths inside the archive (CompareAlikeItemsByPath):
// folder path as the path column orders it, then name as the name column orders it, then
// listing index; entries the same in all three keep their order. Every rank differs.
std::vector<uint32_t> PathOrder(const ArchiveItemList::Items& items)
{
    const std::vector<uint32_t> folders = PathRanks(items);
    std::vector<uint32_t> byPath(items.size());
    std::iota(byPath.begin(), byPath.end(), 0u);
    std::sort(byPath.begin(), byPath.end(), [&](uint32_t a, uint32_t b) {
        if (folders[a] != folders[b]) return folders[a] < folders[b];
        const int names = CompareTextsFoldingAsciiCase(items[a]->GetName(), items[b]->GetName());
        if (names != 0) return names < 0;
        const int32_t indexA = items[a]->GetIndex(), indexB = items[b]->GetIndex();
        return indexA != indexB ? indexA < indexB : a < b;
    });
    std::vector<uint32_t> rank(items.size());
    for (size_t i = 0; i < byPath.size(); ++i) rank[byPath[i]] = static_cast<uint32_t>(i);
    return rank;
}

uint64_t FileTimeValue(const FILETIME* time)
{
    return (static_cast<uint64_t>(time->dwHighDateTime) << 32) | time->dwLowDateTime;
}

} // namespace

// The order of CompareArchiveItems, with each entry's key read once before the sort rather than
// at every comparison: the parent entry first, then by the column in its direction.
void SortShown(const ItemSortState& state, ArchiveItemList::Items& items, std::vector<uint32_t>* pathOrder)
{
    if (pathOrder && pathOrder->size() != items.size()) pathOrder->clear();
    const int column = state.sortColumn;
    if (column < 0 || column >= Settings::View::ColumnCount) {
        // No sort column: every entry is like every other, but the parent entry goes first.
        auto parent = std::find(items.begin(), items.end(), state.parentEntry);
        if (state.parentEntry && parent != items.end()) {
            if (pathOrder && !pathOrder->empty())
                std::rotate(pathOrder->begin(), pathOrder->begin() + (parent - items.begin()),
                            pathOrder->begin() + (parent - items.begin()) + 1);
            std::rotate(items.begin(), parent, parent + 1);
        }
        return;
    }
    std::vector<uint32_t> ranks;
    if (column == Settings::View::Type) ranks = TypeRanks(items);
    else if (column == Settings::View::Path) ranks = PathRanks(items);

    const ArchiveItem* parentEntry = state.parentEntry.get();
    size_t parentRow = items.size();
    std::vector<SortKey> keys;
    keys.reserve(items.size());
    for (size_t row = 0; row < items.size(); ++row) {
        ArchiveItem& item = *items[row];
        if (&item == parentEntry) {
            parentRow = row;
            continue;
        }
        const ItemName name = item.GetName();
        SortKey key{0, static_cast<uint32_t>(row), 0, name.data(), name.size()};
        const ArchiveFile* file = item.IsFolder() ? nullptr : static_cast<const ArchiveFile*>(&item);
        switch (column) {
        case Settings::View::Name:
            key.group = file ? 1 : 0;   // folders first
            break;
        case Settings::View::Type:
        case Settings::View::Path:
            key.number = ranks[row];
            break;
        case Settings::View::Modified:
            key.number = FileTimeValue(item.GetModifiedTime());
            break;
        case Settings::View::Size:
            key.number = item.GetSize();
            break;
        default:   // ratio, packed size, CRC, attributes: files first, folders all alike
            if (!file) {
                key.group = 1;
            } else if (column == Settings::View::Ratio) {
                key.number = static_cast<uint64_t>(static_cast<int64_t>(file->GetCompressionRatio()) + 0x80000000ll);
            } else if (column == Settings::View::Packed) {
                key.number = file->GetPackedSize();
            } else if (column == Settings::View::Crc) {
                key.number = file->GetCRC();
            } else {
                key.number = file->GetAttributes();
            }
            break;
        }
        keys.push_back(key);
    }

    const bool byName = column == Settings::View::Name;
    auto compare = [byName](const SortKey& a, const SortKey& b) {
        if (a.group != b.group) return a.group < b.group ? -1 : 1;
        if (byName) return CompareTextsFoldingAsciiCase(a.Name(), b.Name());
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    };
    const bool ascending = state.IsAscending(column);
    std::sort(keys.begin(), keys.end(), [&compare, ascending](const SortKey& a, const SortKey& b) {
        const int result = compare(a, b);
        return ascending ? result < 0 : result > 0;
    });

    // Entries alike in the column go by their paths, in the column's direction. The ranks of the
    // path order are made once for the entries shown and serve every sort of them.
    std::vector<uint32_t> ownOrder;
    const std::vector<uint32_t>* order = nullptr;
    for (auto run = keys.begin(); run != keys.end();) {
        auto end = run + 1;
        while (end != keys.end() && compare(*run, *end) == 0) ++end;
        if (end - run > 1) {
            if (!order) {
                std::vector<uint32_t>& made = pathOrder ? *pathOrder : ownOrder;
                if (made.empty()) made = PathOrder(items);
                order = &made;
            }
            const std::vector<uint32_t>& rank = *order;
            std::sort(run, end, [&rank, ascending](const SortKey& a, const SortKey& b) {
                return ascending ? rank[a.row] < rank[b.row] : rank[a.row] > rank[b.row];
            });
        }
        run = end;
    }

    ArchiveItemList::Items sorted;
    sorted.reserve(items.size());
    std::vector<uint32_t> sortedOrder;
    const bool keepOrder = pathOrder && !pathOrder->empty();
    if (keepOrder) sortedOrder.reserve(items.size());
    if (parentRow < items.size()) {
        sorted.push_back(items[parentRow]);
        if (keepOrder) sortedOrder.push_back((*pathOrder)[parentRow]);
    }
    for (const SortKey& key : keys) {
        sorted.push_back(std::move(items[key.row]));
        if (keepOrder) sortedOrder.push_back((*pathOrder)[key.row]);
    }
    items.swap(sorted);
    if (keepOrder) pathOrder->swap(sortedOrder);
}
