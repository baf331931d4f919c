// The callback the format library's handler talks to while it opens an archive: it
// serves further volumes, the name of an inner archive and the password.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "FormatInterfaces.h"
#include "IClientCallback.h"
#include "UnknownImpl.h"

class COpenArchiveCallbackImpl final : public IArchiveOpenCallback,
                                       public IArchiveOpenVolumeCallback,
                                       public IArchiveOpenSetSubArchiveName,
                                       public IProgress,
                                       public ICryptoGetTextPassword {
    RAVO_UNKNOWN_REFCOUNT
public:
    // knownPassword: the password the archive object already has (empty when none).
    COpenArchiveCallbackImpl(const std::wstring& archivePath, boost::shared_ptr<IClientCallback> client,
                             const std::wstring& knownPassword);

    const std::wstring& Password() const { return password_; }
    bool PasswordIsKnown() const { return passwordKnown_; }
    void ForgetPassword();
    // Whether the handler asked for the password since the last call of this function.
    bool TakePasswordRequested();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    // IArchiveOpenCallback: no progress during an open
    HRESULT STDMETHODCALLTYPE SetTotal(const UInt64* files, const UInt64* bytes) override;
    HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64* files, const UInt64* bytes) override;
    // IArchiveOpenVolumeCallback
    HRESULT STDMETHODCALLTYPE GetProperty(PROPID propId, PROPVARIANT* value) override;
    HRESULT STDMETHODCALLTYPE GetStream(const wchar_t* name, IInStream** inStream) override;
    // IArchiveOpenSetSubArchiveName
    HRESULT STDMETHODCALLTYPE SetSubArchiveName(const wchar_t* name) override;
    // IProgress
    HRESULT STDMETHODCALLTYPE SetTotal(UInt64 total) override;
    HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64* completed) override;
    // ICryptoGetTextPassword; a null out string only asks whether a password is in use.
    HRESULT STDMETHODCALLTYPE CryptoGetTextPassword(BSTR* password) override;

private:
    std::wstring currentPath_;
    bool innerMode_ = false;
    std::wstring innerName_;
    boost::shared_ptr<IClientCallback> client_;
    std::wstring password_;
    bool passwordKnown_;
    bool passwordRequested_ = false;
};
