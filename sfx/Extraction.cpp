/*
 * Extracts items from an archive through the format library's extract callback and turns each
 * item's outcome into an ExtractReport. For each item the library calls GetStream, which creates
 * folders and a pending output file or records why the item is skipped. It then calls
 * SetOperationResult, which classifies the result and commits or discards the file. The Current
 * record carries the item's state between those two calls. ExtractAll runs a full pass, then,
 * after asking for a new password, retries only the items that failed for a wrong one and merges
 * each retry into the first report.
 */
#include "Extraction.h"

#include "ComObject.h"
#include "FileStreams.h"
#include "FormatLibraryExtras.h"
#include "ItemPath.h"
#include "PropValue.h"

#include <algorithm>

namespace sfx {

namespace {

// Callback object handed to the library; it is reference counted, deletes itself at zero
// references, and writes straight into the report owned by ExtractItems.
class CExtractCallback final : public IArchiveExtractCallback, public ICryptoGetTextPassword, public RefCounted {
public:
    CExtractCallback(IInArchive* archive, const ExtractTarget& target, PasswordKeeper& passwords,
                     IExtractProgress& progress, ExtractReport& report)
        : archive_(archive), target_(target), passwords_(passwords), progress_(progress), report_(report)
    {
    }

    // Requests for IUnknown or IProgress get the IArchiveExtractCallback base, and the password
    // interface gets its own base; each success adds a reference.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IArchiveExtractCallback) ||
            IsEqualGUID(iid, IID_IProgress))
            *out = static_cast<IArchiveExtractCallback*>(this);
        else if (IsEqualGUID(iid, IID_ICryptoGetTextPassword))
            *out = static_cast<ICryptoGetTextPassword*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    SFX_UNKNOWN_METHODS

