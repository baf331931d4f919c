// The callback the format library drives while it extracts or tests items: it creates the
// output files (through a temporary file when a target exists), asks the client about
// existing targets and passwords, applies times and attributes, and turns each item's result
// into an error code. It keeps the items still to be done, from which an extraction restarts
// after the answer retry.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "FileStreams.h"
#include "FormatInterfaces.h"
#include "IArchiveObject.h"
#include "IClientCallback.h"
#include "PendingItems.h"
#include "UnknownImpl.h"

// The result that asks for the remaining items to be extracted again (the system's retry code).
const HRESULT kExtractRetryResult = 1237;
// The result of a write on a full disk.
const HRESULT kDiskFullResult = 112;

class CExtractCallbackImpl final : public IArchiveExtractCallback, public ICryptoGetTextPassword {
    RAVO_UNKNOWN_REFCOUNT
public:
    // `destination` is empty for a test. Each selected record's diskPath holds its output path
    // below the destination.
    CExtractCallbackImpl(boost::shared_ptr<ArchItemList> items, const std::vector<UInt32>& indices,
                         const std::wstring& destination, boost::shared_ptr<IClientCallback> client);
    // A test of an archive whose item list was never loaded: each item's path is read from
    // the handler when the item comes up (its encryption flag when it fails), so the test
    // keeps no list of records. Items without a path are called `defaultName`.
    CExtractCallbackImpl(IInArchive* handler, const std::wstring& defaultName, const std::vector<UInt32>& indices,
                         boost::shared_ptr<IClientCallback> client);
    ~CExtractCallbackImpl();

    // The selected items that have no result yet, ascending; after a retry it starts with the
    // item to be done again.
    std::vector<UInt32> Pending() const { return pending_.Remaining(); }
    bool HasPending() const { return !pending_.Empty(); }
    // Closes and deletes the output of an item the library left unfinished.
    void DiscardPartialOutput();
    // How many items ended with a reported failure (not counting those retried).
    unsigned FailedItems() const { return failedItems_; }
    // Gives each folder item this extraction wrote the times `handler` stores for it. Writing
    // into a folder sets its modification time, so this comes once everything is written.
    void ApplyFolderTimes(IInArchive* handler);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;

    HRESULT STDMETHODCALLTYPE SetTotal(UInt64 total) override;
    HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64* completed) override;
    HRESULT STDMETHODCALLTYPE GetStream(UInt32 index, ISequentialOutStream** outStream, Int32 askMode) override;
    HRESULT STDMETHODCALLTYPE PrepareOperation(Int32 askMode) override;
    HRESULT STDMETHODCALLTYPE SetOperationResult(Int32 result) override;

    HRESULT STDMETHODCALLTYPE CryptoGetTextPassword(BSTR* password) override;

private:
    // The record of item `index`, or null when there is no such item.
    const ArchItemProperties* Item(UInt32 index);
    // Makes the folder chain of an output file unless this extraction made it already; true
    // when the folder was known to have been made.
    bool MakeOutputFolder(const std::wstring& folder);
    HRESULT OpenOutputFile(const ArchItemProperties& item);
    bool OpenTemporaryFile();
    HRESULT ReplaceTargetByTemporary();
    HRESULT FinishCorrectItem(const ArchItemProperties& item);
    HRESULT ReportFailedItem(const ArchItemProperties& item, Int32 result);
    HRESULT AnswerToResult(ECallbackResult answer, HRESULT otherwise) const;
    void TakeOffPending(UInt32 index);

    boost::shared_ptr<ArchItemList> items_;   // null: items are read from handler_ one at a time
    handles::ComPtr<IInArchive> handler_;
    UInt32 handlerItems_;
    std::wstring defaultName_;
    ArchItemProperties readItem_;             // the item last read from handler_
    Int32 readIndex_;
    boost::shared_ptr<IClientCallback> client_;
    PendingItems pending_;
    std::unordered_set<std::wstring> madeFolders_;   // output folders this extraction has made
    struct WrittenFolder {
        UInt32 index;
        std::wstring path;
    };
    std::vector<WrittenFolder> writtenFolders_;      // folder items, made or there already
    std::wstring destination_;
    handles::ComPtr<COutFileStream> output_;
    handles::ComPtr<ISequentialOutStream> handedOut_;
    Int32 current_;
    std::wstring target_;
    std::wstring temporary_;
    bool throughTemporary_;
    bool noPassword_;        // the client declined the latest password request; it stands until the next one
    Int32 declinedItem_;     // the item that request was made for
    bool passwordAsked_;
    bool skip_;
    unsigned failedItems_;
};

// Test seam: where the temporary names of overwritten targets come from; null restores
// GetUniqueTempName.
typedef std::wstring (*TemporaryNameSource)(const std::wstring& folder, const std::wstring& prefix);
void SetTemporaryNameSource(TemporaryNameSource source);
