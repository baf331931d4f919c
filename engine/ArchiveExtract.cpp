#include "Archive.h"

#include "ExtractCallback.h"
#include "PathUtils.h"

// Extraction and testing.

namespace {

// Runs the library's extraction, and again over the items still to do for as long as the
// client answers retry.
HRESULT RunExtraction(IInArchive* handler, std::vector<UInt32> indices, Int32 testMode,
                      CExtractCallbackImpl* callback) {
    HRESULT hr = handler->Extract(indices.data(), static_cast<UInt32>(indices.size()), testMode, callback);
    while (hr == kExtractRetryResult && callback->HasPending()) {
        indices = callback->Pending();
        hr = handler->Extract(indices.data(), static_cast<UInt32>(indices.size()), testMode, callback);
    }
    // Whatever ended the run early leaves no half-written file behind.
    if (hr != S_OK) callback->DiscardPartialOutput();
    return hr;
}

} // namespace

bool Archive::Extract(const ExtractSelection& selection, const std::wstring& destination,
                      boost::shared_ptr<IClientCallback> callback) {
    if (!open_ || !LoadItems()) return false;

    std::vector<UInt32> indices;
    for (const auto& entry : selection) {
        if (entry.first < items_->size()) {
            (*items_)[entry.first].diskPath = entry.second;
            indices.push_back(entry.first);
        } else if (callback->ReportError(std::wstring(), ErrorItemNotInArchive) == ResultAbort) {
            return false;
        }
    }
    if (indices.empty()) return true;

    // A destination that no full path can be formed of (an empty one, for one) would put the
    // items wherever the process's current folder happens to be.
    const std::wstring target = ToLongPath(destination);
    if (target.empty()) {
        callback->ReportError(destination, ErrorCannotCreateOutput);
        callback->Finish(false);
        return false;
    }

    handles::ComPtr<CExtractCallbackImpl> extractCallback(
        new CExtractCallbackImpl(items_, indices, target, callback));
    callback->Start();
    const HRESULT hr = RunExtraction(handler_.Get(), indices, 0, extractCallback.Get());
    extractCallback->ApplyFolderTimes(handler_.Get());

    bool finish = hr == S_OK || hr == E_ABORT;
    if (hr == kDiskFullResult || hr == static_cast<HRESULT>(ERROR_HANDLE_DISK_FULL)) {
        callback->ReportError(destination, ErrorDiskFull);
        finish = false;
    }
    callback->Finish(finish);
    // Items that failed were reported one by one; the extraction as a whole did not succeed.
    return hr == S_OK && extractCallback->FailedItems() == 0;
}

bool Archive::Test(boost::shared_ptr<IClientCallback> callback) {
    if (!open_) return false;
    UInt32 count = 0;
    if (handler_->GetNumberOfItems(&count) != S_OK) count = 0;

    std::vector<UInt32> indices(count);
    for (UInt32 i = 0; i < count; ++i) indices[i] = i;

    // A test needs of each item only its path (and, when it fails, its encryption flag): a
    // list loaded already serves, and without one they are read as the items come, never
    // kept for the whole archive.
    handles::ComPtr<CExtractCallbackImpl> extractCallback(
        items_ ? new CExtractCallbackImpl(items_, indices, std::wstring(), callback)
               : new CExtractCallbackImpl(handler_.Get(), defaultItemName_, indices, callback));
    callback->Start();
    const HRESULT hr = count == 0 ? S_OK : RunExtraction(handler_.Get(), indices, 1, extractCallback.Get());
    callback->Finish(hr == S_OK || hr == E_ABORT);
    return hr == S_OK && extractCallback->FailedItems() == 0;
}
