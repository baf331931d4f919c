// The check of files before they are added: each entry is looked up in the tree, and the
// user is asked (through the operation's callback) about entries that exist already, that
// clash with an item of the other kind, or whose path on disk is too long.
//
// A folder left out because its path is too long takes everything below it along: a file list
// names a folder before what it holds, and what lies below a folder left out is not asked about
// again.
#include "Archive.h"
#include "ItemPathComponents.h"
#include "PathUtils.h"
#include "SafeOutputNames.h"

#include <windows.h>

namespace {

// Ends the check; the entries kept so far stay kept.
class StopOperationException {};

const size_t kMaxDiskPath = 255;

// Looks for an entry's path in the tree; names compare exactly.
class ItemChecker : public ArchiveVisitor {
public:
    ItemChecker(const std::vector<std::wstring>& components, bool entryIsFolder)
        : components_(components), depth_(static_cast<uint32_t>(components.size()) - 1),
          expectFolder_(components.size() == 1 ? entryIsFolder : true), entryIsFolder_(entryIsFolder)
    {
    }

    bool VisitFolder(ArchiveFolder& folder) override
    {
        if (folder.GetName() != components_[position_]) return true;
        if (!expectFolder_) {
            conflict = true;
            found = &folder;
        }
        if (Advance()) {
            folder.VisitChildren(*this);
        } else if (folder.GetIndex() != -1) {
            // A folder that exists only implicitly counts as absent.
            exists = true;
            found = &folder;
        }
        return false;
    }

    bool VisitFile(ArchiveFile& file) override
    {
        if (file.GetName() != components_[position_]) return true;
        found = &file;
        if (expectFolder_) conflict = true;
        else exists = true;
        return false;
    }

    ArchiveItem* found = nullptr;
    bool conflict = false;
    bool exists = false;

private:
    // False when the path is used up.
    bool Advance()
    {
        ++position_;
        ++count_;
        if (count_ == depth_) expectFolder_ = entryIsFolder_;
        return count_ <= depth_;
    }

    const std::vector<std::wstring>& components_;
    size_t position_ = 0;
    uint32_t depth_;
    uint32_t count_ = 0;
    bool expectFolder_;
    bool entryIsFolder_;
};

} // namespace

bool Archive::CheckFiles(const FileList& files, std::vector<uint32_t>& replaced, FileList& kept, bool addNew)
{
    kept.reserve(files.size());
    IClientCallback* callback = callback_.get();
    // The archive is never a file of its own (a folder is often added to an archive that lies
    // in it): it would hold an old copy of itself, and a move would delete it afterwards.
    const std::wstring self = GetPath();
    auto isArchiveItself = [&](const std::wstring& diskPath) {
        return CompareNoCase(GetFileNamePart(diskPath), fileName_) == 0 && IsSameFileOnDisk(diskPath, self);
    };
    auto ask = [](ECallbackResult answer) {
        if (answer == ResultAbort) throw StopOperationException();
        return answer;
    };
    std::vector<std::wstring> tooLongLeftOut;
    auto belowLeftOut = [&](const std::wstring& diskPath) {
        for (const std::wstring& leftOut : tooLongLeftOut)
            if (IsPathInsideFolder(leftOut, diskPath)) return true;
        return false;
    };
    try {
        for (const auto& file : files) {
            const std::wstring& diskPath = file.first;
            const std::wstring& archivePath = file.second;
            if (callback) ask(callback->SetCompleted(0));
            if (!diskPath.empty() && isArchiveItself(diskPath)) continue;
            std::vector<std::wstring> components = SplitItemPath(archivePath);

            if (diskPath.size() > kMaxDiskPath && callback) {
                if (belowLeftOut(diskPath)) continue;
                // The question names the path as the user chose it, on disk.
                if (ask(callback->ReportError(diskPath, ErrorPathTooLong)) == ResultSkip) {
                    tooLongLeftOut.push_back(diskPath);
                    continue;
                }
            }

            bool isFolder = true;
            FILETIME time = {};
            if (!diskPath.empty()) {
                WIN32_FILE_ATTRIBUTE_DATA data;
                if (!::GetFileAttributesExW(diskPath.c_str(), GetFileExInfoStandard, &data)) continue;
                isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                time = data.ftLastWriteTime;
            }

            ItemChecker checker(components, isFolder);
            if (!components.empty()) root_->VisitChildren(checker);

            bool keep = addNew;
            if (checker.conflict) {
                ECallbackResult answer =
                    callback ? ask(callback->ReportError(checker.found->GetFullPath(), ErrorKindMismatch))
                             : ResultContinue;
                if (answer == ResultContinue || answer == ResultSkip) keep = false;
            } else if (checker.exists) {
                keep = true;
                ArchiveItem& existing = *checker.found;
                bool newer = ::CompareFileTime(existing.GetModifiedTime(), &time) == -1;
                boost::shared_ptr<std::wstring> newName;
                // The file on disk is named first: the question names only the archive's item,
                // and an operation that moves its sources must know which file was meant.
                if (callback && !diskPath.empty()) ask(callback->SetCurrentItem(diskPath));
                ECallbackResult answer =
                    callback ? ask(callback->AskOverwrite(existing.GetFullPath(), newer, newName, existing.GetSize(),
                                                          *existing.GetModifiedTime()))
                             : ResultContinue;
                if (answer == ResultContinue) replaced.push_back(static_cast<uint32_t>(existing.GetIndex()));
                else keep = false;
            }
            if (keep) kept.push_back(file);
        }
    } catch (const StopOperationException&) {
        return false;
    }
    return true;
}
