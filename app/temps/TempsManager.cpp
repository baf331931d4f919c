#include "TempsManager.h"

#include "PathUtils.h"
#include "settings/SettingManager.h"
#include "TempPaths.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

const wchar_t kFolderPrefix[] = L"Ravo";
const wchar_t kBaseFolderName[] = L"Ravo";

ITempsManager* volatile g_instance = nullptr;

void DestroyInstance()
{
    delete static_cast<ITempsManager*>(
        InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(&g_instance), nullptr));
}

template <class Records>
void RemovePath(Records& records, const std::wstring& path)
{
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&path](const typename Records::value_type& record) {
                                     return IsSamePath(record.path, path);
                                 }),
                  records.end());
}

// How long the first registration waits for the monitor's first read of the archive's folder.
const std::chrono::seconds kWatchStartWait(5);

// Clears a flag for the lifetime of a question, also when the handler throws.
class AskingGuard {
public:
    explicit AskingGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~AskingGuard() { flag_ = false; }

private:
    bool& flag_;
};

} // namespace

ITempsManager* TempsManager::Instance()
{
    if (ITempsManager* existing = g_instance) return existing;
    TempsManager* created = new TempsManager();
    PVOID previous = InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&g_instance),
                                                       static_cast<ITempsManager*>(created), nullptr);
    if (previous) {
        delete created;   // another thread was first
        return static_cast<ITempsManager*>(previous);
    }
    std::atexit(&DestroyInstance);
    return created;
}

TempsManager::TempsManager()
{
    monitor_.SetHandler(this);
}

TempsManager::~TempsManager()
{
    // At the end of the process the handler may be gone already: unsettled changes keep their
    // folder without a word.
    handler_ = nullptr;
    ReleaseArchiveFolder(DropRegistrations());
    runFolder_.reset();
}

std::wstring TempsManager::GetRunTempFolder()
{
    return runFolder_ ? runFolder_->Path() : std::wstring();
}

std::wstring TempsManager::GetTempFolder()
{
    return archiveFolder_ ? archiveFolder_->Path() : std::wstring();
}

std::wstring TempsManager::GetUniqueTempPath()
{
    const std::wstring folder = GetTempFolder();
    // Without the archive's folder a name would land in the root of the current drive.
    if (folder.empty()) return std::wstring();
    return GetUniqueTempName(folder, kFolderPrefix);
}

std::wstring TempsManager::GetTempFileName(const std::wstring& itemName)
{
    return itemName;
}

void TempsManager::SetHandler(ITempsManagerHandler* handler)
{
    handler_ = handler;
    const std::wstring base = MakeBaseFolder();
    if (!base.empty()) runFolder_ = MakeUniqueFolder(base);
}

void TempsManager::OpenTempFolder()
{
    OfferBeforeDropping();
    ReleaseArchiveFolder(DropRegistrations());
    const std::wstring base = MakeBaseFolder();
    if (!base.empty()) archiveFolder_ = MakeUniqueFolder(base);
}

void TempsManager::CloseTempFolder()
{
    OfferBeforeDropping();
    ReleaseArchiveFolder(DropRegistrations());
}

void TempsManager::RegisterFile(const std::wstring& path, const std::wstring& pathInArchive,
                                const std::wstring& password)
{
    // The monitor is asked before the manager's lock is taken. A folder that cannot be watched
    // simply reports no changes. The monitor only posts the start of a watch to its thread: the
    // registration returns once the folder's first read is out, so a save right after it counts.
    const std::wstring folder = GetTempFolder();
    if (!folder.empty() && !monitor_.IsWatching(folder) &&
        monitor_.Watch(folder, true) == CFileMonitor::WatchStarted)
        monitor_.WaitUntilReading(folder, kWatchStartWait);

    // The extraction may name the file with the long-path prefix; the monitor never does.
    const std::wstring plain = WithoutLongPathPrefix(path);
    TempFile file{plain, pathInArchive, password, ::GetTickCount()};
    // The extraction's own writes may still be reported later than the settling time.
    file.acknowledged = StateOf(plain);
    std::lock_guard<std::recursive_mutex> lock(lock_);
    registered_.push_back(file);
}

