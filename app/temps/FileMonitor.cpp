#include "FileMonitor.h"

#include "foundation/ThreadAdapter.h"
#include "PathUtils.h"
#include "SubfolderAnnouncer.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include <chrono>
#include <cstddef>
#include <new>

namespace {

// How long a stop waits for the thread to close a folder and for the system to give back
// the folder's cancelled read, before it takes the next, harder step.
const std::chrono::seconds kStopWait(5);

// How often an idle thread looks whether its folders are still there. Some systems leave the
// read of a removed folder waiting for ever instead of failing it.
const DWORD kFolderCheckMs = 1000;

// Records whose read the system never gave back. Their buffers may still be written into,
// so they are kept for the rest of the process and never freed.
std::mutex g_abandonedLock;
std::vector<boost::shared_ptr<CDirSpyInfo>>* g_abandoned = nullptr;

void Abandon(const boost::shared_ptr<CDirSpyInfo>& info)
{
    std::lock_guard<std::mutex> lock(g_abandonedLock);
    if (!g_abandoned) g_abandoned = new std::vector<boost::shared_ptr<CDirSpyInfo>>();
    g_abandoned->push_back(info);
}

bool IsAbandoned(const CDirSpyInfo* info)
{
    std::lock_guard<std::mutex> lock(g_abandonedLock);
    if (!g_abandoned) return false;
    for (const auto& kept : *g_abandoned)
        if (kept.get() == info) return true;
    return false;
}

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

// The watched folder (in its normal form) is still there.
bool FolderExists(const std::wstring& folder)
{
    std::wstring path = folder;
    if (path.size() == 2 && path[1] == L':') path += L'\\';
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder lies inside base (letters compared ignoring case), not merely beside a name
// that begins the same way.
bool IsInside(const std::wstring& folder, const std::wstring& base)
{
    if (base.empty() || folder.size() <= base.size()) return false;
    if (_wcsnicmp(folder.c_str(), base.c_str(), base.size()) != 0) return false;
    return IsSeparator(folder[base.size()]) || IsSeparator(base.back());
}

} // namespace

bool CFileMonitor::NoCaseLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
}

const char* CFileMonitor::ThreadName()
{
    return "SpyFolder Thread";
}

std::wstring CFileMonitor::NormalizePath(const std::wstring& folder)
{
    std::wstring normal(folder);
    for (wchar_t& ch : normal)
        if (ch == L'/') ch = L'\\';
    while (!normal.empty() && normal.back() == L'\\') normal.pop_back();
    return normal;
}

CFileMonitor::CFileMonitor() = default;

CFileMonitor::~CFileMonitor()
{
    if (thread_) {
        thread_->Stop();
        thread_->Join();
    }
}

int CFileMonitor::SetHandler(IHandler* handler)
{
    std::lock_guard<std::mutex> lock(lock_);
    if (handler_) return -1;
    handler_ = handler;
    return 0;
}

bool CFileMonitor::OnMonitorThread() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return threadId_ != 0 && threadId_ == ::GetCurrentThreadId();
}

int CFileMonitor::Watch(const std::wstring& folder, bool subtree)
{
    JoinEndedThread();
    const std::wstring normal = NormalizePath(folder);
    // A drive root keeps its backslash when it is opened: "D:" alone names a current folder.
    std::wstring openPath = normal;
    if (openPath.size() == 2 && openPath[1] == L':') openPath += L'\\';

    IHandler* handler = nullptr;
    int result = WatchRefused;
    {
        std::lock_guard<std::mutex> lock(lock_);
        handler = handler_;
        const DWORD attributes = ::GetFileAttributesW(openPath.c_str());
        if (normal.empty() || attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
            watches_.count(normal)) {
            result = WatchRefused;
        } else {
            result = StartWatch(normal, openPath, subtree);
        }
    }
    if (result != WatchStarted && handler) handler->OnWatchFailed(normal);
    return result;
}