    HRESULT STDMETHODCALLTYPE SetTotal(UInt64 total) override
    {
        progress_.OnTotal(total);
        // Returning E_ABORT is how Cancel reaches the library, which then makes Extract return
        // E_ABORT to ExtractItems.
        return progress_.IsCancelled() ? E_ABORT : S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetCompleted(const UInt64* completed) override
    {
        // A null pointer skips the update but still checks for Cancel.
        if (completed) progress_.OnCompleted(*completed);
        return progress_.IsCancelled() ? E_ABORT : S_OK;
    }

    HRESULT STDMETHODCALLTYPE GetStream(UInt32 index, ISequentialOutStream** outStream, Int32 askMode) override;
    HRESULT STDMETHODCALLTYPE PrepareOperation(Int32) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetOperationResult(Int32 result) override;

    // Hands the library the current password. If the keeper yields none, the pass aborts and the
    // report marks the password as declined rather than cancelled.
    HRESULT STDMETHODCALLTYPE CryptoGetTextPassword(BSTR* password) override
    {
        if (!password) return E_POINTER;
        *password = nullptr;
        std::wstring text;
        if (!passwords_.Current(text)) {
            report_.passwordDeclined = true;
            return E_ABORT;
        }
        *password = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *password ? S_OK : E_OUTOFMEMORY;
    }

private:
    // State of one item between GetStream and SetOperationResult; it is reset at every GetStream.
    struct Current {
        bool active = false;
        UInt32 index = 0;
        std::wstring storedPath;
        std::wstring finalPath;
        bool encrypted = false;
        bool handled = false;   // already reported or skipped on purpose
        // Set when the library only tests an item; such an item counts as damaged even when its
        // result is Ok.
        bool notDelivered = false;
        ItemTimes times;
        std::optional<DWORD> attributes;
        handles::ComPtr<CFileOutStream> stream;
    };

    // Records a failure under the stored path and marks the item handled, so SetOperationResult
    // does not report it a second time.
    void Fail(EItemFailure kind, DWORD error = 0)
    {
        report_.failures.push_back({current_.storedPath, kind, error});
        current_.handled = true;
    }

    IInArchive* archive_;
    const ExtractTarget& target_;
    PasswordKeeper& passwords_;
    IExtractProgress& progress_;
    ExtractReport& report_;
    Current current_;
    // Temporary file for the current item, committed to finalPath only on success.
    PendingFile file_;
};

HRESULT STDMETHODCALLTYPE CExtractCallback::GetStream(UInt32 index, ISequentialOutStream** outStream, Int32 askMode)
{
    if (!outStream) return E_POINTER;
    *outStream = nullptr;
    // Any file left over from the previous item is discarded before anything else.
    file_.Discard();
    current_ = Current{};
    if (progress_.IsCancelled()) return E_ABORT;
    // Skipped items stay inactive, so SetOperationResult ignores them.
    if (askMode == AskMode::Skip) return S_OK;

    ItemProperties item(archive_, index);
    current_.active = true;
    current_.index = index;
    current_.storedPath = item.String(ItemProp::Path).value_or(std::wstring());
    current_.encrypted = item.Bool(ItemProp::Encrypted).value_or(false);
    if (askMode != AskMode::Extract) {
        // The library only checks an item it cannot deliver (its block failed to start):
        // whatever its result, the item is not extracted.
        current_.notDelivered = true;
        return S_OK;
    }
    current_.times.created = item.Time(ItemProp::CreationTime);
    current_.times.accessed = item.Time(ItemProp::AccessTime);
    current_.times.modified = item.Time(ItemProp::ModificationTime);
    const bool isFolder = item.Bool(ItemProp::IsFolder).value_or(false);
    // Derives Windows attributes from the archive's own attributes and its POSIX bits, or none
    // when neither applies.
    current_.attributes =
        AttributesFromArchive(item.Number(ItemProp::Attributes), item.Number(ExtraProp::PosixAttributes), isFolder);
    progress_.OnItem(current_.storedPath);

    if (item.Bool(ExtraProp::IsAnti).value_or(false)) {
        current_.handled = true;   // a deletion marker of an update: nothing to write
        return S_OK;
    }

    // A nameless file gets the target's fallback name; a nameless folder keeps its empty path.
    if (current_.storedPath.empty() && !isFolder) current_.storedPath = target_.unnamedItemName;
    // Null when the stored path cannot be turned into a list of safe names.
    auto names = SanitizeItemPath(current_.storedPath);
    if (!names) {
        // A folder item such as "./" stands for the destination itself.
        if (isFolder)
            current_.handled = true;
        else
            Fail(EItemFailure::UnsafeName);
        return S_OK;
    }

    OutputTree& output = *target_.output;
    if (isFolder) {
        // CreateFolders returns 0 on success, or else an error code that is kept with the failure.
        if (DWORD error = output.CreateFolders(*names, names->size())) {
            Fail(EItemFailure::CannotCreateFolder, error);
            return S_OK;
        }
        // Folder times and attributes are only remembered here; ExtractItems applies them once the
        // whole pass is over.
        output.RememberFolder(output.PathOf(*names, names->size()), current_.times, current_.attributes);
        current_.handled = true;
        return S_OK;
    }

    // For a file, every name but the last is created as a folder: for a/b/c.txt, that means a and
    // a/b.
    if (DWORD error = output.CreateFolders(*names, names->size() - 1)) {
        Fail(EItemFailure::CannotCreateFolder, error);
        return S_OK;
    }
    current_.finalPath = output.PathOf(*names, names->size());
    // The pending file is created in the item's folder and gets its final name only at Commit.
    if (DWORD error = file_.Create(output.PathOf(*names, names->size() - 1))) {
        Fail(EItemFailure::CannotCreateFile, error);
        return S_OK;
    }
    // The stream is kept so its write error can be read afterwards; the extra AddRef is the
    // reference handed to the library.
    current_.stream = new CFileOutStream(file_.Handle());
    *outStream = current_.stream.Get();
    (*outStream)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExtractCallback::SetOperationResult(Int32 result)
{
    // Items that were skipped, or that hit Cancel before GetStream set them up, are ignored.
    if (!current_.active) return S_OK;
    // Read before the stream is released; a write error is reported only when the library itself
    // reported no failure.
    const DWORD writeError = current_.stream ? current_.stream->LastError() : 0;
    current_.stream.Reset();
    // Items already failed, folders and deletion markers leave nothing to commit.
    if (current_.handled) {
        file_.Discard();
        return S_OK;
    }

    std::optional<EItemFailure> failure;
    switch (result) {
    case ItemResult::Ok:
    case ItemResult::DataAfterEnd:   // the item itself is complete
        break;
    case ItemResult::UnsupportedMethod: failure = EItemFailure::UnsupportedMethod; break;
    case ItemResult::WrongPassword: failure = EItemFailure::WrongPassword; break;
    case ItemResult::DataError:
    case ItemResult::CrcError:
        // With a wrong key an encrypted item decodes into garbage: most likely a password matter.
        if (current_.encrypted)
            failure = EItemFailure::WrongPassword;
        else
            failure = result == ItemResult::CrcError ? EItemFailure::CrcError : EItemFailure::DataError;
        break;
    case ItemResult::UnexpectedEnd: failure = EItemFailure::UnexpectedEnd; break;
    // Any other result code is reported as damage.
    default: failure = EItemFailure::Damaged; break;
    }
    // For example, a tested item that the library reports as Ok still counts as Damaged, since
    // nothing was written.
    if (!failure && current_.notDelivered) failure = EItemFailure::Damaged;

    if (failure) {
        Fail(*failure);
        // The index is kept so that ExtractAll can retry exactly these items with another
        // password.
        if (*failure == EItemFailure::WrongPassword) report_.wrongPasswordItems.push_back(current_.index);
    } else if (writeError) {
        Fail(EItemFailure::WriteFailed, writeError);
    } else if (file_.IsOpen()) {
        if (DWORD error = file_.Commit(current_.finalPath, current_.times, current_.attributes)) {
            Fail(EItemFailure::WriteFailed, error);
        } else {
            ++report_.filesWritten;
            if (current_.encrypted) ++report_.encryptedFilesWritten;
        }
    }
    // Discard drops any file that was not committed, and handled blocks a second report for this
    // item.
    file_.Discard();
    current_.handled = true;
    return S_OK;
}

// Items of one archive share one password: when it opened some encrypted files, those that
// failed are damaged, and asking for another password would not help.
void ReclassifyPasswordFailures(ExtractReport& report)
{
    // For example, 3 encrypted files written alongside 2 wrong-password items shows that the
    // password was right, so those 2 become DataError and no retry follows.
    if (report.encryptedFilesWritten == 0 || report.wrongPasswordItems.empty()) return;
    for (ItemFailure& failure : report.failures)
        if (failure.kind == EItemFailure::WrongPassword) failure.kind = EItemFailure::DataError;
    report.wrongPasswordItems.clear();
}

} // namespace

// Runs one pass over the given indices, or over every item when the list is empty, and builds a
// fresh report.
ExtractReport ExtractItems(IInArchive* archive, const std::vector<UInt32>& indices, const ExtractTarget& target,
                           PasswordKeeper& passwords, IExtractProgress& progress)
{
    ExtractReport report;
    HRESULT hr;
    {
        // The ComPtr lives in its own scope, so this reference is dropped before the folder
        // properties are applied.
        handles::ComPtr<CExtractCallback> callback(
            new CExtractCallback(archive, target, passwords, progress, report));
        // An empty list goes to the library as a null pointer with a count of -1, which asks for
        // every item.
        hr = archive->Extract(indices.empty() ? nullptr : indices.data(),
                              indices.empty() ? static_cast<UInt32>(-1) : static_cast<UInt32>(indices.size()), 0,
                              callback.Get());
    }
    target.output->ApplyFolderProperties();

    if (hr == E_ABORT) {
        // E_ABORT comes either from Cancel or from a declined password; the flag set in
        // CryptoGetTextPassword tells the two apart.
        if (!report.passwordDeclined) report.cancelled = true;
    } else if (hr != S_OK) {
        report.archiveDamaged = true;
    }
    UInt64 flags = ArchiveNumber(archive, ExtraProp::ErrorFlags).value_or(0);
    // Any error flag other than data after the archive's end marks the archive as damaged.
    if (flags & ~UInt64(ArchiveErrorFlag::DataAfterEnd)) report.archiveDamaged = true;
    return report;
}

ExtractReport ExtractAll(IInArchive* archive, const ExtractTarget& target, PasswordKeeper& passwords,
                         IExtractProgress& progress)
{
    // The first pass extracts everything; its wrong-password items drive the retry loop.
    ExtractReport report = ExtractItems(archive, {}, target, passwords, progress);
    ReclassifyPasswordFailures(report);
    while (!report.wrongPasswordItems.empty() && !report.cancelled && !report.passwordDeclined) {
        // When AskAgain returns false, the retries end with the password marked as declined.
        if (!passwords.AskAgain()) {
            report.passwordDeclined = true;
            break;
        }
        std::vector<UInt32> retry = report.wrongPasswordItems;
        // The retry indices are sorted into ascending order before they are passed to the library.
        std::sort(retry.begin(), retry.end());
        ExtractReport again = ExtractItems(archive, retry, target, passwords, progress);
        ReclassifyPasswordFailures(again);
        // The old wrong-password failures are replaced by the retry's outcomes, so each retried
        // item is reported once.
        report.failures.erase(std::remove_if(report.failures.begin(), report.failures.end(),
                                             [](const ItemFailure& f) { return f.kind == EItemFailure::WrongPassword; }),
                              report.failures.end());
        report.failures.insert(report.failures.end(), again.failures.begin(), again.failures.end());
        // Counts add up across passes; the status flags come from the latest pass, except damage,
        // which stays set once any pass reported it.
        report.wrongPasswordItems = again.wrongPasswordItems;
        report.cancelled = again.cancelled;
        report.passwordDeclined = again.passwordDeclined;
        report.archiveDamaged = report.archiveDamaged || again.archiveDamaged;
        report.filesWritten += again.filesWritten;
        report.encryptedFilesWritten += again.encryptedFilesWritten;
    }
    return report;
}

} // namespace sfx
