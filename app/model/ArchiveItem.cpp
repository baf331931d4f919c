#include "ArchiveItem.h"

namespace {

const std::wstring& EmptyString()
{
    static const std::wstring empty;
    return empty;
}

} // namespace

ArchiveItem::ArchiveItem(std::wstring name) : name_(std::move(name)), index_(-1), modified_() {}

ArchiveItem::~ArchiveItem() {}

void ArchiveItem::SetSize(uint64_t) {}

uint64_t ArchiveItem::GetSize() const { return 0; }

bool ArchiveItem::IsFolder() const { return false; }

ArchiveItem::Children& ArchiveItem::GetChildren() { return EmptyChildren(); }

ArchiveItem::Children& ArchiveItem::EmptyChildren()
{
    static Children empty;
    return empty;
}

const std::wstring& ArchiveItem::GetTypeName() const { return typeName_ ? *typeName_ : EmptyString(); }

void ArchiveItem::SetTypeName(const std::wstring& typeName)
{
    if (typeName.empty()) typeName_.reset();
    else typeName_.reset(new std::wstring(typeName));
}

const std::wstring& ArchiveItem::GetFolderPath() const { return folderPath_ ? *folderPath_ : EmptyString(); }

void ArchiveItem::SetFolderPath(const std::wstring& folderPath)
{
    if (folderPath.empty()) folderPath_.reset();
    else folderPath_ = boost::shared_ptr<const std::wstring>(new std::wstring(folderPath));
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

int32_t ArchiveFile::GetCompressionRatio() const { return CompressionRatio(packedSize_, size_); }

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
    child->SetParent(shared_from_this());
    children_.insert(child);
}

ArchiveFile* CastToArchiveFile(ArchiveItem* item) { return dynamic_cast<ArchiveFile*>(item); }

ArchiveFolder* CastToArchiveFolder(ArchiveItem* item) { return dynamic_cast<ArchiveFolder*>(item); }

int32_t CompressionRatio(uint64_t packedSize, uint64_t size)
{
    if (packedSize > size || size == 0) return 0;
    double quotient = static_cast<double>(packedSize) / static_cast<double>(size);
    int32_t percent = static_cast<int32_t>(quotient * 100.0);
    return 100 - percent;
}
