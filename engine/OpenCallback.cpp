/*
 * Serves a format handler while it opens an archive: the name and size of the file being opened,
 * streams for further volumes beside it, the name of an inner archive, and the password. GetStream
 * moves currentPath_ to each volume it is asked for, so later name, size and password requests
 * refer to that volume. After SetSubArchiveName only the name is answered and no streams are given
 * out. OpenArchive clears the request flag before each Open and probes CryptoGetTextPassword with
 * null afterwards to learn whether a known password was used.
 */
#include "OpenCallback.h"

#include "FileStreams.h"
#include "GuardedCall.h"
#include "ItemHelpers.h"
#include "PathUtils.h"
#include "PropVariant.h"

namespace {
const IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
}

// An empty known password counts as unknown, so the client is still asked.
COpenArchiveCallbackImpl::COpenArchiveCallbackImpl(const std::wstring& archivePath,
                                                   boost::shared_ptr<IClientCallback> client,
                                                   const std::wstring& knownPassword)
    : currentPath_(archivePath), client_(std::move(client)), password_(knownPassword),
      passwordKnown_(!knownPassword.empty()) {}

void COpenArchiveCallbackImpl::ForgetPassword() {
    password_.clear();
    passwordKnown_ = false;
}

bool COpenArchiveCallbackImpl::TakePasswordRequested() {
    const bool requested = passwordRequested_;
    passwordRequested_ = false;
    return requested;
}

// IUnknown is handed out through the IArchiveOpenCallback base, so every request for it yields the
// same pointer.
HRESULT STDMETHODCALLTYPE COpenArchiveCallbackImpl::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, IID_IArchiveOpenCallback))
        return HandOutInterface(static_cast<IArchiveOpenCallback*>(this), object);
    if (IsEqualIID(iid, IID_IArchiveOpenVolumeCallback))
        return HandOutInterface(static_cast<IArchiveOpenVolumeCallback*>(this), object);
    if (IsEqualIID(iid, IID_IArchiveOpenSetSubArchiveName))
        return HandOutInterface(static_cast<IArchiveOpenSetSubArchiveName*>(this), object);
    if (IsEqualIID(iid, IID_IProgress)) return HandOutInterface(static_cast<IProgress*>(this), object);
    if (IsEqualIID(iid, IID_ICryptoGetTextPassword))
        return HandOutInterface(static_cast<ICryptoGetTextPassword*>(this), object);
    return E_NOINTERFACE;
}

// Progress is ignored and every call returns S_OK, so opening is never cancelled here.
HRESULT STDMETHODCALLTYPE COpenArchiveCallbackImpl::SetTotal(const UInt64*, const UInt64*) { return S_OK; }
HRESULT STDMETHODCALLTYPE COpenArchiveCallbackImpl::SetCompleted(const UInt64*, const UInt64*) { return S_OK; }
HRESULT STDMETHODCALLTYPE COpenArchiveCallbackImpl::SetTotal(UInt64) { return S_OK; }
HRESULT STDMETHODCALLTYPE COpenArchiveCallbackImpl::SetCompleted(const UInt64*) { return S_OK; }

HRESULT STDMETHODCALLTYPE COpenArchiveCallbackImpl::GetProperty(PROPID propId, PROPVARIANT* value) {
    return GuardedCall([&]() -> HRESULT {
        PropVariant answer;
        // In inner mode every property but the name stays empty.
        if (innerMode_) {
            if (propId == ItemProp::Name) answer.SetString(innerName_);
        } else if (propId == ItemProp::Name) {
            answer.SetString(GetFileNamePart(currentPath_));
        } else if (propId == ItemProp::Size) {
            ArchItemProperties info;
            // The size is read from disk at each request; when that fails the answer stays empty.
            if (ReadDiskFileInfo(info, currentPath_)) answer.SetUInt64(info.size);
        }
        // The answer, empty or not, is moved into the caller's variant and the call returns S_OK.
        answer.Detach(value);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE COpenArchiveCallbackImpl::GetStream(const wchar_t* name, IInStream** inStream) {
    return GuardedCall([&]() -> HRESULT {
        *inStream = nullptr;
        if (innerMode_) return S_FALSE;
        // The name is resolved in the current file's folder, and currentPath_ changes even when
        // the open fails.
        currentPath_ = CombinePath(GetDirectoryPart(currentPath_), name ? name : L"");
        handles::ComPtr<CInFileStream> stream(new CInFileStream());
        if (!stream->Open(currentPath_)) return S_FALSE;
        *inStream = stream.Detach();
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE COpenArchiveCallbackImpl::SetSubArchiveName(const wchar_t* name) {
    return GuardedCall([&]() -> HRESULT {
        innerMode_ = true;
        innerName_ = name ? name : L"";
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE COpenArchiveCallbackImpl::CryptoGetTextPassword(BSTR* password) {
    return GuardedCall([&]() -> HRESULT {
        // Null probe: E_FAIL only when a password is known and was requested since the last
        // TakePasswordRequested, which includes one the client typed during this Open.
        if (!password) return passwordKnown_ && passwordRequested_ ? E_FAIL : S_FALSE;
        passwordRequested_ = true;
        HRESULT result = S_OK;
        // The client is asked at most once per known password; no client or a declined request
        // gives E_ABORT with an empty string, and a null answer becomes an empty password.
        if (!passwordKnown_) {
            boost::shared_ptr<std::wstring> typed;
            if (!client_ || client_->GetPassword(currentPath_, typed) != ResultContinue) {
                result = E_ABORT;
            } else {
                password_ = typed ? *typed : std::wstring();
                passwordKnown_ = true;
            }
        }
        *password = ::SysAllocStringLen(result == S_OK ? password_.c_str() : L"",
                                        result == S_OK ? static_cast<UINT>(password_.size()) : 0);
        // An allocation failure is reported only on success; E_ABORT stays as it is.
        if (!*password && result == S_OK) return E_OUTOFMEMORY;
        return result;
    });
}
