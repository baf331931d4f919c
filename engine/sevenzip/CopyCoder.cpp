/*
 * Copies an input stream to an output stream through one reusable 128 KiB buffer. Code reads
 * chunks, writes each fully, and counts the bytes in total_, which GetInStreamProcessedSize
 * reports. CopyWholeStream runs one unlimited copy with a fresh coder.
 */
#include "CopyCoder.h"

#include "Handles.h"

namespace NCompress {

namespace {
const IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
}

CCopyCoder::~CCopyCoder() {
    // The buffer is allocated on the first Code and kept for later calls, so it is freed here
    // only.
    if (buffer_) ::VirtualFree(buffer_, 0, MEM_RELEASE);
}

HRESULT STDMETHODCALLTYPE CCopyCoder::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // IUnknown is handed out through the ICompressGetInStreamProcessedSize base so that every
    // request for it yields the same pointer.
    if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, IID_ICompressGetInStreamProcessedSize))
        return HandOutInterface(static_cast<ICompressGetInStreamProcessedSize*>(this), object);
    if (IsEqualIID(iid, IID_ICompressCoder)) return HandOutInterface(static_cast<ICompressCoder*>(this), object);
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CCopyCoder::Code(ISequentialInStream* inStream, ISequentialOutStream* outStream,
                                           const UInt64* /*inSize*/, const UInt64* outSize,
                                           ICompressProgressInfo* progress) {
    if (!buffer_) {
        buffer_ = ::VirtualAlloc(nullptr, kBufferSize, MEM_COMMIT, PAGE_READWRITE);
        if (!buffer_) return E_OUTOFMEMORY;
    }
    // inSize is ignored; outSize caps the copy. With outSize 300000, reads of 131072, 131072 and
    // then 37856 bytes are asked for, and the next pass stops at toRead 0.
    total_ = 0;
    for (;;) {
        UInt32 toRead = kBufferSize;
        if (outSize && *outSize - total_ < toRead) toRead = static_cast<UInt32>(*outSize - total_);
        if (toRead == 0) return S_OK;
        UInt32 read = 0;
        HRESULT hr = inStream->Read(buffer_, toRead, &read);
        if (hr != S_OK) return hr;
        // End of input ends the copy with S_OK, even when outSize has not been reached.
        if (read == 0) return S_OK;
        const char* data = static_cast<const char*>(buffer_);
        UInt32 done = 0;
        while (done < read) {
            UInt32 written = 0;
            hr = outStream->Write(data + done, read - done, &written);
            if (hr != S_OK) return hr;
            // A write that takes nothing would loop forever, so it counts as failure.
            if (written == 0) return E_FAIL;
            done += written;
        }
        total_ += read;
        if (progress) {
            // Input and output sizes are the same for a copy, so total_ is reported for both.
            hr = progress->SetRatioInfo(&total_, &total_);
            if (hr != S_OK) return hr;
        }
    }
}

HRESULT STDMETHODCALLTYPE CCopyCoder::GetInStreamProcessedSize(UInt64* value) {
    *value = total_;
    return S_OK;
}

} // namespace NCompress

HRESULT CopyWholeStream(ISequentialInStream* inStream, ISequentialOutStream* outStream) {
    // The ComPtr keeps the coder alive for the call and releases it afterwards.
    handles::ComPtr<NCompress::CCopyCoder> coder(new NCompress::CCopyCoder());
    return coder->Code(inStream, outStream, nullptr, nullptr, nullptr);
}
