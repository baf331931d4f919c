/*
 * Implements the two streams the format library works through. CRangeInStream serves reads and
 * seeks inside a fixed window of the program file, turning stream positions into absolute file
 * offsets. CFileOutStream passes writes straight to a handle the caller owns, and keeps the last
 * system error so the extractor can report why a write failed. Both cap each system call at
 * kMaxChunk bytes, so a caller must loop on the processed count.
 */
#include "FileStreams.h"

#include <algorithm>

namespace sfx {

namespace {
constexpr UInt32 kMaxChunk = 1u << 22;  // keeps each system call to a bounded size
}

// HRESULT_FROM_WIN32(0) is S_OK, so a zero error code becomes E_FAIL instead; a failed call thus
// never reads as success.
HRESULT ResultFromError(DWORD error)
{
    return error == 0 ? E_FAIL : HRESULT_FROM_WIN32(error);
}

CRangeInStream::CRangeInStream(handles::FileHandle file, UInt64 base, UInt64 length)
    : file_(std::move(file)), base_(base), length_(length)
{
}

HRESULT STDMETHODCALLTYPE CRangeInStream::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IInStream) ||
        IsEqualGUID(iid, IID_ISequentialInStream))
        *out = static_cast<IInStream*>(this);
    else if (IsEqualGUID(iid, IID_IStreamGetSize))
        *out = static_cast<IStreamGetSize*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CRangeInStream::Read(void* data, UInt32 size, UInt32* processed)
{
    if (processed) *processed = 0;
    if (position_ >= length_ || size == 0) return S_OK;
    // Example: with length_ 100, position_ 90 and size 4096, wanted is 10, so a read never passes
    // the window's end.
    UInt32 wanted = static_cast<UInt32>(std::min<UInt64>({size, kMaxChunk, length_ - position_}));
    // Reading at an explicit offset makes each read independent of the handle's file pointer, so
    // the stream position lives only in position_.
    OVERLAPPED at{};
    const UInt64 offset = base_ + position_;
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(file_.Get(), data, wanted, &got, &at)) {
        DWORD error = GetLastError();
        // An end-of-file error counts as a short read: whatever got holds is returned with S_OK.
        if (error != ERROR_HANDLE_EOF) return ResultFromError(error);
    }
    position_ += got;
    if (processed) *processed = got;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CRangeInStream::Seek(Int64 offset, UInt32 origin, UInt64* newPosition)
{
    Int64 from = 0;
    switch (origin) {
    case FILE_BEGIN: from = 0; break;
    case FILE_CURRENT: from = static_cast<Int64>(position_); break;
    case FILE_END: from = static_cast<Int64>(length_); break;
    default: return STG_E_INVALIDFUNCTION;
    }
    // Rejects a target before the window's start, e.g. position 10 with FILE_CURRENT and offset
    // -20; positions past length_ are accepted, and later reads from there return 0 bytes.
    if (offset < 0 && -offset > from) return HRESULT_FROM_WIN32(ERROR_NEGATIVE_SEEK);
    position_ = static_cast<UInt64>(from + offset);
    if (newPosition) *newPosition = position_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CRangeInStream::GetSize(UInt64* size)
{
    if (!size) return E_POINTER;
    *size = length_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CFileOutStream::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_ISequentialOutStream)) return E_NOINTERFACE;
    *out = static_cast<ISequentialOutStream*>(this);
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CFileOutStream::Write(const void* data, UInt32 size, UInt32* processed)
{
    if (processed) *processed = 0;
    DWORD written = 0;
    // A zero-size write makes no system call and reports 0 bytes; a larger write may be cut to
    // kMaxChunk, and processed tells the caller how much went out.
    if (size != 0 && !WriteFile(file_, data, std::min(size, kMaxChunk), &written, nullptr)) {
        lastError_ = GetLastError();
        return ResultFromError(lastError_);
    }
    if (processed) *processed = written;
    return S_OK;
}

} // namespace sfx
