// Copies one stream into another; puts the self-extractor module in front of an archive.
#pragma once

#include "FormatInterfaces.h"
#include "UnknownImpl.h"

namespace NCompress {

class CCopyCoder final : public ICompressCoder, public ICompressGetInStreamProcessedSize {
    RAVO_UNKNOWN_REFCOUNT
public:
    static const UInt32 kBufferSize = 1 << 17;
    ~CCopyCoder();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    HRESULT STDMETHODCALLTYPE Code(ISequentialInStream* inStream, ISequentialOutStream* outStream,
                                   const UInt64* inSize, const UInt64* outSize,
                                   ICompressProgressInfo* progress) override;
    HRESULT STDMETHODCALLTYPE GetInStreamProcessedSize(UInt64* value) override;

private:
    void* buffer_ = nullptr;
    UInt64 total_ = 0;
};

} // namespace NCompress

// One copy of the whole input, without size limit or progress.
HRESULT CopyWholeStream(ISequentialInStream* inStream, ISequentialOutStream* outStream);
