/*
 * MakeSfx and Split both start by asking CanRewrite whether the format can write at all, then copy
 * every item of the open archive (KeptItems of an empty leave-out list, no new files) through
 * WriteItems into a new output. Files made along the way are tracked in a TemporaryFiles list: it
 * is told to Forget them only once the result is in place, and Clear runs afterwards in either
 * case. Split also records the volume size on the archive in volumeSize_, so later writes use it.
 * Once an output is attempted, the client hears Finish exactly once; E_ABORT counts as a normal
 * finish but still returns false.
 */
#include "Archive.h"

#include "CompareNames.h"
#include "CopyCoder.h"
#include "ItemHelpers.h"
#include "PathUtils.h"
#include "WriteSupport.h"

// Self-extracting copies and splitting: the open archive written again, unchanged,
// behind the self-extractor module or as a set of volumes.

namespace {

const wchar_t kSfxModuleName[] = L"Ravo.sfx";
const wchar_t kSplitFolderName[] = L"~rvtmp";

// The client's own stop is not reported. For a volume that cannot be created, the failing name is
// the next volume: with three volumes already made, volume 4 is named. Any other code goes first
// to ReportWriteError, and the generic cannot-create error on the destination follows only if that
// does not handle it.
void ReportSplitFailure(HRESULT hr, const std::wstring& destination, COutMultiVolStream* volumes,
                        const std::wstring& prefix, IClientCallback& callback) {
    if (hr == E_ABORT) return;
    if (volumes && (hr == static_cast<HRESULT>(ERROR_FILE_EXISTS) || hr == static_cast<HRESULT>(ERROR_ALREADY_EXISTS) ||
                    hr == static_cast<HRESULT>(ERROR_PATH_NOT_FOUND))) {
        ReportCannotCreate(hr, COutMultiVolStream::VolumeName(prefix, static_cast<int>(volumes->Volumes().size()) + 1),
                           callback);
        return;
    }
    if (ReportWriteError(hr, destination, callback)) return;
    callback.ReportError(destination, ErrorCannotCreateOutput);
}

} // namespace

// True only when a handler is loaded and it exposes IOutArchive; the writer it queries is released
// on return.
bool Archive::CanRewrite() {
    handles::ComPtr<IOutArchive> writer;
    return handler_ && handler_.QueryInterface(IID_IOutArchive, writer) == S_OK && writer;
}

// Copies the self-extractor module from the program's folder: E_FAIL when it cannot be
// read whole (a self-extractor without it would not run), or the error of the write.
HRESULT WriteSfxModule(ISequentialOutStream* stream) {
    handles::ComPtr<CInFileStream> module(new CInFileStream());
    if (!module->Open(CombinePath(GetModuleDirectory(), kSfxModuleName))) return E_FAIL;
    UInt64 size = 0;
    if (module->GetSize(&size) != S_OK || size == 0) return E_FAIL;
    return CopyWholeStream(module.Get(), stream);
}

// Shared with creation and update, which declare it themselves. The E_FAIL of a missing or empty
// module reaches the generic cannot-create error whenever ReportWriteError does not claim that
// code.
void ReportFailedModule(HRESULT hr, const std::wstring& subject, IClientCallback& callback) {
    if (!ReportWriteError(hr, subject, callback)) callback.ReportError(subject, ErrorCannotCreateOutput);
}