void TempsManager::UnregisterFile(const std::wstring& path)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    RemovePath(registered_, path);
}

void TempsManager::CheckModifiedFiles()
{
    // A question is open already (its box runs a message loop that may bring us here again).
    if (asking_) return;
    AskingGuard guard(asking_);

    for (;;) {
        TempFile changed;
        {
            std::lock_guard<std::recursive_mutex> lock(lock_);
            if (pending_.empty()) return;
            changed = pending_.front();
            RemovePath(pending_, changed.path);
        }
        // A file that is gone has nothing to write back; the next changed file is asked instead.
        if (!FileExists(changed.path)) {
            Settle(changed.path);
            continue;
        }
        // Without a handler the file stays unsettled, so it is never deleted unasked.
        if (!handler_) return;

        // The handler runs without the manager's lock: its write-back may close the archive's
        // folder, which waits for the monitor thread, which may wait for that lock.
        const FileState asked = StateOf(changed.path);
        const int answer = handler_->AskUpdate(changed.path);
        SetPutOff(changed.path, answer == ITempsManagerHandler::KeepWatching);
        if (answer == ITempsManagerHandler::WriteBack) {
            // The registration stays, so a later change is offered again. A write-back that
            // failed has been reported by the update; the file stays unsettled.
            if (handler_->UpdateArchive(changed.path, changed.pathInArchive, changed.password))
                SettleWrittenBack(changed.path);
            else
                AcknowledgeAsked(changed.path, asked);
        } else if (answer == ITempsManagerHandler::KeepWatching) {
            AcknowledgeAsked(changed.path, asked);
        } else if (answer == ITempsManagerHandler::StopWatching) {
            // Changes that arrived while the question was open are dropped with the file.
            {
                std::lock_guard<std::recursive_mutex> lock(lock_);
                RemovePath(registered_, changed.path);
                RemovePath(pending_, changed.path);
            }
            Settle(changed.path);
        }
        return;
    }
}

void TempsManager::CheckAllModifiedFiles()
{
    size_t count = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        count = pending_.size();
    }
    // Files changed again while the questions are open wait for the next check.
    for (size_t asked = 0; asked < count; ++asked) {
        {
            std::lock_guard<std::recursive_mutex> lock(lock_);
            if (pending_.empty() || asking_) return;
        }
        CheckModifiedFiles();
    }
}

void TempsManager::OfferBeforeDropping()
{
    // A write-back that closes or replaces the folder is answered here while its question is
    // still open: its file is unsettled, so the folder is kept, and nothing is asked twice.
    if (asking_) return;
    {
        // Files the user put off are offered once more, as this is the last chance before
        // their folder goes. A failed write-back is not tried again: the file is kept.
        std::lock_guard<std::recursive_mutex> lock(lock_);
        for (const std::wstring& path : putOff_) {
            auto isThis = [&path](const TempFile& file) { return IsSamePath(file.path, path); };
            if (std::any_of(pending_.begin(), pending_.end(), isThis)) continue;
            auto record = std::find_if(registered_.begin(), registered_.end(), isThis);
            if (record != registered_.end()) pending_.push_back(*record);
        }
    }
    CheckAllModifiedFiles();
}

void TempsManager::SetChangeObserver(ChangeObserver observer)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    observer_ = std::move(observer);
}

void TempsManager::OnFileChanged(const std::wstring&, const std::wstring& path, DWORD)
{
    MarkChanged(path);
}

void TempsManager::OnFileRenamed(const std::wstring&, const std::wstring&, const std::wstring& newPath)
{
    // An editor that saves through a rename gives the registered name as the new name.
    MarkChanged(newPath);
}

void TempsManager::MarkChanged(const std::wstring& path)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    TakeChange(path);
    if (observer_) observer_(path);
}

