#include "TreeBuilder.h"

#include "ItemPathComponents.h"

#include <boost/make_shared.hpp>

namespace {

void TakeRecord(ArchiveItem& item, const ArchItemProperties& record, int32_t index)
{
    item.SetModifiedTime(record.modificationTime);
    item.SetIndex(index);
}

} // namespace

TreeBuilder::TreeBuilder(const boost::shared_ptr<ArchiveFolder>& root,
                         const boost::shared_ptr<const ArchItemList>& records)
    : root_(root), records_(records)
{
}

TreeBuilder::~TreeBuilder() { Finish(); }

void TreeBuilder::Finish()
{
    if (finished_) return;
    finished_ = true;
    root_->OrderChildren();
    for (const auto& folder : folders_) folder.second->OrderChildren();
}

ArchiveFolder* TreeBuilder::FindFolder(const ArchiveFolder* parent, std::wstring_view name) const
{
    auto found = folders_.find(Key{parent, name});
    return found == folders_.end() ? nullptr : found->second;
}

// A folder made in its place below parent, and found by its name from then on.
boost::shared_ptr<ArchiveFolder> TreeBuilder::NewFolder(ArchiveFolder* parent, std::wstring_view name,
                                                        const std::wstring& folderPath)
{
    auto folder = boost::make_shared<ArchiveFolder>(std::wstring(name));
    folder->MoveTo(new ItemPlace(folderPath, parent->shared_from_this(), nullptr));
    parent->AppendChild(folder);
    // The key's text lives in the folder's own name, which never changes.
    folders_.emplace(Key{parent, std::wstring_view(folder->GetName())}, folder.get());
    return folder;
}

void TreeBuilder::Add(int32_t index)
{
    finished_ = false;
    const ArchItemProperties& record = (*records_)[static_cast<size_t>(index)];
    SplitItemPath(record.path, components_);
    if (components_.size() > kMaxFolderDepth + 1) {
        joinedTail_.clear();
        for (size_t i = kMaxFolderDepth; i < components_.size(); ++i) {
            if (!joinedTail_.empty()) joinedTail_ += L'_';
            joinedTail_.append(components_[i]);
        }
        components_.resize(kMaxFolderDepth);
        components_.emplace_back(joinedTail_);
    }
    ArchiveFolder* folder = root_.get();
    size_t position = 0;
    // Walk down through the folders that exist; the deepest one takes the record.
    while (position < components_.size()) {
        ArchiveFolder* child = FindFolder(folder, components_[position]);
        if (!child) break;
        folder = child;
        ++position;
    }
    PlaceItem(folder, position, record, index);
}

void TreeBuilder::PlaceItem(ArchiveFolder* folder, size_t position, const ArchItemProperties& record,
                            int32_t index)
{
    while (true) {
        if (position == components_.size()) {
            // The record names this folder itself.
            TakeRecord(*folder, record, index);
            folder->SetFolderPath(record.path);
            return;
        }
        if (position + 1 == components_.size()) {
            CreateItem(folder, components_[position], record, index);
            return;
        }
        std::wstring_view name = components_[position];
        std::wstring path = folder->GetFolderPath();
        path.append(L"\\").append(name);
        folder = NewFolder(folder, name, path).get();
        ++position;
    }
}

void TreeBuilder::CreateItem(ArchiveFolder* folder, std::wstring_view name, const ArchItemProperties& record,
                             int32_t index)
{
    if (record.isFolder) {
        auto created = NewFolder(folder, name, record.path);
        TakeRecord(*created, record, index);
        return;
    }
    auto file = boost::make_shared<ArchiveFile>(record, name, FilePlace(folder, record.path));
    file->SetIndex(index);
    folder->AppendChild(file);
}

// The place of a file in folder: its folder path is the record's path up to its last
// backslash (a forward slash does not count here). The files of one folder usually follow
// each other, so they share one place.
const ItemPlacePtr& TreeBuilder::FilePlace(ArchiveFolder* folder, const std::wstring& recordPath)
{
    size_t slash = recordPath.rfind(L'\\');
    std::wstring_view folderPath;
    if (slash != std::wstring::npos && slash != 0) folderPath = std::wstring_view(recordPath.data(), slash);
    if (!lastFilePlace_ || lastFileFolder_ != folder || std::wstring_view(lastFilePlace_->FolderPath()) != folderPath) {
        lastFilePlace_ = new ItemPlace(folderPath, folder->shared_from_this(), records_);
        lastFileFolder_ = folder;
    }
    return lastFilePlace_;
}
