#include "Archive.h"

#include <algorithm>

#include "CompressionProperties.h"
#include "ItemHelpers.h"
#include "PathUtils.h"
#include "UpdateCallback.h"
#include "WriteSupport.h"

// Creating archives and changing them through a temporary archive beside the old one.
// An archive is never changed in place: the new one is written completely and only
// then moved over the old file, so every failure leaves the old archive as it was.

HRESULT WriteSfxModule(ISequentialOutStream* stream);
void ReportFailedModule(HRESULT hr, const std::wstring& subject, IClientCallback& callback);

namespace {

// Reports a failed write of the format library. The client's own stop needs no report.
void ReportFailedWrite(HRESULT hr, const std::wstring& output, COutMultiVolStream* volumes,
                       const std::wstring& volumePrefix, IClientCallback& callback) {
    if (hr == E_ABORT) return;
    if (volumes) {
        // A volume that cannot be created (one that exists already, for one) is named.
        const std::wstring next = COutMultiVolStream::VolumeName(volumePrefix, static_cast<int>(volumes->Volumes().size()) + 1);
        if (hr == static_cast<HRESULT>(ERROR_FILE_EXISTS) || hr == static_cast<HRESULT>(ERROR_ALREADY_EXISTS) ||
            hr == static_cast<HRESULT>(ERROR_PATH_NOT_FOUND)) {
            ReportCannotCreate(hr, next, callback);
            return;
        }
    }
    if (ReportWriteError(hr, output, callback)) return;
    callback.ReportError(output, ErrorCannotCreateOutput);
}

// The output of one write: one file, or volumes named after a prefix.
struct WriteOutput {
    handles::ComPtr<IOutStream> stream;
    handles::ComPtr<COutMultiVolStream> volumes;
    std::wstring prefix;
};

} // namespace

std::vector<Int32> Archive::KeptItems(const std::vector<uint32_t>& leaveOut) {
    UInt32 count = 0;
    if (!open_ || !handler_ || handler_->GetNumberOfItems(&count) != S_OK) count = 0;
    std::vector<bool> left(count, false);
    for (uint32_t index : leaveOut)
        if (index < count) left[index] = true;
    std::vector<Int32> kept;
    for (UInt32 i = 0; i < count; ++i)
        if (!left[i]) kept.push_back(static_cast<Int32>(i));
    return kept;
}

