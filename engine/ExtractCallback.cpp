#include "ExtractCallback.h"

#include <algorithm>

#include "GuardedCall.h"
#include "ItemHelpers.h"
#include "ItemPathSanitizer.h"
#include "PathUtils.h"

namespace {

const IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const wchar_t kTemporaryPrefix[] = L"Ravo";
// Attributes a file can be given; archives made elsewhere may carry other bits (a Unix mode
// in the high word, for one) that would make the whole call fail.
const DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// ---- the test seam

TemporaryNameSource g_temporaryNames = nullptr;

// The item's attributes as a file can take them. An archive made on a Unix system may keep
// only the mode, in the high word: a mode without the owner's write right makes the file read-only.
DWORD SettableAttributes(const ArchItemProperties& item) {
    if (!item.hasAttributes) return 0;
    DWORD attributes = item.attributes;
    const DWORD kUnixExtension = 0x8000;
    const DWORD mode = attributes >> 16;
    if ((attributes & kUnixExtension) && mode != 0 && !(mode & 0200)) attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes & kSettableAttributes;
}

// Gives a file written through `file` the item's times and attributes in one call on the open
// handle, where a call by path would look the file up again. An attribute value of 0 would
// leave the attributes as they are: "normal" stands for none, as setting them by path means it.
bool SetTimesAndAttributes(HANDLE file, const ArchItemProperties& item, DWORD attributes) {
    FILE_BASIC_INFO info = {};
    auto put = [](const FILETIME& time, LARGE_INTEGER& out) {
        out.LowPart = time.dwLowDateTime;
        out.HighPart = static_cast<LONG>(time.dwHighDateTime);
    };
    put(item.creationTime, info.CreationTime);
    put(item.accessTime, info.LastAccessTime);
    put(item.modificationTime, info.LastWriteTime);
    info.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    return ::SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof(info)) != FALSE;
}

FILETIME ReadLastWriteTime(const std::wstring& path) {
    FILETIME time = {};
    handles::FileHandle file(
        ::CreateFileW(path.c_str(), 0, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file || !::GetFileTime(file.Get(), nullptr, nullptr, &time)) return FILETIME{};
    return time;
}

} // namespace

void SetTemporaryNameSource(TemporaryNameSource source) {
    g_temporaryNames = source;
}


CExtractCallbackImpl::CExtractCallbackImpl(boost::shared_ptr<ArchItemList> items,
                                           const std::vector<UInt32>& indices, const std::wstring& destination,
                                           boost::shared_ptr<IClientCallback> client)
    : items_(items), handlerItems_(0), readIndex_(-1), client_(client), pending_(indices),
      destination_(destination), current_(indices.empty() ? -1 : static_cast<Int32>(indices.front())),
      throughTemporary_(false), noPassword_(false), declinedItem_(-1), passwordAsked_(false), skip_(false),
      failedItems_(0) {}

CExtractCallbackImpl::CExtractCallbackImpl(IInArchive* handler, const std::wstring& defaultName,
                                           const std::vector<UInt32>& indices,
                                           boost::shared_ptr<IClientCallback> client)
    : handler_(handler), handlerItems_(0), defaultName_(defaultName), readIndex_(-1), client_(client),
      pending_(indices), current_(indices.empty() ? -1 : static_cast<Int32>(indices.front())),
      throughTemporary_(false), noPassword_(false), declinedItem_(-1), passwordAsked_(false), skip_(false),
      failedItems_(0) {
    if (!handler_ || handler_->GetNumberOfItems(&handlerItems_) != S_OK) handlerItems_ = 0;
}

CExtractCallbackImpl::~CExtractCallbackImpl() {
    DiscardPartialOutput();
}

HRESULT STDMETHODCALLTYPE CExtractCallbackImpl::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, IID_ICryptoGetTextPassword))
        return HandOutInterface(static_cast<ICryptoGetTextPassword*>(this), object);
    return E_NOINTERFACE;
}

void CExtractCallbackImpl::DiscardPartialOutput() {
    if (output_) {
        handedOut_.Reset();
        output_->Close();
        output_.Reset();
        ::DeleteFileW((throughTemporary_ ? temporary_ : target_).c_str());
    }
    throughTemporary_ = false;
}

void CExtractCallbackImpl::TakeOffPending(UInt32 index) {
    pending_.Remove(index);
}

