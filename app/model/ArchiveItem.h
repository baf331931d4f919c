// The items of an open archive's tree: folders that hold their children and files that
// carry sizes, checksum and attributes. Every item remembers its index in the engine's item
// list (-1 for the root and for folders the engine did not list itself).
// An archive may hold millions of items, so a file is kept to one heap block of under 100
// bytes: it copies nothing of what the engine's record of it holds (its name is the last
// component of the record's path, its sizes, time, checksum and attributes are the record's),
// the files of one folder share one place (their folder, its path and what keeps their
// records alive), rarely used data (the shell's type name) lives outside the item, and
// children sit in a sorted vector.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "ArchItemProperties.h"

class ArchiveFolder;
class ArchiveFile;
class ArchiveVisitor;

// An item's name: a view of text that the item keeps alive for as long as it lives (the
// record's path of a file, a folder's own name). A caller that needs a string of its own
// converts it.
class ItemName : public std::wstring_view {
public:
    ItemName() = default;
    explicit ItemName(std::wstring_view text) : std::wstring_view(text) {}
    operator std::wstring() const { return std::wstring(data(), size()); }
};

std::wstring operator+(const std::wstring& text, ItemName name);
std::wstring operator+(ItemName name, const wchar_t* text);

// Where an item sits: the folder that holds it (weakly: dropping the tree frees it), that
// folder's path inside the archive, and what keeps the item's record alive (the engine's
// item list, or the record of its own that a file made by hand holds). The files of one
// folder share one place, so that each keeps one pointer for the three. Unchanging; it counts
// its holders itself.
class ItemPlace {
public:
    ItemPlace(std::wstring_view folderPath, const boost::weak_ptr<ArchiveFolder>& folder,
              const boost::shared_ptr<const void>& records)
        : folderPath_(folderPath), folder_(folder), records_(records)
    {
    }
    ItemPlace(const ItemPlace&) = delete;
    ItemPlace& operator=(const ItemPlace&) = delete;

    const std::wstring& FolderPath() const { return folderPath_; }
    const boost::weak_ptr<ArchiveFolder>& Folder() const { return folder_; }
    const boost::shared_ptr<const void>& Records() const { return records_; }

private:
    friend void intrusive_ptr_add_ref(const ItemPlace* place)
    {
        place->holders_.fetch_add(1, std::memory_order_relaxed);
    }
    friend void intrusive_ptr_release(const ItemPlace* place)
    {
        if (place->holders_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete place;
    }

    mutable std::atomic<long> holders_{0};
    const std::wstring folderPath_;
    const boost::weak_ptr<ArchiveFolder> folder_;
    const boost::shared_ptr<const void> records_;
};

typedef boost::intrusive_ptr<const ItemPlace> ItemPlacePtr;

class ArchiveItem {
public:
    // In pointer order and without duplicates, as a set ordered by identity would hold them.
    typedef std::vector<boost::shared_ptr<ArchiveItem>> Children;

    ArchiveItem(const ArchiveItem&) = delete;
    ArchiveItem& operator=(const ArchiveItem&) = delete;

    virtual void SetSize(uint64_t size);
    virtual uint64_t GetSize() const;
    virtual bool IsFolder() const;
    // Files share one empty list.
    virtual const Children& GetChildren();
    virtual bool Accept(ArchiveVisitor& visitor) = 0;
    virtual ~ArchiveItem();

    ItemName GetName() const;
    int32_t GetIndex() const { return index_; }
    void SetIndex(int32_t index) { index_ = index; }
    const FILETIME* GetModifiedTime() const;
    void SetModifiedTime(FILETIME time);
    // Cache of the shell's type description, filled by the view.
    const std::wstring& GetTypeName() const;
    void SetTypeName(const std::wstring& typeName);
    // For a file the path of its folder inside the archive, for a folder its own path.
    const std::wstring& GetFolderPath() const;
    void SetFolderPath(const std::wstring& folderPath);
    // Items of one place (the files of one folder) share their folder path's text: equal
    // places have equal folder paths. Null for an item that has no folder path and no parent.
    const ItemPlace* GetPlace() const { return place_.get(); }
    // The item's path inside the archive, as shown in questions about it. A folder's own
    // path already ends with its name, so a folder gives that path (without the leading
    // "\" of an implicit folder).
    std::wstring GetFullPath() const;
    // Empty for the root, and once the folder that held the item is gone.
    boost::shared_ptr<ArchiveFolder> GetParent() const;
    void SetParent(const boost::shared_ptr<ArchiveFolder>& parent);

protected:
    ArchiveItem(bool folder, ItemPlacePtr place);
    static const Children& EmptyChildren();
    void MoveTo(ItemPlacePtr place) { place_ = std::move(place); }
    // A file's flag, kept here where it fills the room after the index.
    bool HasOwnRecordFlag() const { return ownRecord_; }
    void SetOwnRecordFlag() { ownRecord_ = true; }

private:
    ItemPlacePtr place_;   // null: no folder path and no parent
    int32_t index_ = -1;
    const bool folder_;
    bool hasTypeName_ = false;   // the type name sits in a table outside the item
    bool ownRecord_ = false;
};

class ArchiveFile : public ArchiveItem, public boost::enable_shared_from_this<ArchiveFile> {
public:
    // A file made by hand: it holds a record of its own, every value 0 until set.
    explicit ArchiveFile(std::wstring name);
    // A file of the engine's list: record is its entry, name the last component of the
    // record's path (a view into it), and place keeps the record alive. A name from elsewhere
    // (the joined rest of a too deep path) makes the file take a copy of the record.
    ArchiveFile(const ArchItemProperties& record, std::wstring_view name, ItemPlacePtr place);

