// The callback the format library's handler talks to while it writes an archive: it
// tells kept items from new files, gives the new files' properties and data, and asks
// for the password of new encrypted items.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "ArchItemProperties.h"
#include "DiskInfoReader.h"
#include "FormatInterfaces.h"
#include "IClientCallback.h"
#include "UnknownImpl.h"

class CUpdateCallback final : public IArchiveUpdateCallback, public ICryptoGetTextPassword2 {
    RAVO_UNKNOWN_REFCOUNT
public:
    typedef std::vector<std::pair<std::wstring, std::wstring>> FileList;  // (disk path, path in the archive)

    // keptItems: indices in the open archive, in output order; the new files follow them, in
    // the order of their paths in the archive (OrderByStoredPath), whatever their order here.
    CUpdateCallback(const FileList& newFiles, const std::vector<Int32>& keptItems,
                    boost::shared_ptr<IClientCallback> client, UInt32 attributeMask, bool encrypt);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    // IProgress
    HRESULT STDMETHODCALLTYPE SetTotal(UInt64 total) override;
    HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64* completed) override;
    // IArchiveUpdateCallback
    HRESULT STDMETHODCALLTYPE GetUpdateItemInfo(UInt32 index, Int32* newData, Int32* newProperties,
                                                UInt32* indexInArchive) override;
    HRESULT STDMETHODCALLTYPE GetProperty(UInt32 index, PROPID propId, PROPVARIANT* value) override;
    HRESULT STDMETHODCALLTYPE GetStream(UInt32 index, ISequentialInStream** inStream) override;
    HRESULT STDMETHODCALLTYPE SetOperationResult(Int32 result) override;
    // ICryptoGetTextPassword2
    HRESULT STDMETHODCALLTYPE CryptoGetTextPassword2(Int32* passwordIsDefined, BSTR* password) override;

    // The password handed to the handler for the new items; empty when none.
    const std::wstring& GivenPassword() const { return givenPassword_; }
    // Encryption was asked for and the client gave no password: the write was stopped, as
    // the new items would otherwise be stored in the clear.
    bool PasswordMissing() const { return passwordMissing_; }

    // Once the handler has written the archive: reports done the folders and empty files it
    // stored without asking for their data (it asks only for data there is), so that every
    // source from disk is reported. E_ABORT when the client stops.
    HRESULT ReportStoredWithoutData();

private:
    // The number in newFiles_ of output item `index`; -1 for a kept item or an index beyond.
    int NewFileAt(UInt32 index) const;
    HRESULT ReadNewFile(int number);

    std::vector<Int32> keptItems_;
    boost::shared_ptr<IClientCallback> client_;
    int currentFile_ = -1;
    ArchItemProperties fileInfo_;
    bool encrypt_;
    FileList newFiles_;
    std::vector<int> writeOrder_;   // the numbers of the new files, in output order
    std::vector<bool> isFolder_;
    // Per new file: read from disk as a folder or an empty file; its data asked for; reported done.
    std::vector<bool> storedWithoutData_;
    std::vector<bool> dataAsked_;
    std::vector<bool> done_;
    UInt32 attributeMask_;
    DiskInfoReader disk_;   // the new files' properties on disk, a folder at a time
    // The new file whose data the handler took last; its result reports it done.
    int streamedFile_ = -1;
    std::wstring givenPassword_;
    bool passwordMissing_ = false;
};
