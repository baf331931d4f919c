/*
 * Wraps Win32 file handles as archive streams: CInFileStream reads, COutFileStream writes, and
 * COutMultiVolStream spreads one logical output over numbered volume files, each backed by a
 * COutFileStream. Reads and writes move at most kMaxChunk bytes per call, so callers must loop on
 * processedSize. A process-wide write fault, set by SetOutputWriteFault under an SRW lock, cuts
 * every COutFileStream write down to a remaining byte budget and then fails it.
 */
#include "FileStreams.h"

#include "GuardedCall.h"
#include "ItemHelpers.h"

namespace {

const IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const UInt32 kMaxChunk = 4u << 20;  // one system call moves at most 4 MiB

HRESULT SeekFile(HANDLE file, Int64 offset, UInt32 origin, UInt64* newPosition) {
    // FILE_BEGIN, FILE_CURRENT and FILE_END are the only accepted origins.
    if (origin > FILE_END) return STG_E_INVALIDFUNCTION;
    LONG high = static_cast<LONG>(offset >> 32);
    ::SetLastError(NO_ERROR);
    DWORD low = ::SetFilePointer(file, static_cast<LONG>(offset & 0xFFFFFFFF), &high, origin);
    if (low == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR) return LastErrorResult();
    if (newPosition) *newPosition = (static_cast<UInt64>(static_cast<DWORD>(high)) << 32) | low;
    return S_OK;
}

} // namespace

HRESULT LastErrorResult() {
    DWORD error = ::GetLastError();
    // Gives the Win32 error code itself cast to HRESULT, or E_FAIL when no error was set.
    return error == NO_ERROR ? E_FAIL : static_cast<HRESULT>(error);
}

// ---- CInFileStream

bool CInFileStream::Open(const std::wstring& path) {
    // Others may read but not write the file while it is open.
    file_.Reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    return file_.Valid();
}

bool CInFileStream::Close() {
    if (!file_) return true;
    // A failed close keeps the handle, so Close can be called again.
    if (!::CloseHandle(file_.Get())) return false;
    file_.Release();
    return true;
}

HRESULT STDMETHODCALLTYPE CInFileStream::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, IID_IInStream) || IsEqualIID(iid, IID_ISequentialInStream))
        return HandOutInterface(static_cast<IInStream*>(this), object);
    if (IsEqualIID(iid, IID_IStreamGetSize)) return HandOutInterface(static_cast<IStreamGetSize*>(this), object);
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CInFileStream::Read(void* data, UInt32 size, UInt32* processedSize) {
    DWORD read = 0;
    // Larger requests are cut to 4 MiB; processedSize is written even when ReadFile fails.
    BOOL ok = ::ReadFile(file_.Get(), data, size < kMaxChunk ? size : kMaxChunk, &read, nullptr);
    if (processedSize) *processedSize = read;
    return ok ? S_OK : LastErrorResult();
}

HRESULT STDMETHODCALLTYPE CInFileStream::Seek(Int64 offset, UInt32 origin, UInt64* newPosition) {
    return SeekFile(file_.Get(), offset, origin, newPosition);
}

HRESULT STDMETHODCALLTYPE CInFileStream::GetSize(UInt64* size) {
    DWORD high = 0;
    ::SetLastError(NO_ERROR);
    DWORD low = ::GetFileSize(file_.Get(), &high);
    // INVALID_FILE_SIZE can be a real low half, so only a set last error marks failure.
    if (low == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR) return LastErrorResult();
    *size = (static_cast<UInt64>(high) << 32) | low;
    return S_OK;
}

// ---- COutFileStream

namespace {

struct WriteFault {
    UInt64 remaining = 0;
    HRESULT code = S_OK;
};
WriteFault g_writeFault;
SRWLOCK g_writeFaultLock = SRWLOCK_INIT;

// How much of a write of `size` bytes the armed fault lets through; S_OK when no fault strikes.
HRESULT TakeFromWriteFault(UInt32& size) {
    ::AcquireSRWLockExclusive(&g_writeFaultLock);
    const HRESULT code = g_writeFault.code;
    // With code S_OK nothing is cut. Armed with 10 bytes: a write of 4 passes (6 left), a write of
    // 8 is cut to 6 (0 left), and any later non-empty write gets the code.
    if (code != S_OK) {
        if (g_writeFault.remaining < size) size = static_cast<UInt32>(g_writeFault.remaining);
        g_writeFault.remaining -= size;
    }
    ::ReleaseSRWLockExclusive(&g_writeFaultLock);
    return code;
}

} // namespace

