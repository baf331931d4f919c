// The items of an open archive's tree: folders that hold their children and files that
// carry sizes, checksum and attributes. Every item remembers its index in the engine's item
// list (-1 for the root and for folders the engine did not list itself).
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

class ArchiveFolder;
class ArchiveFile;
class ArchiveVisitor;

class ArchiveItem {
public:
    typedef std::set<boost::shared_ptr<ArchiveItem>> Children;

    explicit ArchiveItem(std::wstring name);
    ArchiveItem(const ArchiveItem&) = delete;
    ArchiveItem& operator=(const ArchiveItem&) = delete;

    virtual void SetSize(uint64_t size);
    virtual uint64_t GetSize() const;
    virtual bool IsFolder() const;
    // Files share one empty set.
    virtual Children& GetChildren();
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
    void ShareFolderPath(const boost::shared_ptr<const std::wstring>& folderPath) { folderPath_ = folderPath; }
    const boost::shared_ptr<const std::wstring>& GetSharedFolderPath() const { return folderPath_; }
    // The item's path inside the archive, as shown in questions about it. A folder's own
    // path already ends with its name, so a folder gives that path (without the leading
    // "\\" of an implicit folder).
    std::wstring GetFullPath() const;
    // Empty for the root, and once the folder that held the item is gone.
    boost::shared_ptr<ArchiveFolder> GetParent() const { return parent_.lock(); }
    void SetParent(const boost::shared_ptr<ArchiveFolder>& parent) { parent_ = parent; }

protected:
    static Children& EmptyChildren();

private:
    std::wstring name_;
    int32_t index_;
    FILETIME modified_;
    std::unique_ptr<std::wstring> typeName_;          // rarely filled: kept out of line
    boost::shared_ptr<const std::wstring> folderPath_;  // empty pointer: empty path
    boost::weak_ptr<ArchiveFolder> parent_;
};

class ArchiveFile : public ArchiveItem, public boost::enable_shared_from_this<ArchiveFile> {
public:
    explicit ArchiveFile(std::wstring name) : ArchiveItem(std::move(name)) {}

    void SetSize(uint64_t size) override { size_ = size; }
    uint64_t GetSize() const override { return size_; }
    bool Accept(ArchiveVisitor& visitor) override;

    void SetPackedSize(uint64_t size) { packedSize_ = size; }
    uint64_t GetPackedSize() const { return packedSize_; }
    void SetCRC(uint32_t crc) { crc_ = crc; }
    uint32_t GetCRC() const { return crc_; }
    void SetAttributes(uint32_t attributes) { attributes_ = attributes; }
    uint32_t GetAttributes() const { return attributes_; }
    void SetEncrypted(bool encrypted) { encrypted_ = encrypted; }
    bool IsEncrypted() const { return encrypted_; }
    // The saving in whole percent.
    int32_t GetCompressionRatio() const;

private:
    uint64_t size_ = 0;
    uint64_t packedSize_ = 0;
    uint32_t crc_ = 0;
    uint32_t attributes_ = 0;
    bool encrypted_ = false;
};

class ArchiveFolder : public ArchiveItem, public boost::enable_shared_from_this<ArchiveFolder> {
public:
    explicit ArchiveFolder(std::wstring name);
    ~ArchiveFolder() override;

    bool IsFolder() const override { return true; }
    Children& GetChildren() override { return children_; }
    bool Accept(ArchiveVisitor& visitor) override;

    bool IsRoot() const { return root_; }
    // Lets every child accept the visitor in set order; false at the first false.
    bool VisitChildren(ArchiveVisitor& visitor);
    void AddChild(const boost::shared_ptr<ArchiveItem>& child);

private:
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

// The saving of packed against unpacked size in whole percent, rounded up; 0 when nothing
// was saved or there is nothing to pack.
int32_t CompressionRatio(uint64_t packedSize, uint64_t size);
