// The check of files before they are added: each entry is looked up in the tree, and the
// user is asked (through the operation's callback) about entries that exist already, that
// clash with an item of the other kind, or whose path on disk is too long.
//
// Paths compare as Windows compares the names of files, because the items become files there:
// an entry replaces (by the operation's answer) the item whose path is its own without regard
// to case, and an entry is met by the entries of the same add before it as by items. A kept
// entry is stored under the archive's spelling of the folders and the item it meets, and else
// under the spelling of the first entry of the add through them, so that the archive never
// gains a second path that is the same file on Windows.
//
// A folder left out because its path is too long takes everything below it along: a file list
// names a folder before what it holds, and what lies below a folder left out is not asked about
// again.
#include "AddedPaths.h"
#include "Archive.h"
#include "ItemPathComponents.h"
#include "PathUtils.h"
#include "SafeOutputNames.h"
#include "TreePathMatch.h"

#include <windows.h>

#include <algorithm>

namespace {

// Ends the check; the entries kept so far stay kept.
class StopOperationException {};

const size_t kMaxDiskPath = 255;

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
    AddedPaths added;
    std::vector<bool> superseded;   // one for each kept entry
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
            uint64_t size = 0;
            if (!diskPath.empty()) {
                WIN32_FILE_ATTRIBUTE_DATA data;
                if (!::GetFileAttributesExW(diskPath.c_str(), GetFileExInfoStandard, &data)) continue;
                isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                time = data.ftLastWriteTime;
                size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
            }

            // Whether the entry replaces what holds its path, by the operation's answer.
            auto replaces = [&](const std::wstring& subject, const FILETIME& modified, uint64_t itsSize) {
                const bool newer = ::CompareFileTime(&modified, &time) == -1;
                boost::shared_ptr<std::wstring> newName;
                // The file on disk is named first: the question names only what it replaces,
                // and an operation that moves its sources must know which file was meant.
                if (callback && !diskPath.empty()) ask(callback->SetCurrentItem(diskPath));
                return !callback || ask(callback->AskOverwrite(subject, newer, newName, itsSize, modified)) ==
                                        ResultContinue;
            };

            const TreePathMatch match = MatchTreePath(*root_, components, isFolder);
            std::vector<std::wstring> spelled = components;
            std::copy(match.spelling.begin(), match.spelling.end(), spelled.begin());
            const AddedPaths::Meeting earlier = added.Meet(spelled, isFolder);

            bool keep = addNew;
            if (earlier.outcome == AddedPaths::Meeting::Clash ||
                (earlier.outcome == AddedPaths::Meeting::Free && match.outcome == TreePathMatch::Clash)) {
                const std::wstring subject =
                    earlier.outcome == AddedPaths::Meeting::Clash ? earlier.path : match.item->GetFullPath();
                ECallbackResult answer =
                    callback ? ask(callback->ReportError(subject, ErrorKindMismatch)) : ResultContinue;
                if (answer == ResultContinue || answer == ResultSkip) keep = false;
            } else if (earlier.outcome == AddedPaths::Meeting::Taken) {
                // The earlier entry stands for what the archive will hold at the path.
                keep = replaces(earlier.path, earlier.earlier.modified, earlier.earlier.size);
                if (keep) superseded[earlier.earlier.index] = true;
            } else if (match.outcome == TreePathMatch::Existing) {
                ArchiveItem& existing = *match.item;
                keep = replaces(existing.GetFullPath(), *existing.GetModifiedTime(), existing.GetSize());
                if (keep) replaced.push_back(static_cast<uint32_t>(existing.GetIndex()));
            }
            if (keep) {
                added.Take(spelled, AddedPaths::Entry{kept.size(), isFolder, time, size});
                kept.emplace_back(diskPath, RespellItemPath(archivePath, spelled));
                superseded.push_back(false);
            }
        }
    } catch (const StopOperationException&) {
        return false;
    }
    // An entry that a later one of its path replaced is not written.
    size_t next = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (superseded[i]) continue;
        if (next != i) kept[next] = std::move(kept[i]);
        ++next;
    }
    kept.resize(next);
    return true;
}
