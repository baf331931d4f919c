/*
 * Implements the items of the archive tree. A folder keeps its own name and time, while a file
 * reads its name, time, sizes and flags from a record it points to. That record is either an
 * engine entry kept alive by the file's ItemPlace, or a copy of its own made by OwnRecord at the
 * first change (or when its name is not part of the record's path). Type names live in one
 * process-wide table keyed by item address and guarded by a mutex. hasTypeName_ records whether an
 * item has an entry, so items without one never take the lock. Folders keep children sorted by
 * address: AddChild inserts one at a time, while AppendChild followed by OrderChildren builds many
 * and sorts once.
 */
#include "ArchiveItem.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include <boost/make_shared.hpp>

// With the ownership record that make_shared puts in front of it (32 bytes), a file of the tree
// is one heap block of 96 bytes of the system heap.
static_assert(sizeof(ArchiveFile) <= 56, "a file of the tree grew");

namespace {

// Returned by reference for an item with no folder path or no type name, so callers always get a
// valid string.
const std::wstring& EmptyString()
{
    static const std::wstring empty;
    return empty;
}

// The type names the view has cached, by item. A value stays in place until its item sets
// another or goes, so a reference to it stays good as long as the item's own member would.
struct TypeNames {
    std::mutex mutex;
    // Keyed by address. The destructor erases the item's entry, so an item later made at the same
    // address never finds a stale name.
    std::unordered_map<const ArchiveItem*, std::wstring> names;
};

TypeNames& TypeNameTable()
{
    // Never destroyed: items may outlive the static objects at process exit.
    static TypeNames* table = new TypeNames;
    return *table;
}

// Orders items by pointer value. Both lower_bound in AddChild and the sort in OrderChildren use
// it, which keeps the children in the order the header's Children type describes.
bool ByIdentity(const boost::shared_ptr<ArchiveItem>& a, const boost::shared_ptr<ArchiveItem>& b)
{
    return a.get() < b.get();
}

std::wstring Joined(std::wstring_view first, std::wstring_view second)
{
    std::wstring text;
    text.reserve(first.size() + second.size());
    text.append(first).append(second);
    return text;
}

// The record's values without its output path, which only the engine writes.
boost::shared_ptr<ArchItemProperties> CopyOfRecord(const ArchItemProperties& record)
{
    auto copy = boost::make_shared<ArchItemProperties>();
    copy->path = record.path;
    copy->isFolder = record.isFolder;
    copy->creationTime = record.creationTime;
    copy->accessTime = record.accessTime;
    copy->modificationTime = record.modificationTime;
    copy->size = record.size;
    copy->packedSize = record.packedSize;
    copy->crc = record.crc;
    copy->attributes = record.attributes;
    copy->hasAttributes = record.hasAttributes;
    copy->isEncrypted = record.isEncrypted;
    return copy;
}

} // namespace

std::wstring operator+(const std::wstring& text, ItemName name) { return Joined(text, name); }
std::wstring operator+(ItemName name, const wchar_t* text) { return Joined(name, text); }

ArchiveItem::ArchiveItem(bool folder, ItemPlacePtr place) : place_(std::move(place)), folder_(folder) {}

ArchiveItem::~ArchiveItem()
{
    if (!hasTypeName_) return;
    TypeNames& table = TypeNameTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.names.erase(this);
}

// The base defaults leave a folder's size at 0 and ignore setting it, since ArchiveFolder does not
// override these.
void ArchiveItem::SetSize(uint64_t) {}

uint64_t ArchiveItem::GetSize() const { return 0; }

bool ArchiveItem::IsFolder() const { return false; }

const ArchiveItem::Children& ArchiveItem::GetChildren() { return EmptyChildren(); }

const ArchiveItem::Children& ArchiveItem::EmptyChildren()
{
    static const Children empty;
    return empty;
}

ItemName ArchiveItem::GetName() const
{
    // folder_ picks the static_cast without a virtual call: ArchiveFolder's constructor passes
    // true and ArchiveFile's false.
    if (folder_) return ItemName(static_cast<const ArchiveFolder*>(this)->name_);
    return static_cast<const ArchiveFile*>(this)->Name();
}