bool Archive::MakeSfx(const std::wstring& outputPath, boost::shared_ptr<IClientCallback> callback) {
    if (!open_) return false;
    if (!CanRewrite()) {
        callback->ReportError(outputPath, ErrorCannotCreateOutput);
        callback->Finish(false);
        return false;
    }
    // Written under a temporary name: a failure leaves neither a partial file nor a
    // damaged copy of a file that was there before.
    TemporaryFiles created;
    const std::wstring temporary = TemporaryNameFor(outputPath);
    handles::ComPtr<COutFileStream> file = CreateOutputFile(temporary, outputPath, false, created, *callback);
    if (!file) {
        callback->Finish(false);
        return false;
    }
    // The module goes first, so the archive data is written after it in the same file.
    const HRESULT moduleWritten = WriteSfxModule(file.Get());
    if (moduleWritten != S_OK) {
        file.Reset();
        ReportFailedModule(moduleWritten, outputPath, *callback);
        callback->Finish(false);
        return false;
    }
    // No new files and every existing item kept, written with the archive's current attribute mask
    // and encryption setting.
    HRESULT hr = WriteItems(file.Get(), ArchiveFileList(), KeptItems(std::vector<uint32_t>()), callback,
                            attributeMask_, encrypt_);
    // The file is closed before the rename below.
    file.Reset();
    if (hr == S_OK &&
        !::MoveFileExW(ToLongPath(temporary).c_str(), ToLongPath(outputPath).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        hr = LastErrorResult();
        ReportCannotCreate(hr, outputPath, *callback);
    } else if (hr != S_OK && hr != E_ABORT) {
        if (!ReportWriteError(hr, outputPath, *callback)) callback->ReportError(outputPath, ErrorCannotCreateOutput);
    }
    // Forget runs only on success; Clear runs in both cases, and only after the rename.
    if (hr == S_OK) created.Forget();
    created.Clear();
    callback->Finish(hr == S_OK || hr == E_ABORT);
    return hr == S_OK;
}

bool Archive::Split(uint64_t volumeSize, const std::wstring& destination, boost::shared_ptr<IClientCallback> callback) {
    if (!open_) return false;
    if (!CanRewrite()) {
        callback->ReportError(destination, ErrorCannotCreateOutput);
        callback->Finish(false);
        return false;
    }
    const std::vector<Int32> kept = KeptItems(std::vector<uint32_t>());
    // For a destination of X, the first volume is named from the prefix "X." with index 1; this is
    // the name checked against the open archive.
    const std::wstring firstVolume = COutMultiVolStream::VolumeName(destination + L".", 1);

    // When the first new volume would be the archive itself, the set is written into a
    // hidden folder beside it and moved in only when complete.
    std::wstring outputPath = destination;
    std::wstring splitFolder;
    // With volumes, the clash is the open archive having the first volume's name; with one file,
    // it is the archive path itself being the destination.
    const bool replacesArchive = volumeSize != 0 ? IsSamePath(archivePath_, firstVolume)
                                                 : IsSamePath(archivePath_, destination);
    if (replacesArchive) {
        // The folder's creation result is not checked, so a folder already there is used as it is.
        splitFolder = CombinePath(GetDirectoryPart(destination), kSplitFolderName);
        ::CreateDirectoryW(ToLongPath(splitFolder).c_str(), nullptr);
        ::SetFileAttributesW(ToLongPath(splitFolder).c_str(), FILE_ATTRIBUTE_HIDDEN);
        outputPath = CombinePath(splitFolder, GetFileNamePart(destination));
    }

    volumeSize_ = volumeSize;
    TemporaryFiles created;
    handles::ComPtr<IOutStream> stream;
    handles::ComPtr<COutMultiVolStream> volumes;
    const std::wstring prefix = outputPath + L".";
    HRESULT hr = E_FAIL;
    if (volumeSize != 0) {
        // A single size in the list: every volume gets the same limit.
        volumes = new COutMultiVolStream(prefix, std::vector<UInt64>(1, volumeSize), created);
        stream = volumes.Get();
    } else {
        // One file: written beside its final name and renamed when complete.
        handles::ComPtr<COutFileStream> file =
            CreateOutputFile(TemporaryNameFor(outputPath), destination, false, created, *callback);
        if (file) stream = file.Get();
    }
    if (stream) {
        // Attribute mask 0 and no encryption: the items are copied as they stand. Failures are
        // reported against the destination, even when the set is being written into the hidden
        // folder.
        hr = WriteItems(stream.Get(), ArchiveFileList(), kept, callback, 0, false);
        if (hr != S_OK) ReportSplitFailure(hr, destination, volumes.Get(), prefix, *callback);
    }
    // Releasing both streams closes every output file before anything is moved.
    stream.Reset();
    volumes.Reset();

    bool ok = hr == S_OK;
    if (ok && volumeSize == 0) {
        if (replacesArchive) {
            // The temporary file, inside the hidden folder, replaces the archive; ReplaceArchive
            // then reopens the archive at its path.
            ok = ReplaceArchive(TemporaryNameFor(outputPath), *callback);
        } else if (!::MoveFileExW(ToLongPath(TemporaryNameFor(outputPath)).c_str(), ToLongPath(outputPath).c_str(),
                                  MOVEFILE_REPLACE_EXISTING)) {
            ReportCannotCreate(LastErrorResult(), outputPath, *callback);
            ok = false;
        }
    } else if (ok && replacesArchive) {
        // The new volumes move from the hidden folder to their final names beside the destination,
        // replacing the old archive.
        ok = ReplaceWithVolumes(COutMultiVolStream::VolumeName(prefix, 1), firstVolume, *callback);
    }
    if (ok) created.Forget();
    created.Clear();
    // RemoveDirectoryW only removes an empty folder, so one that still holds files stays.
    if (!splitFolder.empty()) ::RemoveDirectoryW(ToLongPath(splitFolder).c_str());
    callback->Finish(ok);
    return ok;
}