void TempsManager::TakeChange(const std::wstring& path)
{
    auto record = std::find_if(registered_.begin(), registered_.end(),
                               [&path](const TempFile& file) { return IsSamePath(file.path, path); });
    if (record == registered_.end()) return;
    auto isThis = [&path](const TempFile& file) { return IsSamePath(file.path, path); };
    if (std::any_of(pending_.begin(), pending_.end(), isThis)) return;
    if (::GetTickCount() - record->registered <= ExtractionSettleMs) return;
    if (record->acknowledged == StateOf(path)) return;
    pending_.push_back(*record);
    if (std::none_of(unsettled_.begin(), unsettled_.end(),
                     [&path](const std::wstring& other) { return IsSamePath(other, path); }))
        unsettled_.push_back(path);
}

void TempsManager::SetPutOff(const std::wstring& path, bool putOff)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    putOff_.erase(std::remove_if(putOff_.begin(), putOff_.end(),
                                 [&path](const std::wstring& other) { return IsSamePath(other, path); }),
                  putOff_.end());
    if (putOff) putOff_.push_back(path);
}

TempsManager::FileState TempsManager::StateOf(const std::wstring& path)
{
    FileState state;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return state;
    state.known = true;
    state.written =
        (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    state.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return state;
}

void TempsManager::SettleWrittenBack(const std::wstring& path)
{
    {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        const FileState written = StateOf(path);
        for (TempFile& file : registered_)
            if (IsSamePath(file.path, path)) file.acknowledged = written;
        // Reports that came while the question was open belong to the save that has just gone
        // into the archive; a later save is reported again with its own write time.
        if (written.known) RemovePath(pending_, path);
    }
    Settle(path);
}

void TempsManager::AcknowledgeAsked(const std::wstring& path, const FileState& asked)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    for (TempFile& file : registered_)
        if (IsSamePath(file.path, path)) file.acknowledged = asked;
    // Reports of the save asked about that came while the question was open ask nothing;
    // a save made meanwhile does.
    if (asked == StateOf(path)) RemovePath(pending_, path);
}

void TempsManager::Settle(const std::wstring& path)
{
    std::lock_guard<std::recursive_mutex> lock(lock_);
    unsettled_.erase(std::remove_if(unsettled_.begin(), unsettled_.end(),
                                    [&path](const std::wstring& other) { return IsSamePath(other, path); }),
                     unsettled_.end());
}

bool TempsManager::DropRegistrations()
{
    // The monitor is stopped first, so its thread adds nothing once the lists are emptied.
    monitor_.StopAll();
    std::lock_guard<std::recursive_mutex> lock(lock_);
    const bool unsettled = !unsettled_.empty() || !pending_.empty();
    registered_.clear();
    pending_.clear();
    unsettled_.clear();
    putOff_.clear();
    return unsettled;
}

void TempsManager::ReleaseArchiveFolder(bool keep)
{
    boost::shared_ptr<TempFolderHelper> folder;
    folder.swap(archiveFolder_);
    if (!folder || !keep) return;
    folder->Keep();
    if (handler_ && !folder->Path().empty()) handler_->ReportKeptFiles(folder->Path());
}

std::wstring TempsManager::MakeBaseFolder()
{
    const std::wstring temporary = GetSettingManager()->GetFolders().temporaryFolder.Get();
    if (!CreateDirectoryTree(temporary)) {
        ReportFolderError(temporary);
        return std::wstring();
    }
    const std::wstring base = temporary + L"\\" + kBaseFolderName;
    if (!CreateDirectoryTree(base)) {
        ReportFolderError(base);
        return std::wstring();
    }
    return base;
}

boost::shared_ptr<TempFolderHelper> TempsManager::MakeUniqueFolder(const std::wstring& base)
{
    const std::wstring name = GetUniqueTempName(base, kFolderPrefix);
    auto folder = boost::make_shared<TempFolderHelper>(name);
    if (folder->Path().empty()) ReportFolderError(name);
    return folder;
}

void TempsManager::ReportFolderError(const std::wstring& folder)
{
    if (handler_) handler_->ReportTempFolderError(folder);
}