    void SetSize(uint64_t size) override { OwnRecord().size = size; }
    uint64_t GetSize() const override { return record_->size; }
    bool Accept(ArchiveVisitor& visitor) override;

    void SetPackedSize(uint64_t size) { OwnRecord().packedSize = size; }
    // 0 also when the archive gives no packed size for the file (see HasPackedSize).
    uint64_t GetPackedSize() const { return record_->packedSize; }
    // False when content is listed with no packed size: the archive gives none for the file,
    // as for every file but the first of a solid block, whose packed size covers the block.
    // Content is never packed to nothing, so such a 0 stands for a size that is not known.
    bool HasPackedSize() const { return record_->packedSize != 0 || record_->size == 0; }
    void SetCRC(uint32_t crc) { OwnRecord().crc = crc; }
    uint32_t GetCRC() const { return record_->crc; }
    void SetAttributes(uint32_t attributes) { OwnRecord().attributes = attributes; }
    uint32_t GetAttributes() const { return record_->attributes; }
    void SetEncrypted(bool encrypted) { OwnRecord().isEncrypted = encrypted; }
    bool IsEncrypted() const { return record_->isEncrypted; }
    // The saving in whole percent (CompressionRatio); 0 when the packed size is not known.
    int32_t GetCompressionRatio() const;

private:
    friend class ArchiveItem;
    ItemName Name() const { return ItemName(std::wstring_view(record_->path).substr(nameOffset_, nameLength_)); }
    // The record the setters change: the first change of a file of the engine's list makes it
    // a copy of its own, so that the list the engine shares is never written.
    ArchItemProperties& OwnRecord();

    const ArchItemProperties* record_;
    uint32_t nameOffset_;   // the name within the record's path
    uint32_t nameLength_;
};

class ArchiveFolder : public ArchiveItem, public boost::enable_shared_from_this<ArchiveFolder> {
public:
    explicit ArchiveFolder(std::wstring name);
    ~ArchiveFolder() override;

    bool IsFolder() const override { return true; }
    const Children& GetChildren() override { return children_; }
    bool Accept(ArchiveVisitor& visitor) override;

    bool IsRoot() const { return root_; }
    // Lets every child accept the visitor in set order; false at the first false.
    bool VisitChildren(ArchiveVisitor& visitor);
    // Adding a child that is already there changes nothing.
    void AddChild(const boost::shared_ptr<ArchiveItem>& child);

private:
    friend class ArchiveItem;
    friend class TreeBuilder;
    // For building many children at once, each made in its place in this folder: appended as
    // they come, then put in order once.
    void AppendChild(const boost::shared_ptr<ArchiveItem>& child);
    void OrderChildren();

    const std::wstring name_;
    FILETIME modified_;
    Children children_;
    bool root_;
};

class ArchiveVisitor {
public:
    virtual ~ArchiveVisitor() {}
    // True lets the walk go on with the next sibling, false stops it.
    virtual bool VisitFolder(ArchiveFolder& folder) = 0;
    virtual bool VisitFile(ArchiveFile& file) = 0;
};

ArchiveFile* CastToArchiveFile(ArchiveItem* item);
ArchiveFolder* CastToArchiveFolder(ArchiveItem* item);

// The saving of packed against unpacked size in whole percent, rounded to the nearest (a half
// up); 100 only when nothing remains, 0 when nothing was saved or there is nothing to pack.
int32_t CompressionRatio(uint64_t packedSize, uint64_t size);
