// The items of an open archive's tree: folders that hold their children and files that
// carry sizes, checksum and attributes. Every item remembers its index in the engine's item
// list (-1 for the root and for folders the engine did not list itself).
// An archive may hold hundreds of thousands of items, so an item is kept small: rarely used
// data (the shell's type name) lives outside it, and children sit in a sorted vector.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

class ArchiveFolder;
class ArchiveFile;
class ArchiveVisitor;

// An unchanging text that many items share (the folder path of the files of one folder). It
// counts its holders itself, so that each holder keeps a single pointer.
class SharedText {
public:
    explicit SharedText(std::wstring_view text) : text_(text) {}
    SharedText(const SharedText&) = delete;
    SharedText& operator=(const SharedText&) = delete;
    const std::wstring& Text() const { return text_; }

private:
    friend void intrusive_ptr_add_ref(const SharedText* text)
    {
        text->holders_.fetch_add(1, std::memory_order_relaxed);
    }
    friend void intrusive_ptr_release(const SharedText* text)
    {
        if (text->holders_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete text;
    }

    mutable std::atomic<long> holders_{0};
    const std::wstring text_;
};

typedef boost::intrusive_ptr<const SharedText> SharedTextPtr;

class ArchiveItem {
public:
    // In pointer order and without duplicates, as a set ordered by identity would hold them.
    typedef std::vector<boost::shared_ptr<ArchiveItem>> Children;

    explicit ArchiveItem(std::wstring name);
    ArchiveItem(const ArchiveItem&) = delete;
    ArchiveItem& operator=(const ArchiveItem&) = delete;

    virtual void SetSize(uint64_t size);
    virtual uint64_t GetSize() const;
    virtual bool IsFolder() const;
    // Files share one empty list.
    virtual const Children& GetChildren();
    virtual bool Accept(ArchiveVisitor& visitor) = 0;
    virtual ~ArchiveItem();

    const std::wstring& GetName() const { return name_; }
    int32_t GetIndex() const { return index_; }
    void SetIndex(int32_t index) { index_ = index; }
    const FILETIME* GetModifiedTime() const { return &modified_; }
    void SetModifiedTime(FILETIME time) { modified_ = time; }
    // Cache of the shell's type description, filled by the view.
    const std::wstring& GetTypeName() const;
    void SetTypeName(const std::wstring& typeName);
    // For a file the path of its folder inside the archive, for a folder its own path.
    const std::wstring& GetFolderPath() const;
    void SetFolderPath(const std::wstring& folderPath);
    // Files of one folder share one string (the tree building hands it on).
    void ShareFolderPath(const SharedTextPtr& folderPath) { folderPath_ = folderPath; }
    const SharedTextPtr& GetSharedFolderPath() const { return folderPath_; }
    // The item's path inside the archive, as shown in questions about it. A folder's own
    // path already ends with its name, so a folder gives that path (without the leading
    // "\" of an implicit folder).
    std::wstring GetFullPath() const;
    // Empty for the root, and once the folder that held the item is gone.
    boost::shared_ptr<ArchiveFolder> GetParent() const { return parent_.lock(); }
    void SetParent(const boost::shared_ptr<ArchiveFolder>& parent) { parent_ = parent; }

protected:
    static const Children& EmptyChildren();
    // A file's flag, kept here where it fills the room after the index.
    bool GetEncryptedFlag() const { return encrypted_; }
    void SetEncryptedFlag(bool encrypted) { encrypted_ = encrypted; }

private:
    std::wstring name_;
    int32_t index_;
    bool hasTypeName_ = false;   // the type name sits in a table outside the item
    bool encrypted_ = false;
    FILETIME modified_;
    SharedTextPtr folderPath_;   // empty pointer: empty path
    boost::weak_ptr<ArchiveFolder> parent_;
};

class ArchiveFile : public ArchiveItem, public boost::enable_shared_from_this<ArchiveFile> {
public:
    explicit ArchiveFile(std::wstring name) : ArchiveItem(std::move(name)) {}

    void SetSize(uint64_t size) override { size_ = size; }
    uint64_t GetSize() const override { return size_; }
    bool Accept(ArchiveVisitor& visitor) override;

    void SetPackedSize(uint64_t size) { packedSize_ = size; }
    // 0 also when the archive gives no packed size for the file (see HasPackedSize).
    uint64_t GetPackedSize() const { return packedSize_; }
    // False when content is listed with no packed size: the archive gives none for the file,
    // as for every file but the first of a solid block, whose packed size covers the block.
    // Content is never packed to nothing, so such a 0 stands for a size that is not known.
    bool HasPackedSize() const { return packedSize_ != 0 || size_ == 0; }
    void SetCRC(uint32_t crc) { crc_ = crc; }
    uint32_t GetCRC() const { return crc_; }
    void SetAttributes(uint32_t attributes) { attributes_ = attributes; }
    uint32_t GetAttributes() const { return attributes_; }
    void SetEncrypted(bool encrypted) { SetEncryptedFlag(encrypted); }
    bool IsEncrypted() const { return GetEncryptedFlag(); }
    // The saving in whole percent (CompressionRatio); 0 when the packed size is not known.
    int32_t GetCompressionRatio() const;

private:
    uint64_t size_ = 0;
    uint64_t packedSize_ = 0;
    uint32_t crc_ = 0;
    uint32_t attributes_ = 0;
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
    friend class TreeBuilder;
    // For building many children at once: appended as they come, then put in order once.
    void AppendChild(const boost::shared_ptr<ArchiveItem>& child);
    void OrderChildren();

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
