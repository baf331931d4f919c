// The file streams through which the format library reads and writes archives.
// Failed system calls return the system's own error code (E_FAIL when it is 0), so the
// callers can tell a full disk (112) or a denied access (5) from other failures.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "FormatInterfaces.h"
#include "Handles.h"
#include "UnknownImpl.h"

class TemporaryFiles;

// Reads one file (an archive, or one volume of a set).
class CInFileStream final : public IInStream, public IStreamGetSize {
    RAVO_UNKNOWN_REFCOUNT
public:
    // Read access, read sharing, existing file only.
    bool Open(const std::wstring& path);
    // Closes the file; false when closing failed (the handle is then kept).
    bool Close();
    HANDLE Handle() const { return file_.Get(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    HRESULT STDMETHODCALLTYPE Read(void* data, UInt32 size, UInt32* processedSize) override;
    HRESULT STDMETHODCALLTYPE Seek(Int64 offset, UInt32 origin, UInt64* newPosition) override;
    HRESULT STDMETHODCALLTYPE GetSize(UInt64* size) override;

private:
    handles::FileHandle file_;
};

// Writes one file.
class COutFileStream final : public IOutStream {
    RAVO_UNKNOWN_REFCOUNT
public:
    // replace: CREATE_ALWAYS, else CREATE_NEW. False leaves the system error for the caller.
    bool Create(const std::wstring& path, bool replace);
    bool Close();
    UInt64 Written() const { return written_; }
    HANDLE Handle() const { return file_.Get(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    HRESULT STDMETHODCALLTYPE Write(const void* data, UInt32 size, UInt32* processedSize) override;
    HRESULT STDMETHODCALLTYPE Seek(Int64 offset, UInt32 origin, UInt64* newPosition) override;
    HRESULT STDMETHODCALLTYPE SetSize(UInt64 newSize) override;

private:
    handles::FileHandle file_;
    UInt64 written_ = 0;
};

// Test seam: output files fail their writes with `code` once `bytesBeforeFault` bytes have
// been written in total from now on; a code of 0 removes the fault.
void SetOutputWriteFault(UInt64 bytesBeforeFault, HRESULT code);

// Writes one logical archive as volumes "<prefix>001", "<prefix>002", ... of fixed sizes,
// creating each volume when the writing reaches it. Every created volume is added to the
// creator's temporary-file list, which outlives the stream.
class COutMultiVolStream final : public IOutStream {
    RAVO_UNKNOWN_REFCOUNT
public:
    COutMultiVolStream(const std::wstring& prefix, const std::vector<UInt64>& volumeSizes,
                       TemporaryFiles& createdFiles);
    ~COutMultiVolStream();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    HRESULT STDMETHODCALLTYPE Write(const void* data, UInt32 size, UInt32* processedSize) override;
    HRESULT STDMETHODCALLTYPE Seek(Int64 offset, UInt32 origin, UInt64* newPosition) override;
    HRESULT STDMETHODCALLTYPE SetSize(UInt64 newSize) override;

    struct CSubStreamInfo {
        handles::ComPtr<COutFileStream> Stream;
        std::wstring Name;
        UInt64 Pos = 0;
        UInt64 RealSize = 0;
    };
    const std::vector<CSubStreamInfo>& Volumes() const { return volumes_; }
    static std::wstring VolumeName(const std::wstring& prefix, int number);

private:
    UInt64 VolumeSize(size_t index) const;

    int streamIndex_ = 0;
    UInt64 offsetInVolume_ = 0;
    UInt64 absolutePosition_ = 0;
    UInt64 length_ = 0;
    std::vector<CSubStreamInfo> volumes_;
    std::vector<UInt64> sizes_;
    std::wstring prefix_;
    TemporaryFiles& createdFiles_;
};

// Result of a failed system call as the streams report it.
HRESULT LastErrorResult();
