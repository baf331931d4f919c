// One watched folder: its open handle, the buffer and overlapped record of its outstanding
// read, and the state through which other threads hand requests to the monitor thread.
//
// The buffer and the read's overlapped record belong to the system while a read is pending;
// the record must not be freed before that read has come back through the completion port.
#pragma once

#include "Handles.h"

#include <windows.h>

#include <string>

class CDirSpyInfo {
public:
    enum EState {
        StateNew = 0,
        StateStartRequested = 1,
        StateStopRequested = 2,
        StateReading = 3,
        StateClosed = 4,
        StateFailed = 5,
    };

    static const DWORD BufferSize = 4096;
    static const DWORD Filter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE |
                                FILE_NOTIFY_CHANGE_CREATION;

    CDirSpyInfo(const std::wstring& path, handles::FileHandle handle, bool subtree);
    CDirSpyInfo(const CDirSpyInfo&) = delete;
    CDirSpyInfo& operator=(const CDirSpyInfo&) = delete;

    int GetState() const { return state_; }
    // A failed watch stays failed.
    void SetState(int state);

    // Both post a request to the monitor thread through the port; false when the post failed.
    bool RequestStart(HANDLE port);
    bool RequestStop(HANDLE port);

    // Issues the next read (the buffer is cleared first); false when it cannot be issued.
    bool IssueRead();
    // Asks the system to end the outstanding read early; its completion still comes back.
    void CancelRead();
    void CloseHandle() { handle_.Reset(); }

    // Sorts out one completion taken from the port for this record: true for the completion
    // of a read, false for a request.
    bool TakeCompletion(const OVERLAPPED* overlapped);
    bool IsOwnOverlapped(const OVERLAPPED* overlapped) const
    {
        return overlapped == &readOverlapped_ || overlapped == &requestOverlapped_;
    }

    // Nothing of the record is in the system's or the port's hands any more.
    bool IsReleased() const { return !handle_.Valid() && !readPending_ && requestsPending_ == 0; }
    bool IsReadPending() const { return readPending_; }
    bool IsCancelIssued() const { return cancelIssued_; }
    bool IsOpen() const { return handle_.Valid(); }
    void MarkStopHandled() { stopHandled_ = true; }
    bool IsStopHandled() const { return stopHandled_; }

    HANDLE Handle() const { return handle_.Get(); }
    const std::wstring& Path() const { return path_; }
    bool Subtree() const { return subtree_; }
    const BYTE* Buffer() const { return buffer_; }

private:
    bool Post(HANDLE port);

    int state_ = StateNew;
    std::wstring path_;
    handles::FileHandle handle_;
    alignas(DWORD) BYTE buffer_[BufferSize];
    DWORD bytesReturned_ = BufferSize;
    bool subtree_;
    // Reads and requests use records of their own, so a completion tells which of them it is.
    OVERLAPPED readOverlapped_;
    OVERLAPPED requestOverlapped_;
    bool readPending_ = false;
    unsigned requestsPending_ = 0;
    bool cancelIssued_ = false;
    bool stopHandled_ = false;
};
