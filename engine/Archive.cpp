/*
 * Opens an archive file through the codec registry and asks again for a password while the handler
 * rejects one. For the volume (Split) format, it opens the set's first item as the real archive
 * and keeps the outer handler open beside it. Open wraps OpenFile with the client's Start and
 * Finish, and OpenWithCodecs fills handler_, the format fields and password_. Items are read once,
 * on the first request, and shared after that; Close releases the handlers and clears the
 * per-archive state.
 */
#include "Archive.h"

#include "CompareNames.h"
#include "ItemHelpers.h"
#include "OpenArchive.h"
#include "OpenCallback.h"
#include "PathUtils.h"

namespace {

// Only the volume (split) format presents a whole archive as its first item; other
// formats that offer item streams (tar, for one) are listed as they are.
const wchar_t kVolumeFormatName[] = L"Split";

} // namespace

Archive::Archive()
    : volumeSize_(0), updatable_(false), open_(false), selfExtracting_(false), encrypt_(false),
      attributeMask_(0) {}

// Close runs only while open; the resets after it also release a stream left behind by a failed
// open, where open_ stayed false.
Archive::~Archive() {
    if (open_) Close();
    openCallback_.reset();
    items_.reset();
    outerHandler_.Reset();
    handler_.Reset();
    inStream_.Reset();
}

// openCallback_ holds the client callback only for this call, so errors met while opening reach it
// and none reach it later; Finish gets the same result that is returned.
bool Archive::Open(const std::wstring& path, boost::shared_ptr<IClientCallback> callback) {
    if (callback) callback->Start();
    openCallback_ = callback;
    const bool ok = OpenFile(path);
    openCallback_.reset();
    if (callback) callback->Finish(ok);
    return ok;
}

// Any archive already open is closed first. If the file cannot be read, the error is reported and
// open_ stays false.
bool Archive::OpenFile(const std::wstring& path) {
    if (open_) Close();
    archivePath_ = path;
    inStream_ = new CInFileStream();
    if (!inStream_->Open(path)) {
        if (openCallback_) openCallback_->ReportError(archivePath_, ErrorCannotOpenForReading);
        return false;
    }
    if (!registry_) registry_ = CCodecs::Instance();
    handles::ComPtr<COpenArchiveCallbackImpl> callback(
        new COpenArchiveCallbackImpl(archivePath_, openCallback_, password_));
    open_ = OpenWithCodecs(GetFileNamePart(archivePath_), inStream_.Get(), callback.Get());
    // A failed inner open leaves the outer archive open, so the result depends only on the outer
    // one.
    if (open_) OpenInnerArchive(callback.Get());
    return open_;
}

bool Archive::OpenWithCodecs(const std::wstring& fileName, IInStream* stream,
                             COpenArchiveCallbackImpl* openCallback) {
    int formatIndex = -1;
    std::wstring defaultName;
    HRESULT hr = OpenArchive(stream, formatIndex, *registry_.Get(), fileName, handler_, defaultName, openCallback);

    // E_FAIL after a password was supplied is taken as a wrong password; the loop repeats while
    // each retry fails and ends with a new password known.
    if (handler_ && hr == E_FAIL && openCallback->PasswordIsKnown()) {
        // The password was wrong: ask again on the rewound stream, as long as the handler keeps asking.
        do {
            openCallback->ForgetPassword();
            openCallback->TakePasswordRequested();
            stream->Seek(0, FILE_BEGIN, nullptr);
            UInt64 maxStart = 4u << 20;
            hr = handler_->Open(stream, &maxStart, static_cast<IArchiveOpenCallback*>(openCallback));
        } while ((hr == E_FAIL || hr == S_FALSE) && openCallback->PasswordIsKnown());
    }

    // The retries reuse the handler OpenArchive made, so formatIndex still names its format.
    if (hr == S_OK) {
        const CArcInfoEx& format = registry_->Formats()[formatIndex];
        updatable_ = format.Updatable;
        formatName_ = format.Name;
        defaultItemName_ = defaultName;
        password_ = openCallback->PasswordIsKnown() ? openCallback->Password() : std::wstring();
        return true;
    }
    handler_.Reset();
    // A cancel (E_ABORT) is not reported, nor is a failed inner open, which is tried while
    // outerHandler_ is set.
    if (hr != E_ABORT && openCallback_ && !outerHandler_)
        openCallback_->ReportError(archivePath_, ErrorNotAnArchive);
    return false;
}

