/*
 * Orders the registered formats for a file and tries each one's handler on the stream until one
 * opens it. OrderFormatsForFile splits the formats that may read the file by whether they claim
 * its extension, then either ranks them by signatures found at the head of the stream or, with
 * exactly one claimant and a .000 or .001 extension, moves the "rar" format to the front when the
 * head looks like a volume. OpenArchive rewinds the stream before every attempt, hands the codec
 * registry to handlers that accept it, and resolves a password failure through the open callback.
 */
#include "OpenArchive.h"

#include <cstring>
#include <vector>

#include "CompareNames.h"
#include "ItemHelpers.h"
#include "OpenCallback.h"

namespace {

const UInt32 kSignatureWindow = 200 * 1024;
const UInt32 kVolumeTestWindow = 1024;
// Passed to every handler's Open.
const UInt64 kMaxStartOffset = 4u << 20;

HRESULT ReadFromStart(IInStream* stream, std::vector<unsigned char>& buffer, UInt32 size) {
    // A failed seek or read is returned as is; a short stream leaves a buffer shorter than `size`.
    HRESULT hr = stream->Seek(0, FILE_BEGIN, nullptr);
    if (hr != S_OK) return hr;
    buffer.resize(size);
    UInt32 total = 0;
    while (total < size) {
        UInt32 read = 0;
        hr = stream->Read(buffer.data() + total, size - total, &read);
        if (hr != S_OK) return hr;
        if (read == 0) break;
        total += read;
    }
    buffer.resize(total);
    return S_OK;
}

std::wstring ExtensionOf(const std::wstring& fileName) {
    const size_t dot = fileName.rfind(L'.');
    // "name.tar.gz" gives "gz"; a name without a dot gives an empty extension.
    return dot == std::wstring::npos ? std::wstring() : fileName.substr(dot + 1);
}

// Needs at least 16 bytes: the seven-byte mark at the start, a set value at offset 9 and a nonzero
// byte at offset 10.
bool LooksLikeRarVolume(const std::vector<unsigned char>& head) {
    static const unsigned char kRarMark[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
    return head.size() >= 16 && std::memcmp(head.data(), kRarMark, sizeof(kRarMark)) == 0 && head[9] == 0x73 &&
           head[10] != 0;
}

} // namespace

HRESULT OrderFormatsForFile(IInStream* stream, const CCodecs& registry, const std::wstring& fileName,
                            std::vector<int>& order) {
    const std::vector<CArcInfoEx>& formats = registry.Formats();
    const std::wstring extension = ExtensionOf(fileName);

    order.clear();
    std::vector<int> others;
    for (size_t i = 0; i < formats.size(); ++i) {
        // Within each group the registry order is kept.
        if (!formats[i].MayOpenFileWithExtension(extension)) continue;
        if (formats[i].FindExtension(extension) >= 0)
            order.push_back(static_cast<int>(i));
        else
            others.push_back(static_cast<int>(i));
    }
    const size_t claiming = order.size();
    order.insert(order.end(), others.begin(), others.end());

    std::vector<unsigned char> head;
    // Taken for no claimant as well as for two or more.
    if (claiming != 1) {
        HRESULT hr = ReadFromStart(stream, head, kSignatureWindow);
        if (hr != S_OK) return hr;
        std::vector<int> bySignature;
        std::vector<bool> placed(order.size(), false);
        // Positions run in the outer loop, so each format is placed at its earliest match and
        // formats rank by that position; at one position the earlier order wins. A format matching
        // at 512 follows one matching at 0.
        for (size_t position = 0; position < head.size(); ++position) {
            for (size_t k = 0; k < order.size(); ++k) {
                if (placed[k]) continue;
                const std::vector<unsigned char>& signature = formats[order[k]].Signature;
                // `position` is below head.size(), so the subtraction cannot wrap.
                if (signature.empty() || signature.size() > head.size() - position) continue;
                if (std::memcmp(head.data() + position, signature.data(), signature.size()) != 0) continue;
                placed[k] = true;
                bySignature.push_back(order[k]);
            }
        }
        // Formats without a signature or a match follow in their earlier order.
        for (size_t k = 0; k < order.size(); ++k)
            if (!placed[k]) bySignature.push_back(order[k]);
        order.swap(bySignature);
    } else if (extension == L"000" || extension == L"001") {
        HRESULT hr = ReadFromStart(stream, head, kVolumeTestWindow);
        if (hr != S_OK) return hr;
        if (LooksLikeRarVolume(head)) {
            for (size_t k = 0; k < order.size(); ++k) {
                if (CompareNamesNoCase(formats[order[k]].Name, L"rar") != 0) continue;
                const int rar = order[k];
                // Only the first format named "rar" moves; the rest keep their order.
                order.erase(order.begin() + k);
                order.insert(order.begin(), rar);
                break;
            }
        }
    }
    return S_OK;
}

HRESULT OpenArchive(IInStream* stream, int& formatIndex, CCodecs& registry, const std::wstring& fileName,
                    handles::ComPtr<IInArchive>& handler, std::wstring& defaultItemName,
                    COpenArchiveCallbackImpl* openCallback) {
    // Reset first so that a result of S_FALSE leaves no handler.
    handler.Reset();
    std::vector<int> order;
    HRESULT hr = OrderFormatsForFile(stream, registry, fileName, order);
    if (hr != S_OK) return hr;

    const std::wstring extension = ExtensionOf(fileName);
    HRESULT lastError = S_OK;
    bool hadError = false;
    for (int index : order) {
        // The seek result is ignored; `formatIndex` ends as the last format tried when nothing
        // opens.
        stream->Seek(0, FILE_BEGIN, nullptr);
        formatIndex = index;
        handles::ComPtr<IInArchive> candidate;
        hr = registry.CreateHandler(index, candidate.Put());
        // A failed creation ends the whole search; a format without a handler is skipped.
        if (FAILED(hr)) return hr;
        if (!candidate) continue;

        handles::ComPtr<ISetCompressCodecsInfo> setCodecs;
        if (candidate.QueryInterface(IID_ISetCompressCodecsInfo, setCodecs) == S_OK && setCodecs) {
            hr = setCodecs->SetCompressCodecsInfo(&registry);
            if (hr != S_OK) return hr;
        }

        // Clears the request flag so the probe after Open reflects only this handler.
        if (openCallback) openCallback->TakePasswordRequested();
        hr = candidate->Open(stream, &kMaxStartOffset, static_cast<IArchiveOpenCallback*>(openCallback));
        // The null probe turns S_FALSE into E_FAIL when a known password was asked for during this
        // Open, and leaves S_FALSE otherwise.
        if (hr == S_FALSE && openCallback) hr = openCallback->CryptoGetTextPassword(nullptr);

        if (hr == S_FALSE) continue;
        if (hr == E_FAIL) {
            handler = candidate;
            return E_FAIL;
        }
        if (hr == S_OK) {
            handler = candidate;
            const CArcInfoEx& format = registry.Formats()[index];
            // With an empty extension, GetDefaultItemName strips the last extension of the file
            // name; a format that does not claim the extension uses its first entry.
            if (format.Extensions.empty()) {
                defaultItemName = GetDefaultItemName(fileName, std::wstring(), std::wstring());
            } else {
                int entry = format.FindExtension(extension);
                if (entry < 0) entry = 0;
                defaultItemName = GetDefaultItemName(fileName, format.Extensions[entry].Extension,
                                                     format.Extensions[entry].AddExtension);
            }
            return S_OK;
        }
        // Other errors do not stop the search; the most recent one is returned when no format
        // opens, and E_ABORT stops at once.
        lastError = hr;
        hadError = true;
        if (hr == E_ABORT) break;
    }
    return hadError ? lastError : S_FALSE;
}
