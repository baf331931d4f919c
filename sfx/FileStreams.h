// The streams the format library reads the archive from and writes items into.
#pragma once

#include "ComObject.h"
#include "LibraryInterfaces.h"
#include "Handles.h"

namespace sfx {

// A window [base, base + length) of a file, seen as a stream that starts at 0: the archive
// behind the program's own image.
class CRangeInStream final : public IInStream, public IStreamGetSize, public RefCounted {
public:
    CRangeInStream(handles::FileHandle file, UInt64 base, UInt64 length);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    SFX_UNKNOWN_METHODS
    HRESULT STDMETHODCALLTYPE Read(void* data, UInt32 size, UInt32* processed) override;
    HRESULT STDMETHODCALLTYPE Seek(Int64 offset, UInt32 origin, UInt64* newPosition) override;
    HRESULT STDMETHODCALLTYPE GetSize(UInt64* size) override;

private:
    handles::FileHandle file_;
    UInt64 base_;
    UInt64 length_;
    UInt64 position_ = 0;
};

// Writes into an open file; counts what was written.
class CFileOutStream final : public ISequentialOutStream, public RefCounted {
public:
    explicit CFileOutStream(HANDLE file) : file_(file) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    SFX_UNKNOWN_METHODS
    HRESULT STDMETHODCALLTYPE Write(const void* data, UInt32 size, UInt32* processed) override;

    DWORD LastError() const { return lastError_; }

private:
    HANDLE file_;   // owned by the caller, which outlives every write
    DWORD lastError_ = 0;
};

// The system's error code as the format library expects a failed read or write to report it.
HRESULT ResultFromError(DWORD error);

} // namespace sfx