int CFileMonitor::StartWatch(const std::wstring& normal, const std::wstring& openPath, bool subtree)
{
    handles::FileHandle handle(::CreateFileW(openPath.c_str(), FILE_LIST_DIRECTORY,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
    if (!handle.Valid()) return WatchRefused;

    boost::shared_ptr<CDirSpyInfo> info;
    try {
        info = boost::make_shared<CDirSpyInfo>(normal, std::move(handle), subtree);
    } catch (const std::bad_alloc&) {
        return WatchNoMemory;
    }

    const ULONG_PTR key = reinterpret_cast<ULONG_PTR>(info.get());
    HANDLE port = ::CreateIoCompletionPort(info->Handle(), port_.Get(), key, 0);
    if (!port) return WatchNoPort;
    if (!port_.Valid()) port_.Reset(port);

    watches_[normal] = info;
    if (!running_) {
        try {
            StartThread();
        } catch (const std::exception&) {
            watches_.erase(normal);
            return WatchNoPort;
        }
    }
    if (!info->RequestStart(port_.Get())) {
        // No read was issued, so nothing of the record is in the system's hands.
        info->CloseHandle();
        watches_.erase(normal);
        return WatchNoPort;
    }
    return WatchStarted;
}

bool CFileMonitor::WaitUntilReading(const std::wstring& folder, std::chrono::milliseconds timeout)
{
    if (OnMonitorThread()) return false;   // the thread cannot wait for itself
    const std::wstring normal = NormalizePath(folder);
    std::unique_lock<std::mutex> lock(lock_);
    int state = CDirSpyInfo::StateNew;
    auto served = [&] {
        auto found = watches_.find(normal);
        state = found == watches_.end() ? CDirSpyInfo::StateFailed : found->second->GetState();
        return state != CDirSpyInfo::StateNew && state != CDirSpyInfo::StateStartRequested;
    };
    return started_.wait_for(lock, timeout, served) && state == CDirSpyInfo::StateReading;
}

bool CFileMonitor::IsWatching(const std::wstring& folder)
{
    std::lock_guard<std::mutex> lock(lock_);
    return watches_.count(NormalizePath(folder)) != 0;
}

int CFileMonitor::Unwatch(const std::wstring& folder)
{
    const std::wstring normal = NormalizePath(folder);
    IHandler* handler = nullptr;
    std::wstring removed;
    {
        std::unique_lock<std::mutex> lock(lock_);
        auto found = watches_.find(normal);
        if (found == watches_.end()) return UnwatchNotWatched;
        boost::shared_ptr<CDirSpyInfo> info = found->second;
        removed = found->first;
        handler = handler_;

        const bool posted = running_ && port_.Valid() && info->RequestStop(port_.Get());
        if (!posted) {
            // No thread takes the request: end the read here and close the folder.
            info->SetState(CDirSpyInfo::StateStopRequested);
            info->CancelRead();
            if (!info->IsReadPending()) info->CloseHandle();
        }
        auto released = [&info] { return info->IsReleased(); };
        if (!stopped_.wait_for(lock, kStopWait, released)) {
            // The read has not come back: cancel it here and close the handle, which ends a
            // read on every system, then wait again for its completion.
            info->CancelRead();
            info->CloseHandle();
            if (!stopped_.wait_for(lock, kStopWait, released)) Abandon(info);
        }
        watches_.erase(found);
        started_.notify_all();
    }
    if (handler) handler->OnWatchRemoved(removed);
    return UnwatchDone;
}

int CFileMonitor::StopAll()
{
    if (OnMonitorThread()) return 0;   // the thread cannot wait for itself
    for (;;) {
        std::vector<std::wstring> folders;
        {
            std::lock_guard<std::mutex> lock(lock_);
            if (!running_) break;
            for (const auto& watch : watches_) folders.push_back(watch.first);
        }
        for (const auto& folder : folders) Unwatch(folder);

        std::unique_lock<std::mutex> lock(lock_);
        if (!running_) break;
        if (!watches_.empty()) continue;   // watched meanwhile
        if (!::PostQueuedCompletionStatus(port_.Get(), 0, 0, nullptr)) {
            // Closing the port also ends the thread's wait.
            port_.Reset();
        }
        ended_.wait(lock, [this] { return !running_; });
        break;
    }
    if (thread_) thread_->Join();
    return 0;
}

void CFileMonitor::JoinEndedThread()
{
    boost::shared_ptr<Tools::ThreadAdapter::Thread> ended;
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (!thread_ || running_) return;
        ended.swap(thread_);
    }
    ended->Join();
}

void CFileMonitor::StartThread()
{
    running_ = true;
    try {
        thread_.reset(new Tools::ThreadAdapter::Thread(ThreadName(), boost::bind(&CFileMonitor::Run, this),
                                                       boost::bind(&CFileMonitor::StopAll, this)));
    } catch (...) {
        running_ = false;
        throw;
    }
}

CDirSpyInfo* CFileMonitor::FindLive(ULONG_PTR key) const
{
    auto* candidate = reinterpret_cast<CDirSpyInfo*>(key);
    for (const auto& watch : watches_)
        if (watch.second.get() == candidate) return candidate;
    return IsAbandoned(candidate) ? candidate : nullptr;
}

void CFileMonitor::Run()
{
    HANDLE port = nullptr;
    IHandler* handler = nullptr;
    {
        std::lock_guard<std::mutex> lock(lock_);
        threadId_ = ::GetCurrentThreadId();
        port = port_.Get();
        handler = handler_;
    }
    NameCurrentThread(L"SpyFolder Thread");
    if (handler) handler->OnMonitorStarted();

    for (;;) {
        DWORD bytes = 0;
        ULONG_PTR key = 0;
        OVERLAPPED* overlapped = nullptr;
        const BOOL succeeded = ::GetQueuedCompletionStatus(port, &bytes, &key, &overlapped, kFolderCheckMs);
        const DWORD error = succeeded ? ERROR_SUCCESS : ::GetLastError();
        if (!overlapped && !succeeded && error == WAIT_TIMEOUT) {
            std::lock_guard<std::mutex> lock(lock_);
            FailVanishedFolders();
            continue;
        }
        if (!overlapped) {
            // The wait itself failed (the port is gone), or the request to end the loop.
            if (!succeeded || key == 0) break;
            continue;
        }
        std::lock_guard<std::mutex> lock(lock_);
        CDirSpyInfo* info = FindLive(key);
        if (info && info->IsOwnOverlapped(overlapped)) {
            ::SetLastError(error);
            HandleCompletion(*info, overlapped, succeeded != FALSE, bytes);
        }
        stopped_.notify_all();
    }

    if (handler) handler->OnMonitorStopped();
    std::lock_guard<std::mutex> lock(lock_);
    running_ = false;
    port_.Reset();
    threadId_ = 0;
    ended_.notify_all();
}

void CFileMonitor::HandleCompletion(CDirSpyInfo& info, const OVERLAPPED* overlapped, bool succeeded, DWORD bytes)
{
    const DWORD error = succeeded ? ERROR_SUCCESS : ::GetLastError();
    const bool isRead = info.TakeCompletion(overlapped);
    switch (info.GetState()) {
    case CDirSpyInfo::StateStartRequested:
        if (isRead) break;
        if (info.IssueRead()) {
            info.SetState(CDirSpyInfo::StateReading);
            if (info.Subtree()) AnnounceSubfolders(info.Path());
            if (handler_) handler_->OnWatchStarted(info.Path());
        } else {
            info.SetState(CDirSpyInfo::StateFailed);
            if (handler_) handler_->OnWatchFailed(info.Path());
        }
        started_.notify_all();
        break;
    case CDirSpyInfo::StateReading:
        if (!isRead) break;
        // A read that failed for another reason than an overflowing buffer (the folder went
        // away, access ended) would fail again at once: the watch fails instead.
        if (!succeeded && error != ERROR_NOTIFY_ENUM_DIR) {
            info.SetState(CDirSpyInfo::StateFailed);
            if (handler_) handler_->OnWatchFailed(info.Path());
            break;
        }
        if (succeeded && bytes > 0) ProcessNotifications(info, bytes);
        // A folder removed with its contents reports the contents; a new read would wait for
        // a folder that is gone.
        if (!FolderExists(info.Path())) {
            info.SetState(CDirSpyInfo::StateFailed);
            if (handler_) handler_->OnWatchFailed(info.Path());
            break;
        }
        if (!info.IssueRead()) {
            info.SetState(CDirSpyInfo::StateFailed);
            if (handler_) handler_->OnWatchFailed(info.Path());
        }
        break;
    case CDirSpyInfo::StateStopRequested:
        if (info.IsReadPending()) {
            // The buffer stays until the cancelled read has come back through the port.
            info.CancelRead();
            break;
        }
        info.CloseHandle();
        info.SetState(CDirSpyInfo::StateClosed);
        info.MarkStopHandled();
        break;
    case CDirSpyInfo::StateFailed:
        if (!isRead) {
            info.CloseHandle();
            info.MarkStopHandled();
        }
        break;
    default:
        break;
    }
}

void CFileMonitor::FailVanishedFolders()
{
    for (const auto& watch : watches_) {
        CDirSpyInfo& info = *watch.second;
        if (info.GetState() != CDirSpyInfo::StateReading || FolderExists(info.Path())) continue;
        info.SetState(CDirSpyInfo::StateFailed);
        // The read's completion still comes back through the port before the record may go.
        info.CancelRead();
        if (handler_) handler_->OnWatchFailed(info.Path());
    }
}

void CFileMonitor::ProcessNotifications(CDirSpyInfo& info, DWORD bytes)
{
    const BYTE* base = info.Buffer();
    const size_t limit = bytes < CDirSpyInfo::BufferSize ? bytes : CDirSpyInfo::BufferSize;
    const size_t header = offsetof(FILE_NOTIFY_INFORMATION, FileName);
    const std::wstring& folder = info.Path();
    size_t offset = 0;
    for (;;) {
        if (offset + header > limit) break;
        const auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(base + offset);
        const size_t nameBytes = record->FileNameLength;
        if (offset + header + nameBytes > limit) break;
        const std::wstring name(record->FileName, nameBytes / sizeof(wchar_t));
        switch (record->Action) {
        case FILE_ACTION_ADDED:
        case FILE_ACTION_REMOVED:
        case FILE_ACTION_MODIFIED:
            if (handler_ && ShouldReport(folder)) {
                scratch_ = folder + L"\\" + name;
                handler_->OnFileChanged(folder, scratch_, record->Action);
            }
            break;
        case FILE_ACTION_RENAMED_OLD_NAME:
            oldName_ = folder + L"\\" + name;
            break;
        case FILE_ACTION_RENAMED_NEW_NAME:
            if (handler_ && ShouldReport(folder)) {
                scratch_ = folder + L"\\" + name;
                handler_->OnFileRenamed(folder, oldName_, scratch_);
            }
            oldName_.clear();
            break;
        default:
            break;
        }
        if (record->NextEntryOffset == 0) break;
        offset += record->NextEntryOffset;
        if (offset >= CDirSpyInfo::BufferSize) break;
    }
}

bool CFileMonitor::ShouldReport(const std::wstring& folder) const
{
    for (const auto& watch : watches_) {
        if (_wcsicmp(watch.first.c_str(), folder.c_str()) == 0) continue;
        if (watch.second->Subtree() && IsInside(folder, watch.first)) return false;
    }
    return true;
}