void Archive::OpenInnerArchive(COpenArchiveCallbackImpl* openCallback) {
    UInt32 count = 0;
    if (handler_->GetNumberOfItems(&count) != S_OK || count == 0) return;
    // The format name tells whether this archive is a volume set whose first item is the real archive.
    if (CompareNamesNoCase(formatName_, kVolumeFormatName) != 0) return;

    handles::ComPtr<IInArchiveGetStream> getStream;
    if (handler_.QueryInterface(IID_IInArchiveGetStream, getStream) != S_OK || !getStream) return;
    handles::ComPtr<ISequentialInStream> itemStream;
    if (getStream->GetStream(0, itemStream.Put()) != S_OK || !itemStream) return;
    handles::ComPtr<IInStream> innerStream;
    if (itemStream.QueryInterface(IID_IInStream, innerStream) != S_OK || !innerStream) return;

    ArchItemProperties first;
    FillItemProperties(handler_.Get(), 0, first);
    const std::wstring innerName = GetFileNamePart(first.path);
    openCallback->SetSubArchiveName(innerName.c_str());

    // The outer fields are saved so that a failed inner open can restore them; moving the handler
    // to outerHandler_ first also silences that open's error report.
    const bool outerUpdatable = updatable_;
    const std::wstring outerFormat = formatName_;
    const std::wstring outerDefault = defaultItemName_;
    outerHandler_ = handler_;
    handler_.Reset();
    if (OpenWithCodecs(innerName, innerStream.Get(), openCallback)) {
        updatable_ = false;
    } else {
        handler_ = outerHandler_;
        outerHandler_.Reset();
        updatable_ = outerUpdatable;
        formatName_ = outerFormat;
        defaultItemName_ = outerDefault;
    }
}

// If the count cannot be read, the list stays empty and the call still succeeds; an item without a
// path takes the format's default name.
bool Archive::LoadItems() {
    if (!open_) return false;
    if (items_) return true;
    items_.reset(new ArchItemList());
    UInt32 count = 0;
    if (handler_->GetNumberOfItems(&count) != S_OK) count = 0;
    items_->reserve(count);
    // Times an item does not store are the time of the listing, taken once.
    const FILETIME now = UtcNow();
    for (UInt32 i = 0; i < count; ++i) {
        items_->emplace_back();
        ArchItemProperties& record = items_->back();
        FillItemProperties(handler_.Get(), i, record, now);
        if (record.path.empty()) record.path = defaultItemName_;
    }
    return true;
}

bool Archive::GetItems(boost::shared_ptr<const ArchItemList>& items) {
    if (!LoadItems()) return false;
    items = items_;
    return true;
}

// items_ is cleared only when a handler is held; password_, formatName_ and archivePath_ survive,
// so a later OpenFile hands the old password to its callback.
void Archive::Close() {
    if (handler_) {
        if (inStream_) inStream_->Close();
        handler_->Close();
        handler_.Reset();
        items_.reset();
    }
    if (outerHandler_) {
        outerHandler_->Close();
        outerHandler_.Reset();
    }
    open_ = false;
    volumeSize_ = 0;
    updatable_ = false;
    selfExtracting_ = false;
    // The next handler has been sent nothing yet, and encryption asked of this one is not asked
    // of it.
    settingsRefused_ = false;
    encrypt_ = false;
}

bool Archive::CanUpdate() {
    return updatable_;
}

bool Archive::IsNested() {
    return static_cast<bool>(outerHandler_);
}

bool Archive::GetFormatName(boost::shared_ptr<std::wstring>& name) {
    name.reset(new std::wstring(formatName_));
    return true;
}
