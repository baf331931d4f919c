// The read side of Archive: the current folder, searches by path, counts and sizes.
#include "Archive.h"

#include <algorithm>

#include "ItemPathComponents.h"
#include "PathUtils.h"
#include "Tarnel.h"

namespace {

// Compares only the first prefix.size() characters without regard to case; a text shorter than the
// prefix never matches.
bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// Counts the files under the start item; folders are descended, not counted.
class FilesCounter : public ArchiveVisitor {
public:
    bool VisitFolder(ArchiveFolder& folder) override { return folder.VisitChildren(*this); }
    bool VisitFile(ArchiveFile&) override
    {
        ++count;
        return true;
    }
    uint32_t count = 0;
};

// Sums the unpacked sizes, or the packed ones when packed is true, of every file below the start
// item.
class FilesSizeCalc : public ArchiveVisitor {
public:
    explicit FilesSizeCalc(bool packed) : packed_(packed) {}
    bool VisitFolder(ArchiveFolder& folder) override { return folder.VisitChildren(*this); }
    bool VisitFile(ArchiveFile& file) override
    {
        total += packed_ ? file.GetPackedSize() : file.GetSize();
        return true;
    }
    uint64_t total = 0;
private:
    bool packed_;
};

// Collects the start item and everything below it in visiting order; folders whose index is -1 are
// skipped, files are always added.
class SubItemsCollector : public ArchiveVisitor {
public:
    explicit SubItemsCollector(ArchiveItemVector& items) : items_(items) {}
    bool VisitFolder(ArchiveFolder& folder) override
    {
        if (folder.GetIndex() != -1) items_.push_back(folder.shared_from_this());
        return folder.VisitChildren(*this);
    }
    bool VisitFile(ArchiveFile& file) override
    {
        items_.push_back(file.shared_from_this());
        return true;
    }
private:
    ArchiveItemVector& items_;
};

// True as soon as a folder other than the root is met.
class AnyFolderFinder : public ArchiveVisitor {
public:
    bool VisitFolder(ArchiveFolder& folder) override
    {
        // The root is descended; returning false at the first other folder stops the whole walk.
        if (folder.IsRoot()) return folder.VisitChildren(*this);
        found = true;
        return false;
    }
    bool VisitFile(ArchiveFile&) override { return true; }
    bool found = false;
};

// Yields the item as a folder, or leaves result empty when the item is a file.
class Caster : public ArchiveVisitor {
public:
    bool VisitFolder(ArchiveFolder& folder) override
    {
        result = folder.shared_from_this();
        return static_cast<bool>(result);
    }
    bool VisitFile(ArchiveFile&) override { return false; }
    boost::shared_ptr<ArchiveFolder> result;
};

// Lists only the direct children of the start folder; a file as start item gives an empty set.
class FolderLister : public ArchiveVisitor {
public:
    bool VisitFolder(ArchiveFolder& folder) override
    {
        const ArchiveItem::Children& children = folder.GetChildren();
        items.insert(children.begin(), children.end());
        return false;
    }
    bool VisitFile(ArchiveFile&) override { return false; }
    ArchiveItemSet items;
};

class FilesLister : public ArchiveVisitor {
public:
    bool VisitFolder(ArchiveFolder& folder) override { return folder.VisitChildren(*this); }
    bool VisitFile(ArchiveFile& file) override
    {
        items.insert(file.shared_from_this());
        return true;
    }
    ArchiveItemSet items;
};

// Finds a folder by its normalised path ("\a\b"); candidates are built from the names on
// the way down, starting with the root's "\".
class PathFolderFinder : public ArchiveVisitor {
public:
    explicit PathFolderFinder(const std::wstring& target) : target_(target) {}
    bool VisitFolder(ArchiveFolder& folder) override
    {
        std::wstring candidate = prefix_ + folder.GetName();
        // The full match is case-sensitive while the prefix test below ignores case, so "\A" leads
        // into folder "\a" but only an exact spelling is found.
        if (candidate == target_) {
            found = folder.shared_from_this();
            return false;
        }
        if (!StartsWithNoCase(target_, candidate)) return true;
        std::wstring saved = prefix_;
        prefix_ = candidate;
        // A separator is added unless the candidate already ends with one, as the root does: root,
        // then child "a" gives "\a", and its child "b" gives "\a\b".
        if (prefix_.back() != L'\\') prefix_ += L'\\';
        bool result = folder.VisitChildren(*this);
        prefix_ = saved;
        return result;
    }
    bool VisitFile(ArchiveFile&) override { return true; }
    boost::shared_ptr<ArchiveFolder> found;
private:
    std::wstring target_;
    std::wstring prefix_;
};

// The deepest item along a path: folder names match without regard to case, file names
// exactly.
class ItemSearcher : public ArchiveVisitor {
public:
    ItemSearcher(const std::wstring& path, bool foldersOnly)
        : components_(SplitItemPath(path)), foldersOnly_(foldersOnly) {}
    bool VisitFolder(ArchiveFolder& folder) override
    {
        // All components used: only the root is recorded here; a deeper folder was already
        // recorded when its name matched.
        if (position_ == components_.size()) {
            if (folder.IsRoot()) found = folder.shared_from_this();
            return false;
        }
        if (CompareNoCase(folder.GetName(), components_[position_]) != 0)
            return folder.IsRoot() ? folder.VisitChildren(*this) : true;
        size_t remembered = position_;
        ++position_;
        // found moves to each matching folder, so a partly matching path gives the deepest folder
        // reached: "a\x" with only folder "a" gives "a".
        found = folder.shared_from_this();
        bool result = folder.VisitChildren(*this);
        position_ = remembered;
        return result;
    }
    bool VisitFile(ArchiveFile& file) override
    {
        if (foldersOnly_) return true;
        // A file matches when its exact name equals the current component, even if more components
        // follow.
        if (position_ < components_.size() && file.GetName() == components_[position_]) {
            found = file.shared_from_this();
            return false;
        }
        return true;
    }
    boost::shared_ptr<ArchiveItem> found;
private:
    std::vector<std::wstring> components_;
    size_t position_ = 0;
    bool foldersOnly_;
};

} // namespace