void SetOutputWriteFault(UInt64 bytesBeforeFault, HRESULT code) {
    ::AcquireSRWLockExclusive(&g_writeFaultLock);
    g_writeFault.remaining = bytesBeforeFault;
    g_writeFault.code = code;
    ::ReleaseSRWLockExclusive(&g_writeFaultLock);
}

bool COutFileStream::Create(const std::wstring& path, bool replace) {
    written_ = 0;
    // A previous file is closed first; if that close fails, nothing new is created.
    if (!Close()) return false;
    file_.Reset(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              replace ? CREATE_ALWAYS : CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file_.Valid();
}

bool COutFileStream::Close() {
    if (!file_) return true;
    if (!::CloseHandle(file_.Get())) return false;
    file_.Release();
    return true;
}

HRESULT STDMETHODCALLTYPE COutFileStream::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, IID_IOutStream) || IsEqualIID(iid, IID_ISequentialOutStream))
        return HandOutInterface(static_cast<IOutStream*>(this), object);
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE COutFileStream::Write(const void* data, UInt32 size, UInt32* processedSize) {
    if (processedSize) *processedSize = 0;
    const UInt32 asked = size;
    const HRESULT fault = TakeFromWriteFault(size);
    // Only a write that the fault cut to nothing fails; a shortened write returns S_OK with the
    // smaller processedSize. An empty write passes even while the fault has struck.
    if (fault != S_OK && size == 0 && asked != 0) return fault;
    DWORD done = 0;
    BOOL ok = ::WriteFile(file_.Get(), data, size < kMaxChunk ? size : kMaxChunk, &done, nullptr);
    written_ += done;
    if (processedSize) *processedSize = done;
    return ok ? S_OK : LastErrorResult();
}

HRESULT STDMETHODCALLTYPE COutFileStream::Seek(Int64 offset, UInt32 origin, UInt64* newPosition) {
    return SeekFile(file_.Get(), offset, origin, newPosition);
}

HRESULT STDMETHODCALLTYPE COutFileStream::SetSize(UInt64 newSize) {
    UInt64 current = 0;
    // The current position is saved and restored around SetEndOfFile, which truncates or extends
    // at the file pointer; the restored position may lie past the new end.
    if (SeekFile(file_.Get(), 0, FILE_CURRENT, &current) != S_OK) return E_FAIL;
    if (SeekFile(file_.Get(), static_cast<Int64>(newSize), FILE_BEGIN, nullptr) != S_OK) return E_FAIL;
    BOOL ok = ::SetEndOfFile(file_.Get());
    if (SeekFile(file_.Get(), static_cast<Int64>(current), FILE_BEGIN, nullptr) != S_OK) return E_FAIL;
    return ok ? S_OK : E_FAIL;
}

// ---- COutMultiVolStream

COutMultiVolStream::COutMultiVolStream(const std::wstring& prefix, const std::vector<UInt64>& volumeSizes,
                                       TemporaryFiles& createdFiles)
    : sizes_(volumeSizes), prefix_(prefix), createdFiles_(createdFiles) {
    // No sizes means one volume without limit.
    if (sizes_.empty()) sizes_.push_back(~UInt64(0));
    // A size of 0 sets no limit: read as a limit, every write would move on to a new,
    // equally empty volume, without end.
    for (UInt64& size : sizes_)
        if (size == 0) size = ~UInt64(0);
}

COutMultiVolStream::~COutMultiVolStream() {
    volumes_.clear();  // closes the volume files; they stay on disk
}

std::wstring COutMultiVolStream::VolumeName(const std::wstring& prefix, int number) {
    wchar_t digits[16];
    // Three digits with leading zeros: prefix "arc." and number 1 give "arc.001"; from 1000 on the
    // name has four digits.
    swprintf(digits, sizeof(digits) / sizeof(digits[0]), L"%03d", number);
    return prefix + digits;
}

UInt64 COutMultiVolStream::VolumeSize(size_t index) const {
    // Volumes past the list reuse the last size: with sizes {100, 50}, the third volume also holds
    // 50.
    return index < sizes_.size() ? sizes_[index] : sizes_.back();
}

