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

TreeBuilder::TreeBuilder(const boost::shared_ptr<ArchiveFolder>& root) : root_(root) {}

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

void TreeBuilder::Remember(const boost::shared_ptr<ArchiveFolder>& folder, const ArchiveFolder* parent)
{
    // The key's text lives in the folder's own name, which never changes.
    folders_.emplace(Key{parent, std::wstring_view(folder->GetName())}, folder.get());
}

void TreeBuilder::Add(const ArchItemProperties& record, int32_t index)
{
    finished_ = false;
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
        auto implicit = boost::make_shared<ArchiveFolder>(std::wstring(components_[position]));
        implicit->SetFolderPath(folder->GetFolderPath() + L"\\" + implicit->GetName());
        folder->AppendChild(implicit);
        Remember(implicit, folder);
        folder = implicit.get();
        ++position;
    }
}

void TreeBuilder::CreateItem(ArchiveFolder* folder, std::wstring_view name, const ArchItemProperties& record,
                             int32_t index)
{
    if (record.isFolder) {
        auto created = boost::make_shared<ArchiveFolder>(std::wstring(name));
        TakeRecord(*created, record, index);
        created->SetFolderPath(record.path);
        folder->AppendChild(created);
        Remember(created, folder);
        return;
    }
    auto file = boost::make_shared<ArchiveFile>(std::wstring(name));
    TakeRecord(*file, record, index);
    file->SetSize(record.size);
    file->SetPackedSize(record.packedSize);
    file->SetCRC(record.crc);
    file->SetAttributes(record.attributes);
    file->SetEncrypted(record.isEncrypted);
    file->ShareFolderPath(FileFolderPath(record.path));
    folder->AppendChild(file);
}

// The record's path up to its last backslash (a forward slash does not count here); the
// files of one folder usually follow each other, so they share one string.
SharedTextPtr TreeBuilder::FileFolderPath(const std::wstring& recordPath)
{
    size_t slash = recordPath.rfind(L'\\');
    if (slash == std::wstring::npos || slash == 0) return SharedTextPtr();
    std::wstring_view folderPath(recordPath.data(), slash);
    if (!lastFolderPath_ || std::wstring_view(lastFolderPath_->Text()) != folderPath)
        lastFolderPath_.reset(new SharedText(folderPath));
    return lastFolderPath_;
}