boost::shared_ptr<ArchiveFolder> Archive::GetCurrentFolder()
{
    // Falls back to the root, and keeps it, whenever no folder has been set.
    if (!currentFolder_) currentFolder_ = root_;
    return currentFolder_;
}

bool Archive::SetCurrentFolder(boost::shared_ptr<ArchiveItem> item)
{
    if (!item) return false;
    Caster caster;
    item->Accept(caster);
    if (!caster.result) return false;
    currentFolder_ = caster.result;
    return true;
}

bool Archive::SetCurrentFolder(const std::wstring& path)
{
    // Slashes of either kind are trimmed from both ends and one backslash is prefixed: "/a/b/"
    // becomes "\a/b", and an empty or all-slash path becomes "\".
    size_t first = path.find_first_not_of(L"\\/");
    size_t last = path.find_last_not_of(L"\\/");
    std::wstring target = L"\\";
    if (first != std::wstring::npos) target += path.substr(first, last - first + 1);

    PathFolderFinder finder(target);
    // The search starts at the current folder with an empty prefix, so candidates begin with that
    // folder's own name.
    GetCurrentFolder()->Accept(finder);
    if (!finder.found) return false;
    currentFolder_ = finder.found;
    return true;
}

ArchiveItemSet Archive::GetItems(boost::shared_ptr<ArchiveItem> item)
{
    FolderLister lister;
    if (item) item->Accept(lister);
    return lister.items;
}

ArchiveItemSet Archive::GetAllFiles()
{
    FilesLister lister;
    root_->Accept(lister);
    return lister.items;
}

bool Archive::IsEmpty() { return GetItems(root_).empty(); }

bool Archive::HasFolders() const
{
    AnyFolderFinder finder;
    root_->Accept(finder);
    return finder.found;
}

uint32_t Archive::GetFilesCount(boost::shared_ptr<ArchiveFolder> folder) const
{
    FilesCounter counter;
    (folder ? folder : root_)->Accept(counter);
    return counter.count;
}

uint64_t Archive::GetFilesSize(boost::shared_ptr<ArchiveFolder> folder) const
{
    FilesSizeCalc calc(false);
    (folder ? folder : root_)->Accept(calc);
    return calc.total;
}

uint64_t Archive::GetPackedFilesSize(boost::shared_ptr<ArchiveFolder> folder) const
{
    FilesSizeCalc calc(true);
    (folder ? folder : root_)->Accept(calc);
    return calc.total;
}

int32_t Archive::GetCompressionRatio() const
{
    return CompressionRatio(GetPackedFilesSize(root_), GetFilesSize(root_));
}

boost::shared_ptr<ArchiveItem> Archive::FindItem(const std::wstring& path, bool foldersOnly)
{
    ItemSearcher searcher(path, foldersOnly);
    root_->Accept(searcher);
    return searcher.found;
}

std::wstring Archive::GetRelativePath(boost::shared_ptr<ArchiveItem> item, boost::shared_ptr<ArchiveFolder> base)
{
    if (!item) return std::wstring();
    if (!base) base = root_;
    std::wstring folderPart;
    if (item != base) {
        std::vector<ItemName> names;
        // Parents are gathered from the item up to, not including, base; if base is not an
        // ancestor the walk reaches the root and includes the root's name.
        for (boost::shared_ptr<ArchiveFolder> parent = item->GetParent(); parent; parent = parent->GetParent()) {
            if (parent == base) break;
            names.push_back(parent->GetName());
        }
        // Names are reversed into top-down order, each followed by a backslash: item "c" in "a\b"
        // with the root as base gives "a\b\" joined with "c" by CombinePath.
        for (auto name = names.rbegin(); name != names.rend(); ++name) folderPart.append(*name).append(L"\\");
    }
    return CombinePath(folderPart, item->GetName());
}

bool Archive::GetCompressorInfo(CompressorInfo& out) const
{
    boost::shared_ptr<std::vector<CompressorInfo>> table = GetAvailableCompressors();
    if (!table) return false;
    for (const CompressorInfo& entry : *table) {
        // The format is matched by name without regard to case; the first match wins, and false
        // leaves out untouched.
        if (CompareNoCase(entry.name, formatName_) == 0) {
            out = entry;
            return true;
        }
    }
    return false;
}

std::wstring Archive::GetPath() const { return CombinePath(folder_, fileName_); }

void Archive::RetrieveSubItems(boost::shared_ptr<ArchiveItem> item, ArchiveItemVector& out)
{
    SubItemsCollector collector(out);
    // Appends to out without clearing it, so RetrieveAllSubItems gathers several selections into
    // one vector; overlapping selections give duplicates.
    item->Accept(collector);
}

void Archive::RetrieveAllSubItems(const ArchiveItemVector& items, ArchiveItemVector& out)
{
    for (const boost::shared_ptr<ArchiveItem>& item : items) RetrieveSubItems(item, out);
}
