/*
 * Output items below `keptItems_.size()` are copied from the open archive, and the rest map
 * through `writeOrder_` to `newFiles_`. `GetProperty` reads a new file's disk properties once into
 * `fileInfo_` and answers from there until another file is asked for. `GetStream` hands out the
 * data and records the file in `streamedFile_`, which `SetOperationResult` then reports done.
 * Per-file flags record which files were folders or empty when read, whose data was asked for and
 * which were reported. After the write, `ReportStoredWithoutData` uses them to report the files
 * that got no stream.
 */
#include "UpdateCallback.h"

#include "FileStreams.h"
#include "GuardedCall.h"
#include "ItemHelpers.h"
#include "PropVariant.h"
#include "WriteOrder.h"

namespace {

const IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

} // namespace

// The flag vectors are indexed by file number, not by output index, and `writeOrder_` is fixed
// here for the whole write.
CUpdateCallback::CUpdateCallback(const FileList& newFiles, const std::vector<Int32>& keptItems,
                                 boost::shared_ptr<IClientCallback> client, UInt32 attributeMask, bool encrypt)
    : keptItems_(keptItems), client_(client), encrypt_(encrypt), newFiles_(newFiles),
      writeOrder_(OrderByStoredPath(newFiles)), isFolder_(newFiles.size(), false),
      storedWithoutData_(newFiles.size(), false), dataAsked_(newFiles.size(), false), done_(newFiles.size(), false),
      attributeMask_(attributeMask), disk_(newFiles) {}