bool Archive::CheckWritable(IClientCallback& callback) {
    UInt64 position = 0;
    inStream_->Seek(0, FILE_CURRENT, &position);
    inStream_->Close();
    DWORD error = NO_ERROR;
    {
        handles::FileHandle probe(::CreateFileW(archivePath_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!probe) error = ::GetLastError();
    }
    // A read-only archive stays as it is, also where the file system lets a privileged
    // user write it all the same.
    const DWORD attributes = ::GetFileAttributesW(archivePath_.c_str());
    if (error == NO_ERROR && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        error = ERROR_ACCESS_DENIED;
    if (!inStream_->Open(archivePath_)) {
        callback.ReportError(archivePath_, ErrorCannotOpenForReading);
        Close();
        return false;
    }
    inStream_->Seek(static_cast<Int64>(position), FILE_BEGIN, nullptr);
    if (error == NO_ERROR) return true;
    callback.ReportError(archivePath_, error == ERROR_SHARING_VIOLATION ? ErrorFileLocked : ErrorCannotOpenForWriting);
    return false;
}

HRESULT Archive::WriteItems(IOutStream* stream, const ArchiveFileList& files, const std::vector<Int32>& kept,
                            boost::shared_ptr<IClientCallback> callback, UInt32 attributeMask, bool encrypt) {
    handles::ComPtr<IOutArchive> writer;
    if (!handler_ || handler_.QueryInterface(IID_IOutArchive, writer) != S_OK || !writer) return E_NOTIMPL;
    handles::ComPtr<CUpdateCallback> update(new CUpdateCallback(files, kept, callback, attributeMask, encrypt));
    callback->Start();
    HRESULT hr = writer->UpdateItems(stream, static_cast<UInt32>(kept.size() + files.size()), update.Get());
    if (hr == S_OK) hr = update->ReportStoredWithoutData();
    if (hr != S_OK && update->PasswordMissing()) {
        // Reported here: the stop that follows is the engine's own, not the client's.
        callback->ReportError(archivePath_, ErrorUnsupportedEncryptedMethod);
        return E_ABORT;
    }
    // The new archive opens again with the password its new items (and headers) were written with.
    if (hr == S_OK && !update->GivenPassword().empty()) password_ = update->GivenPassword();
    return hr;
}

bool Archive::SetCompressionSettings(const CompressorProperties& settings) {
    attributeMask_ = settings.excludedAttributes;
    if (!updatable_) return false;
    const CompressionPropertyList properties = BuildCompressionProperties(settings);
    selfExtracting_ = settings.selfExtracting;
    volumeSize_ = settings.volumeSize;
    encrypt_ = settings.encrypt;
    // Encryption asked of a format that cannot encrypt would write the items in the clear.
    settingsRefused_ = (encrypt_ && !FormatCanEncrypt(formatName_)) ||
                       ApplyCompressionProperties(handler_.Get(), properties) != S_OK;
    return !settingsRefused_;
}

bool Archive::Create(const std::wstring& path, const ArchiveFileList& files, const CompressorProperties& settings,
                     boost::shared_ptr<IClientCallback> callback) {
    if (open_) Close();
    archivePath_ = path;
    if (!registry_) registry_ = CCodecs::Instance();
    const int formatIndex = registry_->FindWritableFormatForPath(path);
    if (formatIndex < 0) return false;
    const CArcInfoEx& format = registry_->Formats()[formatIndex];
    updatable_ = format.Updatable;
    if (!updatable_) return false;
    handler_.Reset();
    if (registry_->CreateHandler(formatIndex, handler_.Put()) != S_OK || !handler_) {
        handler_.Reset();
        updatable_ = false;
        return false;
    }
    formatName_ = format.Name;

    // Settings the format refuses would leave the archive at another level or unencrypted.
    if (!SetCompressionSettings(settings)) {
        callback->ReportError(path, ErrorUnsupportedMethod);
        callback->Finish(false);
        Close();
        return false;
    }
    if (files.empty()) {
        callback->ReportError(path, ErrorNothingToWrite);
        callback->Finish(false);
        Close();
        return false;
    }

    // One file is written under a temporary name and renamed, so that a file already at
    // the path survives a failure; volumes are created only where no file exists.
    TemporaryFiles created;
    WriteOutput output;
    const std::wstring temporary = TemporaryNameFor(path);
    if (volumeSize_ > 0) {
        output.prefix = path + L".";
        output.volumes = new COutMultiVolStream(output.prefix, std::vector<UInt64>(1, volumeSize_), created);
        output.stream = output.volumes.Get();
    } else {
        handles::ComPtr<COutFileStream> file = CreateOutputFile(temporary, path, false, created, *callback);
        if (!file) {
            callback->Finish(false);
            Close();
            return false;
        }
        output.stream = file.Get();
    }

    HRESULT hr = selfExtracting_ ? WriteSfxModule(output.stream.Get()) : S_OK;
    if (hr != S_OK) {
        ReportFailedModule(hr, path, *callback);
    } else {
        hr = WriteItems(output.stream.Get(), files, std::vector<Int32>(), callback, attributeMask_, encrypt_);
        if (hr != S_OK) ReportFailedWrite(hr, path, output.volumes.Get(), output.prefix, *callback);
    }
    const size_t volumeCount = output.volumes ? output.volumes->Volumes().size() : 0;
    output.stream.Reset();
    output.volumes.Reset();  // closes the files

    std::wstring openPath = path;
    if (hr == S_OK && volumeSize_ == 0) {
        if (!::MoveFileExW(ToLongPath(temporary).c_str(), ToLongPath(path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
            ReportCannotCreate(LastErrorResult(), path, *callback);
            hr = E_FAIL;
        }
    } else if (hr == S_OK && volumeCount == 1) {
        const std::wstring single = COutMultiVolStream::VolumeName(path + L".", 1);
        if (::MoveFileExW(ToLongPath(single).c_str(), ToLongPath(path).c_str(), MOVEFILE_REPLACE_EXISTING))
            volumeSize_ = 0;
        else
            openPath = single;
    } else if (hr == S_OK) {
        openPath = COutMultiVolStream::VolumeName(path + L".", 1);
    }

    if (hr != S_OK) {
        callback->Finish(false);
        created.Clear();
        Close();
        return false;
    }
    created.Forget();
    OpenFile(openPath);
    if (openPath != path) callback->ReportError(openPath, ErrorWrittenAsVolumes);
    callback->Finish(true);
    return true;
}

bool Archive::ReplaceArchive(const std::wstring& newFile, IClientCallback& callback) {
    const DWORD attributes = ::GetFileAttributesW(archivePath_.c_str());
    const std::wstring path = archivePath_;
    Close();
    if (!::MoveFileExW(ToLongPath(newFile).c_str(), ToLongPath(path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const DWORD error = ::GetLastError();
        ::SetFileAttributesW(ToLongPath(newFile).c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(ToLongPath(newFile).c_str());
        callback.ReportError(path, error == ERROR_SHARING_VIOLATION ? ErrorFileLocked : ErrorCannotOpenForWriting);
        OpenFile(path);  // the old archive is unchanged
        return false;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesW(path.c_str(), attributes);
    return OpenFile(path);
}

bool Archive::ReplaceWithVolumes(const std::wstring& newFirstVolume, const std::wstring& targetFirstVolume,
                                 IClientCallback& callback) {
    // The old archive (every volume of it, when it is a volume set) is moved aside, the new
    // set moves in under its final names, and only then is the old one deleted. Any failure
    // puts the old archive back; the new volumes stay for the caller to delete.
    const std::wstring path = archivePath_;
    const std::vector<std::wstring> oldFiles =
        outerHandler_ ? ListVolumeSet(path) : std::vector<std::wstring>(1, path);
    std::vector<std::wstring> asideNames;
    for (const std::wstring& file : oldFiles) asideNames.push_back(TemporaryNameFor(file));
    const std::vector<std::wstring> newVolumes = ListVolumeSet(newFirstVolume);
    std::vector<std::wstring> targets;
    for (size_t i = 0; i < newVolumes.size(); ++i)
        targets.push_back(i == 0 ? targetFirstVolume
                                 : GetFollowingVolumeName(targetFirstVolume, static_cast<int>(i) + 1));
    Close();

    std::wstring conflict;
    for (const std::wstring& name : asideNames) ::DeleteFileW(ToLongPath(name).c_str());
    if (!MoveFilesAllOrNothing(oldFiles, asideNames, conflict)) {
        const DWORD error = ::GetLastError();
        callback.ReportError(path, error == ERROR_SHARING_VIOLATION ? ErrorFileLocked : ErrorCannotOpenForWriting);
        OpenFile(path);
        return false;
    }
    if (!MoveFilesAllOrNothing(newVolumes, targets, conflict)) {
        const DWORD error = ::GetLastError();
        std::wstring ignored;
        MoveFilesAllOrNothing(asideNames, oldFiles, ignored);
        if (!conflict.empty())
            callback.ReportError(conflict, ErrorCannotCreateOutput);
        else
            ReportCannotCreate(static_cast<HRESULT>(error), targetFirstVolume, callback);
        OpenFile(path);
        return false;
    }
    for (const std::wstring& name : asideNames) {
        ::SetFileAttributesW(ToLongPath(name).c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(ToLongPath(name).c_str());
    }
    return OpenFile(targetFirstVolume);
}

bool Archive::Update(const ArchiveFileList& files, const std::vector<uint32_t>& removedItems,
                     boost::shared_ptr<IClientCallback> callback) {
    if (!open_) {
        callback->Finish(false);
        return false;
    }
    if (!CheckWritable(*callback)) {
        callback->Finish(false);
        return false;
    }
    if (files.empty() && removedItems.empty()) {
        callback->ReportError(archivePath_, ErrorNothingToWrite);
        callback->Finish(true);
        return false;
    }
    if (!updatable_) return false;
    if (settingsRefused_) {
        // Written anyway, the new items would not get the level or encryption asked for.
        callback->ReportError(archivePath_, ErrorUnsupportedMethod);
        callback->Finish(false);
        return false;
    }
    LoadItems();

    const std::wstring temporary = TemporaryNameFor(archivePath_);
    TemporaryFiles created;
    WriteOutput output;
    if (volumeSize_ > 0) {
        output.prefix = temporary + L".";
        output.volumes = new COutMultiVolStream(output.prefix, std::vector<UInt64>(1, volumeSize_), created);
        output.stream = output.volumes.Get();
    } else {
        handles::ComPtr<COutFileStream> file = CreateOutputFile(temporary, archivePath_, true, created, *callback);
        if (!file) {
            callback->Finish(false);
            return false;
        }
        output.stream = file.Get();
    }

    HRESULT hr = selfExtracting_ ? WriteSfxModule(output.stream.Get()) : S_OK;
    if (hr != S_OK) {
        ReportFailedModule(hr, archivePath_, *callback);
    } else {
        hr = WriteItems(output.stream.Get(), files, KeptItems(removedItems), callback, attributeMask_, encrypt_);
        if (hr != S_OK) ReportFailedWrite(hr, archivePath_, output.volumes.Get(), output.prefix, *callback);
    }
    const size_t volumeCount = output.volumes ? output.volumes->Volumes().size() : 0;
    output.stream.Reset();
    output.volumes.Reset();
    if (hr != S_OK) {
        created.Clear();
        callback->Finish(false);
        return false;
    }

    bool ok = false;
    if (volumeCount > 1) {
        const std::wstring firstVolume = COutMultiVolStream::VolumeName(archivePath_ + L".", 1);
        ok = ReplaceWithVolumes(COutMultiVolStream::VolumeName(output.prefix, 1), firstVolume, *callback);
        if (ok) callback->ReportError(firstVolume, ErrorWrittenAsVolumes);
    } else {
        // A single volume is the whole archive: it replaces the old file like one, moved
        // straight over it, so that a failed move leaves no volume behind.
        const std::wstring written =
            volumeCount == 1 ? COutMultiVolStream::VolumeName(output.prefix, 1) : temporary;
        created.Forget();
        ok = ReplaceArchive(written, *callback);
    }
    created.Clear();
    callback->Finish(ok);
    return ok;
}

bool Archive::Delete(const std::vector<uint32_t>& items, boost::shared_ptr<IClientCallback> callback) {
    if (!open_) return false;
    if (!CheckWritable(*callback)) return false;
    if (!updatable_) return false;
    const std::vector<Int32> kept = KeptItems(items);
    handles::ComPtr<IOutArchive> writer;
    if (handler_.QueryInterface(IID_IOutArchive, writer) != S_OK || !writer) return false;

    const std::wstring temporary = TemporaryNameFor(archivePath_);
    TemporaryFiles created;
    handles::ComPtr<COutFileStream> file = CreateOutputFile(temporary, archivePath_, true, created, *callback);
    if (!file) {
        callback->Finish(false);
        return false;
    }
    HRESULT hr = WriteItems(file.Get(), ArchiveFileList(), kept, callback, 0, false);
    file.Reset();
    // A format that cannot leave these items out (a single-file format cannot be left
    // without its item) refuses the write: unsupported, named by the archive.
    if (hr == E_NOTIMPL || hr == E_INVALIDARG) {
        callback->ReportError(archivePath_, ErrorUnsupportedMethod);
    } else if (hr != S_OK) {
        ReportFailedWrite(hr, archivePath_, nullptr, std::wstring(), *callback);
    }
    if (hr != S_OK) {
        created.Clear();
        // A stop leaves the archive as it was, open and valid.
        callback->Finish(hr == E_ABORT);
        return hr == E_ABORT;
    }
    created.Forget();
    const bool ok = ReplaceArchive(temporary, *callback);
    callback->Finish(ok);
    return ok;
}