const ArchItemProperties* CExtractCallbackImpl::Item(UInt32 index) {
    if (items_) return index < items_->size() ? &(*items_)[index] : nullptr;
    if (index >= handlerItems_) return nullptr;
    if (readIndex_ != static_cast<Int32>(index)) {
        // A test uses the path of every item; whether it is encrypted only when it fails.
        readItem_ = ArchItemProperties();
        ReadItemPath(handler_.Get(), index, readItem_);
        if (readItem_.path.empty()) readItem_.path = defaultName_;
        readIndex_ = static_cast<Int32>(index);
    }
    return &readItem_;
}

HRESULT CExtractCallbackImpl::AnswerToResult(ECallbackResult answer, HRESULT otherwise) const {
    switch (answer) {
    case ResultContinue:
    case ResultSkip: return S_OK;
    case ResultAbort: return E_ABORT;
    default: return otherwise;
    }
}

// ---- progress

HRESULT STDMETHODCALLTYPE CExtractCallbackImpl::SetTotal(UInt64 total) {
    return GuardedCall([&]() -> HRESULT {
        if (client_->SetTotal(total) != ResultContinue) {
            DiscardPartialOutput();
            return E_ABORT;
        }
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CExtractCallbackImpl::SetCompleted(const UInt64* completed) {
    return GuardedCall([&]() -> HRESULT {
        if (client_->SetCompleted(completed ? *completed : 0) != ResultContinue) {
            DiscardPartialOutput();
            return E_ABORT;
        }
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CExtractCallbackImpl::PrepareOperation(Int32) {
    return S_OK;
}

// ---- output streams

HRESULT STDMETHODCALLTYPE CExtractCallbackImpl::GetStream(UInt32 index, ISequentialOutStream** outStream,
                                                          Int32 askMode) {
    return GuardedCall([&]() -> HRESULT {
        if (!outStream) return E_POINTER;
        *outStream = nullptr;
        // An unfinished previous item (the library moved on without a result) leaves nothing behind.
        DiscardPartialOutput();
        skip_ = false;
        current_ = static_cast<Int32>(index);
        target_.clear();

        const ArchItemProperties* record = askMode == AskMode::Skip ? nullptr : Item(index);
        if (!record) {
            skip_ = true;
            return S_OK;
        }
        const ArchItemProperties& item = *record;
        if (askMode == AskMode::Test) {
            client_->SetCurrentItem(item.path);
            return S_OK;
        }
        if (askMode != AskMode::Extract) return E_FAIL;

        if (client_->SetCurrentItem(item.path) != ResultContinue) return E_ABORT;

        // Whatever the archive stores, the item lands below the destination: "..", drive, device
        // and stream parts are dropped or replaced. An item with no name left is not written.
        const auto names = SanitizeItemPath(item.diskPath);
        if (!names) {
            skip_ = true;
            TakeOffPending(index);
            return AnswerToResult(client_->ReportError(item.path, ErrorCannotCreateOutput), S_OK);
        }
        target_ = CombinePath(destination_, JoinNames(*names));

        if (item.isFolder) {
            if (CreateComplexFolder(target_)) {
                madeFolders_.insert(target_);
                writtenFolders_.push_back({index, target_});
            }
            return S_OK;
        }

        const HRESULT hr = OpenOutputFile(item);
        if (!output_) {
            skip_ = true;
            TakeOffPending(index);
            if (hr != E_FAIL) return hr;
            return AnswerToResult(client_->ReportError(target_, ErrorCannotCreateOutput), E_FAIL);
        }
        handedOut_ = output_.Get();
        *outStream = handedOut_.Get();
        (*outStream)->AddRef();
        return S_OK;
    });
}

HRESULT CExtractCallbackImpl::OpenOutputFile(const ArchItemProperties& item) {
    handles::ComPtr<COutFileStream> stream(new COutFileStream());
    for (;;) {
        const std::wstring folder = GetDirectoryPart(target_);
        const bool folderKnown = !folder.empty() && MakeOutputFolder(folder);
        if (stream->Create(target_, false)) {
            output_ = stream;
            return S_OK;
        }
        const DWORD error = ::GetLastError();
        if (folderKnown && error == ERROR_PATH_NOT_FOUND) {
            // A folder made earlier is gone (removed while the extraction ran): make the
            // chain again before anything is reported.
            madeFolders_.clear();
            continue;
        }
        ECallbackResult answer;
        if (error == ERROR_FILE_EXISTS) {
            const FILETIME existing = ReadLastWriteTime(target_);
            const bool itemIsNewer = ::CompareFileTime(&item.modificationTime, &existing) == 1;
            boost::shared_ptr<std::wstring> newName;
            answer = client_->AskOverwrite(target_, itemIsNewer, newName, item.size, item.modificationTime);
            if (answer == ResultRename) {
                if (newName && !newName->empty()) target_ = *newName;
                continue;
            }
        } else {
            answer = client_->ReportError(target_, ErrorCannotCreateOutput);
            if (answer == ResultContinue) answer = ResultSkip;
        }
        switch (answer) {
        case ResultContinue:
            // Overwrite: the item goes to a temporary file first, so the existing file
            // survives an item that turns out to be damaged.
            if (!OpenTemporaryFile()) return E_FAIL;
            if (!stream->Create(temporary_, true)) {
                throughTemporary_ = false;
                return E_FAIL;
            }
            output_ = stream;
            return S_OK;
        case ResultAbort: return E_ABORT;
        case ResultSkip: return S_OK;
        default: continue;  // retry with the same target
        }
    }
}

bool CExtractCallbackImpl::MakeOutputFolder(const std::wstring& folder) {
    if (madeFolders_.count(folder)) return true;
    if (CreateDirectoryTree(folder)) madeFolders_.insert(folder);
    return false;
}

bool CExtractCallbackImpl::OpenTemporaryFile() {
    throughTemporary_ = true;
    const TemporaryNameSource source = g_temporaryNames ? g_temporaryNames : &GetUniqueTempName;
    temporary_ = source(GetDirectoryPart(target_), kTemporaryPrefix);
    if (temporary_.empty()) {
        throughTemporary_ = false;
        return false;
    }
    return true;
}

// ---- item results

HRESULT STDMETHODCALLTYPE CExtractCallbackImpl::SetOperationResult(Int32 result) {
    return GuardedCall([&]() -> HRESULT {
        if (skip_) return S_OK;
        const UInt32 index = static_cast<UInt32>(current_);
        const ArchItemProperties* record = Item(index);
        if (!record) return S_OK;
        const ArchItemProperties& item = *record;

        HRESULT hr = S_OK;
        // Data after the end of an item leaves the item itself whole: the file is kept.
        if (result == OperationResult::Ok || result == OperationResult::DataAfterEnd)
            hr = FinishCorrectItem(item);
        else
            hr = ReportFailedItem(item, result);

        if (hr != kExtractRetryResult) TakeOffPending(index);
        // A declined password stands for the items the library decodes on without asking
        // again (the rest of a solid block), until it asks again.
        passwordAsked_ = false;
        return hr;
    });
}

HRESULT CExtractCallbackImpl::ReportFailedItem(const ArchItemProperties& item, Int32 result) {
    DiscardPartialOutput();
    if (!items_ && &item == &readItem_) ReadItemEncrypted(handler_.Get(), static_cast<UInt32>(readIndex_), readItem_);
    EArchiveError code;
    switch (result) {
    case OperationResult::UnsupportedMethod:
        code = passwordAsked_ ? ErrorUnsupportedEncryptedMethod : ErrorUnsupportedMethod;
        break;
    case OperationResult::DataError: code = passwordAsked_ ? ErrorWrongPassword : ErrorData; break;
    case OperationResult::CrcError: code = passwordAsked_ ? ErrorWrongPassword : ErrorCrc; break;
    case OperationResult::WrongPassword: code = ErrorWrongPassword; break;
    case OperationResult::Unavailable:
    case OperationResult::UnexpectedEnd:
    case OperationResult::IsNotArchive:
    case OperationResult::HeadersError: code = ErrorData; break;
    default: code = ErrorUnknownItemResult; break;
    }
    // An encrypted item whose password the client declined fails however the library words
    // it: the client hears of it once, as a wrong password, so that an extraction that wrote
    // nothing never looks whole. Retrying would only ask for the declined password again: the
    // item is left out. So are the encrypted items the library decodes on with the same
    // missing key, where they fail as that does: bad data, a wrong password, or a checksum
    // that does not match (what an empty key decodes is noise, and noise at times gets to
    // the end of an item and fails only its checksum). Any other failure of theirs, such as
    // an archive that ends too soon, is their own, reported as such and open to a retry.
    const bool missingKey = noPassword_ && item.isEncrypted;
    const bool declined =
        missingKey && (static_cast<Int32>(current_) == declinedItem_ || result == OperationResult::DataError ||
                       result == OperationResult::CrcError || result == OperationResult::WrongPassword);
    if (declined && code != ErrorUnsupportedEncryptedMethod) code = ErrorWrongPassword;
    ++failedItems_;

    const ECallbackResult answer = client_->ReportError(item.path, code);
    if (answer == ResultAbort) return E_ABORT;
    if (answer == ResultRetry && !declined) {
        --failedItems_;
        return kExtractRetryResult;
    }
    return S_OK;
}

HRESULT CExtractCallbackImpl::FinishCorrectItem(const ArchItemProperties& item) {
    HRESULT hr = S_OK;
    if (output_) {
        handedOut_.Reset();
        // A new file takes its times and attributes before it is closed; a replacement gets
        // its attributes once it stands in the target's place.
        const bool attributesApplied =
            !throughTemporary_ && SetTimesAndAttributes(output_->Handle(), item, SettableAttributes(item));
        if (!attributesApplied)
            ::SetFileTime(output_->Handle(), &item.creationTime, &item.accessTime, &item.modificationTime);
        output_->Close();
        output_.Reset();
        bool applyAttributes = !attributesApplied;
        if (throughTemporary_) {
            const HRESULT replaced = ReplaceTargetByTemporary();
            if (replaced == E_ABORT) {
                hr = E_ABORT;
                applyAttributes = false;
            } else if (replaced == S_FALSE) {
                applyAttributes = false;  // the client kept the read-only target as it was
            } else if (replaced != S_OK) {
                // The item did not reach its target: the file there stays as it was, and the
                // item is not done but failed.
                const ECallbackResult answer = client_->ReportError(target_, ErrorCannotCreateOutput);
                if (answer == ResultAbort) return E_ABORT;
                if (answer == ResultRetry) return kExtractRetryResult;
                ++failedItems_;
                return S_OK;
            } else {
                ApplyDiskFileInfo(item, target_);
            }
        }
        if (applyAttributes)
            ::SetFileAttributesW(target_.c_str(), SettableAttributes(item));
        if (hr != S_OK) return hr;
    }
    if (client_->ItemDone(target_.empty() ? item.path : target_) == ResultAbort) return E_ABORT;
    return S_OK;
}

HRESULT CExtractCallbackImpl::ReplaceTargetByTemporary() {
    throughTemporary_ = false;
    const DWORD attributes = ::GetFileAttributesW(target_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        switch (client_->ReportError(target_, ErrorTargetReadOnly)) {
        case ResultContinue:
            ::SetFileAttributesW(target_.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
            break;
        case ResultAbort: ::DeleteFileW(temporary_.c_str()); return E_ABORT;
        case ResultSkip: ::DeleteFileW(temporary_.c_str()); return S_FALSE;
        default: break;
        }
    }
    if (!::MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(temporary_.c_str());
        return E_FAIL;
    }
    return S_OK;
}

// ---- folder times

void CExtractCallbackImpl::ApplyFolderTimes(IInArchive* handler) {
    for (const WrittenFolder& folder : writtenFolders_) {
        FILETIME created, accessed, modified;
        const bool hasCreated = ReadStoredTime(handler, folder.index, ItemProp::CreationTime, created);
        const bool hasAccessed = ReadStoredTime(handler, folder.index, ItemProp::AccessTime, accessed);
        const bool hasModified = ReadStoredTime(handler, folder.index, ItemProp::ModificationTime, modified);
        if (!hasCreated && !hasAccessed && !hasModified) continue;
        handles::FileHandle file(::CreateFileW(folder.path.c_str(), FILE_WRITE_ATTRIBUTES,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!file) continue;
        ::SetFileTime(file.Get(), hasCreated ? &created : nullptr, hasAccessed ? &accessed : nullptr,
                      hasModified ? &modified : nullptr);
    }
    writtenFolders_.clear();
}

// ---- passwords

HRESULT STDMETHODCALLTYPE CExtractCallbackImpl::CryptoGetTextPassword(BSTR* password) {
    return GuardedCall([&]() -> HRESULT {
        if (!password) return E_POINTER;
        *password = nullptr;
        passwordAsked_ = true;
        // The library may ask before it requests the item's stream: the item is then the next one to do.
        const Int32 asking = pending_.Empty() ? current_ : static_cast<Int32>(pending_.Front());
        const ArchItemProperties* askingItem = asking >= 0 ? Item(static_cast<UInt32>(asking)) : nullptr;
        const std::wstring subject = askingItem ? askingItem->path : std::wstring();
        boost::shared_ptr<std::wstring> holder;
        noPassword_ = false;
        declinedItem_ = asking;
        switch (client_->GetPassword(subject, holder)) {
        case ResultContinue:
            *password = ::SysAllocString(holder ? holder->c_str() : L"");
            return *password ? S_OK : E_OUTOFMEMORY;
        case ResultSkip:
            noPassword_ = true;
            *password = ::SysAllocString(L"");
            return *password ? S_OK : E_OUTOFMEMORY;
        default:
            DiscardPartialOutput();
            return S_FALSE;
        }
    });
}