HRESULT STDMETHODCALLTYPE CUpdateCallback::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, IID_IArchiveUpdateCallback))
        return HandOutInterface(static_cast<IArchiveUpdateCallback*>(this), object);
    if (IsEqualIID(iid, IID_ICryptoGetTextPassword2))
        return HandOutInterface(static_cast<ICryptoGetTextPassword2*>(this), object);
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CUpdateCallback::SetTotal(UInt64 total) {
    return GuardedCall([&]() -> HRESULT {
        return client_->SetTotal(total) != ResultContinue ? E_ABORT : S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CUpdateCallback::SetCompleted(const UInt64* completed) {
    return GuardedCall([&]() -> HRESULT {
        return client_->SetCompleted(completed ? *completed : 0) != ResultContinue ? E_ABORT : S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CUpdateCallback::GetUpdateItemInfo(UInt32 index, Int32* newData, Int32* newProperties,
                                                             UInt32* indexInArchive) {
    return GuardedCall([&]() -> HRESULT {
        // Example: with 3 kept items, index 2 copies archive item `keptItems_[2]`, while index 3
        // is the first new file, with new data, new properties and no source item.
        const bool kept = index < keptItems_.size();
        if (newData) *newData = kept ? 0 : 1;
        if (newProperties) *newProperties = kept ? 0 : 1;
        if (indexInArchive) *indexInArchive = kept ? static_cast<UInt32>(keptItems_[index]) : 0xFFFFFFFFu;
        return S_OK;
    });
}

int CUpdateCallback::NewFileAt(UInt32 index) const {
    // Example: with 3 kept items and 4 new files, index 5 gives `writeOrder_[2]`, and indices 2
    // and 7 give -1. The first test also keeps the unsigned subtraction from wrapping.
    if (index < keptItems_.size() || index - keptItems_.size() >= writeOrder_.size()) return -1;
    return writeOrder_[index - keptItems_.size()];
}

HRESULT CUpdateCallback::ReadNewFile(int number) {
    const std::pair<std::wstring, std::wstring>& file = newFiles_[number];
    // Reset so that a failed or partial disk read never leaves the previous file's properties in
    // place.
    fileInfo_ = ArchItemProperties();
    if (!file.first.empty()) {
        if (client_->SetCompleted(0) == ResultAbort) return E_ABORT;
        const bool read = disk_.Read(fileInfo_, file.first);
        isFolder_[number] = fileInfo_.isFolder;
        // Only a successful read can mark a file stored without data, so a file that could not be
        // read is never reported by `ReportStoredWithoutData`.
        storedWithoutData_[number] = read && (fileInfo_.isFolder || fileInfo_.size == 0);
    } else {
        // An empty disk path is a folder made only in the archive: it is stamped with the current
        // time and is never reported done, here or in `SetOperationResult`.
        const FILETIME now = UtcNow();
        fileInfo_.creationTime = fileInfo_.accessTime = fileInfo_.modificationTime = now;
        fileInfo_.attributes = 0;
        fileInfo_.size = 0;
        fileInfo_.isFolder = true;
        isFolder_[number] = true;
    }
    // The excluded attribute bits are cleared for both kinds, after the read.
    fileInfo_.attributes &= ~attributeMask_;
    fileInfo_.path = file.second;
    NormalizeItemPath(fileInfo_);
    currentFile_ = number;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CUpdateCallback::GetProperty(UInt32 index, PROPID propId, PROPVARIANT* value) {
    return GuardedCall([&]() -> HRESULT {
        const int number = NewFileAt(index);
        if (number < 0) return E_INVALIDARG;
        // A run of property calls for the same item costs one disk read.
        if (number != currentFile_) {
            HRESULT hr = ReadNewFile(number);
            if (hr != S_OK) return hr;
        }
        PropVariant answer;
        switch (propId) {
        case ItemProp::Path: answer.SetString(fileInfo_.path); break;
        case ItemProp::IsFolder: answer.SetBool(fileInfo_.isFolder); break;
        case ItemProp::Size: answer.SetUInt64(fileInfo_.size); break;
        case ItemProp::Attributes: answer.SetUInt32(fileInfo_.attributes); break;
        case ItemProp::CreationTime: answer.SetFileTime(fileInfo_.creationTime); break;
        case ItemProp::AccessTime: answer.SetFileTime(fileInfo_.accessTime); break;
        case ItemProp::ModificationTime: answer.SetFileTime(fileInfo_.modificationTime); break;
        case ItemProp::Encrypted: answer.SetBool(false); break;
        default: break;
        }
        return answer.Detach(value);
    });
}

HRESULT STDMETHODCALLTYPE CUpdateCallback::GetStream(UInt32 index, ISequentialInStream** inStream) {
    return GuardedCall([&]() -> HRESULT {
        if (!inStream) return E_POINTER;
        *inStream = nullptr;
        // Cleared first, so that a failed or skipped open leaves `SetOperationResult` nothing to
        // report.
        streamedFile_ = -1;
        const int number = NewFileAt(index);
        if (number < 0) return E_INVALIDARG;
        const std::wstring& diskPath = newFiles_[number].first;
        // Marked whatever follows, even a skip, so `ReportStoredWithoutData` never reports a file
        // whose data was asked for.
        dataAsked_[number] = true;
        if (client_->SetCurrentItem(diskPath) != ResultContinue) return E_ABORT;
        // A folder gets no stream (`*inStream` stays null), but it is still recorded, so its
        // result reports it done.
        if (isFolder_[number]) {
            streamedFile_ = number;
            return S_OK;
        }
        for (;;) {
            handles::ComPtr<CInFileStream> stream(new CInFileStream());
            if (stream->Open(diskPath)) {
                streamedFile_ = number;
                *inStream = static_cast<IInStream*>(stream.Detach());
                return S_OK;
            }
            // Any open failure is reported as a locked file, and the client's answer chooses to
            // retry the open, skip the item or stop.
            switch (client_->ReportError(diskPath, ErrorFileLocked)) {
            case ResultContinue:
            case ResultSkip: return S_FALSE;  // stored without data, and never reported done
            case ResultAbort: return E_ABORT;
            case ResultRetry: continue;
            default: return E_FAIL;
            }
        }
    });
}

HRESULT STDMETHODCALLTYPE CUpdateCallback::SetOperationResult(Int32 result) {
    return GuardedCall([&]() -> HRESULT {
        const int done = streamedFile_;
        streamedFile_ = -1;
        // Only a source whose data the handler took is done; a skipped one was not stored.
        if (result != 0 || done < 0 || newFiles_[done].first.empty()) return S_OK;
        done_[done] = true;
        return client_->ItemDone(newFiles_[done].first) == ResultAbort ? E_ABORT : S_OK;
    });
}

HRESULT CUpdateCallback::ReportStoredWithoutData() {
    return GuardedCall([&]() -> HRESULT {
        // A file qualifies only if it was read as a folder or an empty file, its data was never
        // asked for and it was not reported yet.
        for (const int n : writeOrder_) {
            const std::wstring& diskPath = newFiles_[n].first;
            if (diskPath.empty() || !storedWithoutData_[n] || dataAsked_[n] || done_[n]) continue;
            // A source that has gained data since it was read was not stored whole: it stays
            // unreported, so that moving it never deletes what the archive does not hold.
            ArchItemProperties now;
            if (!ReadDiskFileInfo(now, diskPath) || now.isFolder != isFolder_[n] || (!now.isFolder && now.size != 0))
                continue;
            // Example: a file that was empty when read but holds 10 bytes now fails the size test
            // and stays unreported.
            done_[n] = true;
            if (client_->ItemDone(diskPath) == ResultAbort) return E_ABORT;
        }
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CUpdateCallback::CryptoGetTextPassword2(Int32* passwordIsDefined, BSTR* password) {
    return GuardedCall([&]() -> HRESULT {
        if (passwordIsDefined) *passwordIsDefined = 0;
        if (password) *password = nullptr;
        // With no new files or no encryption asked for, the handler is told there is no password
        // and the client is never asked.
        if (newFiles_.empty() || !encrypt_) return S_OK;
        boost::shared_ptr<std::wstring> text;
        const ECallbackResult answer = client_->GetPassword(std::wstring(), text);
        if (answer == ResultAbort) return E_ABORT;
        // A Skip, a null text or an empty text also stops the write, and `passwordMissing_` lets
        // the caller tell this apart from a plain abort.
        if (answer != ResultContinue || !text || text->empty()) {
            passwordMissing_ = true;
            return E_ABORT;
        }
        if (password) {
            *password = ::SysAllocStringLen(text->c_str(), static_cast<UINT>(text->size()));
            if (!*password) return E_OUTOFMEMORY;
        }
        if (passwordIsDefined) *passwordIsDefined = 1;
        // Recorded only on success, so `GivenPassword` stays empty whenever the handler got no
        // password.
        givenPassword_ = *text;
        return S_OK;
    });
}
