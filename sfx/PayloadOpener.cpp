/*
 * Opens the archive stream by trying each payload format in turn, and keeps the first handler that
 * opens it. COpenCallback lets the format library ask PasswordKeeper for a password while opening,
 * and it ignores progress. The keeper's use flag is reset before each attempt, which tells a
 * password failure apart from a format that does not match.
 */
#include "PayloadOpener.h"

#include "ComObject.h"
#include "FormatCatalog.h"

namespace sfx {

namespace {

class COpenCallback final : public IArchiveOpenCallback, public ICryptoGetTextPassword, public RefCounted {
public:
    explicit COpenCallback(PasswordKeeper& passwords) : passwords_(passwords) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IArchiveOpenCallback))
            *out = static_cast<IArchiveOpenCallback*>(this);
        else if (IsEqualGUID(iid, IID_ICryptoGetTextPassword))
            *out = static_cast<ICryptoGetTextPassword*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    SFX_UNKNOWN_METHODS

    HRESULT STDMETHODCALLTYPE SetTotal(const UInt64*, const UInt64*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64*, const UInt64*) override { return S_OK; }

    HRESULT STDMETHODCALLTYPE CryptoGetTextPassword(BSTR* password) override
    {
        if (!password) return E_POINTER;
        *password = nullptr;
        std::wstring text;
        // Declining aborts the open.
        if (!passwords_.Current(text)) return E_ABORT;
        *password = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        // The library receives the allocated string; a failed allocation reports E_OUTOFMEMORY.
        return *password ? S_OK : E_OUTOFMEMORY;
    }

private:
    PasswordKeeper& passwords_;
};

} // namespace

EOpenResult OpenPayload(IInStream* stream, PasswordKeeper& passwords, OpenedArchive& opened)
{
    for (const FormatEntry& format : PayloadFormats()) {
        handles::ComPtr<IInArchive> archive = CreateArchiveHandler(format.classId);
        if (!archive) continue;
        // Every attempt starts from the stream's start, since an earlier format may have moved it.
        // A stream that cannot be rewound ends the search.
        if (stream->Seek(0, FILE_BEGIN, nullptr) != S_OK) return EOpenResult::NotAnArchive;
        handles::ComPtr<COpenCallback> callback(new COpenCallback(passwords));
        // Cleared so that WasUsed reports only whether this attempt asked for a password.
        passwords.ResetUse();
        // The archive starts right at the stream's start: no signature search.
        const UInt64 maxStart = 0;
        HRESULT hr = archive->Open(stream, &maxStart, callback.Get());
        if (hr == S_OK) {
            opened.archive = archive;
            opened.format = format.name;
            return EOpenResult::Opened;
        }
        archive->Close();
        // A failed open that asked for a password is taken as a password failure, not a format
        // mismatch, so later formats are not tried.
        if (passwords.WasUsed())
            return passwords.Declined() ? EOpenResult::PasswordDeclined : EOpenResult::WrongPassword;
    }
    return EOpenResult::NotAnArchive;
}

} // namespace sfx