HRESULT STDMETHODCALLTYPE COutMultiVolStream::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, IID_IOutStream) || IsEqualIID(iid, IID_ISequentialOutStream))
        return HandOutInterface(static_cast<IOutStream*>(this), object);
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE COutMultiVolStream::Write(const void* data, UInt32 size, UInt32* processedSize) {
    return GuardedCall([&]() -> HRESULT {
        if (processedSize) *processedSize = 0;
        if (size == 0) return S_OK;
        for (;;) {
            // Volumes are created on demand, one per pass, with CREATE_NEW, and each created name
            // is recorded in createdFiles_. A volume is created before its size is checked, so
            // seeking far ahead creates every volume up to the target.
            if (static_cast<size_t>(streamIndex_) >= volumes_.size()) {
                CSubStreamInfo volume;
                volume.Name = VolumeName(prefix_, streamIndex_ + 1);
                volume.Stream = new COutFileStream();
                if (!volume.Stream->Create(volume.Name, false)) return LastErrorResult();
                createdFiles_.Add(volume.Name);
                volumes_.push_back(std::move(volume));
                continue;
            }
            const UInt64 volumeSize = VolumeSize(streamIndex_);
            // offsetInVolume_ is relative to volume streamIndex_; walking forward subtracts each
            // full size. With size 100, position 250 goes 250 at volume 0, 150 at 1, 50 at 2.
            if (offsetInVolume_ >= volumeSize) {
                offsetInVolume_ -= volumeSize;
                ++streamIndex_;
                continue;
            }
            CSubStreamInfo& volume = volumes_[streamIndex_];
            if (offsetInVolume_ != volume.Pos) {
                HRESULT hr = volume.Stream->Seek(static_cast<Int64>(offsetInVolume_), FILE_BEGIN, nullptr);
                if (hr != S_OK) return hr;
                volume.Pos = offsetInVolume_;
            }
            const UInt64 room = volumeSize - volume.Pos;
            // One call writes only into the current volume, so a write that crosses a volume
            // boundary returns early and the caller must call again for the rest.
            const UInt32 toWrite = room < size ? static_cast<UInt32>(room) : size;
            UInt32 written = 0;
            HRESULT hr = volume.Stream->Write(data, toWrite, &written);
            if (hr != S_OK) return hr;
            volume.Pos += written;
            offsetInVolume_ += written;
            absolutePosition_ += written;
            if (absolutePosition_ > length_) length_ = absolutePosition_;
            // RealSize is the furthest byte written in this volume; SetSize walks the volumes by
            // it.
            if (offsetInVolume_ > volume.RealSize) volume.RealSize = offsetInVolume_;
            if (processedSize) *processedSize += written;
            // A volume filled exactly moves the position to the start of the next one, which is
            // created on the next write.
            if (volume.Pos == volumeSize) {
                ++streamIndex_;
                offsetInVolume_ = 0;
            }
            return written == 0 ? E_FAIL : S_OK;
        }
    });
}

HRESULT STDMETHODCALLTYPE COutMultiVolStream::Seek(Int64 offset, UInt32 origin, UInt64* newPosition) {
    return GuardedCall([&]() -> HRESULT {
        switch (origin) {
        case FILE_BEGIN: absolutePosition_ = static_cast<UInt64>(offset); break;
        case FILE_CURRENT: absolutePosition_ += static_cast<UInt64>(offset); break;
        case FILE_END: absolutePosition_ = length_ + static_cast<UInt64>(offset); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        // The position is kept only as a total; the next Write finds the volume again by walking
        // from the first.
        offsetInVolume_ = absolutePosition_;
        streamIndex_ = 0;
        if (newPosition) *newPosition = absolutePosition_;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE COutMultiVolStream::SetSize(UInt64 newSize) {
    return GuardedCall([&]() -> HRESULT {
        if (static_cast<Int64>(newSize) < 0) return E_INVALIDARG;
        UInt64 remaining = newSize;
        size_t keep = 0;
        // Finds the volume where the new end falls and truncates it. With real sizes {100, 100,
        // 40} and newSize 150, the second volume is cut to 50 and the third is removed; a size at
        // or beyond the total keeps every volume.
        for (; keep < volumes_.size(); ++keep) {
            CSubStreamInfo& volume = volumes_[keep];
            if (volume.RealSize > remaining) {
                HRESULT hr = volume.Stream->SetSize(remaining);
                if (hr != S_OK) return hr;
                volume.RealSize = remaining;
                break;
            }
            remaining -= volume.RealSize;
        }
        while (volumes_.size() > keep + 1) {
            CSubStreamInfo& last = volumes_.back();
            last.Stream.Reset();
            // The stream is released first so the file is closed; the file is deleted only if its
            // attributes could be cleared.
            if (::SetFileAttributesW(last.Name.c_str(), 0)) ::DeleteFileW(last.Name.c_str());
            volumes_.pop_back();
        }
        offsetInVolume_ = absolutePosition_;
        streamIndex_ = 0;
        length_ = newSize;
        return S_OK;
    });
}