const FILETIME* ArchiveItem::GetModifiedTime() const
{
    if (folder_) return &static_cast<const ArchiveFolder*>(this)->modified_;
    // A file's time is a field of its record, so the pointer stays good as long as the record
    // does.
    return &static_cast<const ArchiveFile*>(this)->record_->modificationTime;
}

void ArchiveItem::SetModifiedTime(FILETIME time)
{
    if (folder_) static_cast<ArchiveFolder*>(this)->modified_ = time;
    else static_cast<ArchiveFile*>(this)->OwnRecord().modificationTime = time;
}

const std::wstring& ArchiveItem::GetTypeName() const
{
    if (!hasTypeName_) return EmptyString();
    TypeNames& table = TypeNameTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // An entry exists whenever hasTypeName_ is set. unordered_map keeps references to values valid
    // while other keys are inserted, so the reference outlives the lock.
    return table.names[this];
}

void ArchiveItem::SetTypeName(const std::wstring& typeName)
{
    TypeNames& table = TypeNameTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // An empty name removes the entry, so "no name" and an empty name are the same state.
    if (typeName.empty()) {
        if (hasTypeName_) table.names.erase(this);
        hasTypeName_ = false;
        return;
    }
    table.names[this] = typeName;
    hasTypeName_ = true;
}

const std::wstring& ArchiveItem::GetFolderPath() const { return place_ ? place_->FolderPath() : EmptyString(); }

void ArchiveItem::SetFolderPath(const std::wstring& folderPath)
{
    // Places are unchanging and shared, so a new path means a new place that keeps the folder and
    // records. An item with no place stays without one when the path is empty.
    if (place_) place_ = new ItemPlace(folderPath, place_->Folder(), place_->Records());
    else if (!folderPath.empty()) place_ = new ItemPlace(folderPath, boost::weak_ptr<ArchiveFolder>(), nullptr);
}

std::wstring ArchiveItem::GetFullPath() const
{
    const std::wstring& folderPath = GetFolderPath();
    if (IsFolder()) {
        if (folderPath.empty()) return GetName();
        // A folder's path ends with its own name; only a leading backslash is dropped, so "\a\b"
        // gives "a\b", while a path of just "\" stays as it is.
        return folderPath[0] == L'\\' && folderPath.size() > 1 ? folderPath.substr(1) : folderPath;
    }
    if (folderPath.empty()) return GetName();
    // For example, folder path "docs" with name "a.txt" gives "docs\a.txt".
    return folderPath + L"\\" + GetName();
}

boost::shared_ptr<ArchiveFolder> ArchiveItem::GetParent() const
{
    return place_ ? place_->Folder().lock() : boost::shared_ptr<ArchiveFolder>();
}

void ArchiveItem::SetParent(const boost::shared_ptr<ArchiveFolder>& parent)
{
    // The files of one folder share their place; an item that moves takes a place of its own.
    if (place_ && place_->Folder().lock() == parent) return;
    // The records are carried over: record_ of a file points into them, and dropping them would
    // free its record.
    place_ = new ItemPlace(GetFolderPath(), parent, place_ ? place_->Records() : nullptr);
}

ArchiveFile::ArchiveFile(std::wstring name) : ArchiveItem(false, nullptr), nameOffset_(0)
{
    auto own = boost::make_shared<ArchItemProperties>();
    own->path = std::move(name);
    record_ = own.get();
    nameLength_ = static_cast<uint32_t>(own->path.size());
    // The whole path is the name (offset 0). The new place holds own, and with it the record that
    // record_ points at.
    MoveTo(new ItemPlace(std::wstring_view(), boost::weak_ptr<ArchiveFolder>(), own));
    SetOwnRecordFlag();
}

