/*
 * Implements the record of one watched folder. Requests are posted to the completion port with the
 * record as key and requestOverlapped_ as marker, while reads use readOverlapped_. TakeCompletion
 * tells the two apart and lowers the pending counts that IsReleased checks.
 */
#include "DirSpyInfo.h"

#include <cstring>

CDirSpyInfo::CDirSpyInfo(const std::wstring& path, handles::FileHandle handle, bool subtree)
    : path_(path), handle_(std::move(handle)), subtree_(subtree)
{
    std::memset(buffer_, 0, sizeof(buffer_));
    std::memset(&readOverlapped_, 0, sizeof(readOverlapped_));
    std::memset(&requestOverlapped_, 0, sizeof(requestOverlapped_));
}

void CDirSpyInfo::SetState(int state)
{
    // Once failed, later requests still post but cannot change the state.
    if (state_ != StateFailed) state_ = state;
}

bool CDirSpyInfo::Post(HANDLE port)
{
    // The byte count carries no meaning; the overlapped record tells a request from a read.
    if (!::PostQueuedCompletionStatus(port, 4, reinterpret_cast<ULONG_PTR>(this), &requestOverlapped_))
        return false;
    // Counted only after a successful post; TakeCompletion removes one for each request
    // completion.
    ++requestsPending_;
    return true;
}

bool CDirSpyInfo::RequestStart(HANDLE port)
{
    SetState(StateStartRequested);
    return Post(port);
}

bool CDirSpyInfo::RequestStop(HANDLE port)
{
    SetState(StateStopRequested);
    return Post(port);
}

bool CDirSpyInfo::IssueRead()
{
    if (!handle_.Valid()) return false;
    std::memset(buffer_, 0, sizeof(buffer_));
    std::memset(&readOverlapped_, 0, sizeof(readOverlapped_));
    bytesReturned_ = BufferSize;
    if (!::ReadDirectoryChangesW(handle_.Get(), buffer_, BufferSize, subtree_ ? TRUE : FALSE, Filter,
                                 &bytesReturned_, &readOverlapped_, nullptr))
        return false;
    readPending_ = true;
    return true;
}

void CDirSpyInfo::CancelRead()
{
    // At most one cancel per record; without a pending read this does nothing.
    if (!readPending_ || cancelIssued_) return;
    cancelIssued_ = true;
    // ERROR_NOT_FOUND: the read has completed already and its completion is on its way.
    ::CancelIoEx(handle_.Get(), &readOverlapped_);
}

bool CDirSpyInfo::TakeCompletion(const OVERLAPPED* overlapped)
{
    if (overlapped == &readOverlapped_) {
        readPending_ = false;
        return true;
    }
    if (requestsPending_ > 0) --requestsPending_;
    return false;
}
