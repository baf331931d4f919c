#include "ArchiveItem.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace {

const std::wstring& EmptyString()
{
    static const std::wstring empty;
    return empty;
}

// The type names the view has cached, by item. A value stays in place until its item sets
// another or goes, so a reference to it stays good as long as the item's own member would.
struct TypeNames {
    std::mutex mutex;
    std::unordered_map<const ArchiveItem*, std::wstring> names;
};

TypeNames& TypeNameTable()
{
    // Never destroyed: items may outlive the static objects at process exit.
    static TypeNames* table = new TypeNames;
    return *table;
}

bool ByIdentity(const boost::shared_ptr<ArchiveItem>& a, const boost::shared_ptr<ArchiveItem>& b)
{
    return a.get() < b.get();
}

} // namespace

ArchiveItem::ArchiveItem(std::wstring name) : name_(std::move(name)), index_(-1), modified_() {}

ArchiveItem::~ArchiveItem()
{
    if (!hasTypeName_) return;
    TypeNames& table = TypeNameTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.names.erase(this);
}

void ArchiveItem::SetSize(uint64_t) {}

uint64_t ArchiveItem::GetSize() const { return 0; }

bool ArchiveItem::IsFolder() const { return false; }

const ArchiveItem::Children& ArchiveItem::GetChildren() { return EmptyChildren(); }

const ArchiveItem::Children& ArchiveItem::EmptyChildren()
{
    static const Children empty;
    return empty;
}

const std::wstring& ArchiveItem::GetTypeName() const
{
    if (!hasTypeName_) return EmptyString();
    TypeNames& table = TypeNameTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.names[this];
}

void ArchiveItem::SetTypeName(const std::wstring& typeName)
{
    TypeNames& table = TypeNameTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (typeName.empty()) {
        if (hasTypeName_) table.names.erase(this);
        hasTypeName_ = false;
        return;
    }
    table.names[this] = typeName;
    hasTypeName_ = true;
}

const std::wstring& ArchiveItem::GetFolderPath() const { return folderPath_ ? folderPath_->Text() : EmptyString(); }

void ArchiveItem::SetFolderPath(const std::wstring& folderPath)
{
    if (folderPath.empty()) folderPath_.reset();
    else folderPath_.reset(new SharedText(folderPath));
}

std::wstring ArchiveItem::GetFullPath() const
{
    const std::wstring& folderPath = GetFolderPath();
    if (IsFolder()) {
        if (folderPath.empty()) return name_;
        return folderPath[0] == L'\\' && folderPath.size() > 1 ? folderPath.substr(1) : folderPath;
    }
    if (folderPath.empty()) return name_;
    return folderPath + L"\\" + name_;
}

bool ArchiveFile::Accept(ArchiveVisitor& visitor) { return visitor.VisitFile(*this); }

int32_t ArchiveFile::GetCompressionRatio() const
{
    return HasPackedSize() ? CompressionRatio(packedSize_, size_) : 0;
}

ArchiveFolder::ArchiveFolder(std::wstring name) : ArchiveItem(std::move(name)), root_(GetName() == L"\\") {}

ArchiveFolder::~ArchiveFolder()
{
    children_.clear();
}

bool ArchiveFolder::Accept(ArchiveVisitor& visitor) { return visitor.VisitFolder(*this); }

bool ArchiveFolder::VisitChildren(ArchiveVisitor& visitor)
{
    for (const boost::shared_ptr<ArchiveItem>& child : children_)
        if (!child->Accept(visitor)) return false;
    return true;
}

void ArchiveFolder::AddChild(const boost::shared_ptr<ArchiveItem>& child)
{
    auto place = std::lower_bound(children_.begin(), children_.end(), child, ByIdentity);
    if (place != children_.end() && place->get() == child.get()) return;
    child->SetParent(shared_from_this());
    children_.insert(place, child);
}

void ArchiveFolder::AppendChild(const boost::shared_ptr<ArchiveItem>& child)
{
    child->SetParent(shared_from_this());
    children_.push_back(child);
}

void ArchiveFolder::OrderChildren()
{
    std::sort(children_.begin(), children_.end(), ByIdentity);
    children_.erase(std::unique(children_.begin(), children_.end()), children_.end());
    children_.shrink_to_fit();
}

ArchiveFile* CastToArchiveFile(ArchiveItem* item) { return dynamic_cast<ArchiveFile*>(item); }

ArchiveFolder* CastToArchiveFolder(ArchiveItem* item) { return dynamic_cast<ArchiveFolder*>(item); }

int32_t CompressionRatio(uint64_t packedSize, uint64_t size)
{
    if (packedSize >= size) return 0;
    if (packedSize == 0) return 100;
    // Exact in 128 bits, where a double would round sizes above 2^53.
    typedef unsigned __int128 Wide;
    const Wide saved = size - packedSize;
    const int32_t percent = static_cast<int32_t>((saved * 200 + size) / (static_cast<Wide>(size) * 2));
    // Whatever remains keeps the saving below 100.
    return percent < 100 ? percent : 99;
}