ArchiveFile::ArchiveFile(const ArchItemProperties& record, std::wstring_view name, ItemPlacePtr place)
    : ArchiveItem(false, std::move(place)), record_(&record)
{
    const wchar_t* start = record.path.data();
    // A name inside the record's path is kept as offset and length only. For example, path
    // "a\b\c.txt" with a view of "c.txt" gives offset 4 and length 5.
    if (name.data() >= start && name.data() + name.size() <= start + record.path.size()) {
        nameOffset_ = static_cast<uint32_t>(name.data() - start);
        nameLength_ = static_cast<uint32_t>(name.size());
        return;
    }
    auto own = CopyOfRecord(record);
    own->path.assign(name);
    record_ = own.get();
    nameOffset_ = 0;
    nameLength_ = static_cast<uint32_t>(name.size());
    // The new place keeps the folder path and folder but holds the copy. The shared place of the
    // sibling files is left unchanged.
    MoveTo(new ItemPlace(GetFolderPath(), GetPlace() ? GetPlace()->Folder() : boost::weak_ptr<ArchiveFolder>(), own));
    SetOwnRecordFlag();
}

ArchItemProperties& ArchiveFile::OwnRecord()
{
    // Only the first change copies; later changes write the same copy. The copy keeps the record's
    // path, so nameOffset_ and nameLength_ still fit it.
    if (!HasOwnRecordFlag()) {
        auto own = CopyOfRecord(*record_);
        record_ = own.get();
        MoveTo(new ItemPlace(GetFolderPath(), GetPlace() ? GetPlace()->Folder() : boost::weak_ptr<ArchiveFolder>(), own));
        SetOwnRecordFlag();
    }
    // The cast is sound because record_ now points at the copy, which was made non-const.
    return const_cast<ArchItemProperties&>(*record_);
}

bool ArchiveFile::Accept(ArchiveVisitor& visitor) { return visitor.VisitFile(*this); }

int32_t ArchiveFile::GetCompressionRatio() const
{
    // An unknown packed size gives 0 instead of a ratio computed from a packed size of 0.
    return HasPackedSize() ? CompressionRatio(record_->packedSize, record_->size) : 0;
}

ArchiveFolder::ArchiveFolder(std::wstring name)
    : ArchiveItem(true, nullptr), name_(std::move(name)), modified_(), root_(name_ == L"\\")
{
}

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
    // An equal pointer at the found position means the child is already here, and the call returns
    // before its parent changes.
    auto place = std::lower_bound(children_.begin(), children_.end(), child, ByIdentity);
    if (place != children_.end() && place->get() == child.get()) return;
    // shared_from_this requires this folder to be owned by a boost::shared_ptr when a child is
    // added.
    child->SetParent(shared_from_this());
    children_.insert(place, child);
}

void ArchiveFolder::AppendChild(const boost::shared_ptr<ArchiveItem>& child)
{
    // Neither the parent nor the order is set here. The children are out of order until
    // OrderChildren runs.
    children_.push_back(child);
}

void ArchiveFolder::OrderChildren()
{
    std::sort(children_.begin(), children_.end(), ByIdentity);
    // After the sort, any duplicate pointers sit side by side, so unique removes them.
    // shrink_to_fit gives back the extra capacity left by the appends.
    children_.erase(std::unique(children_.begin(), children_.end()), children_.end());
    children_.shrink_to_fit();
}

// dynamic_cast gives null for an item of the other kind.
ArchiveFile* CastToArchiveFile(ArchiveItem* item) { return dynamic_cast<ArchiveFile*>(item); }

ArchiveFolder* CastToArchiveFolder(ArchiveItem* item) { return dynamic_cast<ArchiveFolder*>(item); }

int32_t CompressionRatio(uint64_t packedSize, uint64_t size)
{
    // This branch also catches size 0, where nothing could be saved.
    if (packedSize >= size) return 0;
    if (packedSize == 0) return 100;
    // Exact in 128 bits, where a double would round sizes above 2^53.
    typedef unsigned __int128 Wide;
    const Wide saved = size - packedSize;
    // This is saved*100/size rounded half up. For example, size 1000 and packed 333 give saved 667
    // and (133400+1000)/2000 = 67.
    const int32_t percent = static_cast<int32_t>((saved * 200 + size) / (static_cast<Wide>(size) * 2));
    // Whatever remains keeps the saving below 100.
    return percent < 100 ? percent : 99;
}
