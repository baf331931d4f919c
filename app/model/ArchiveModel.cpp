/*
 * Keeps the open archive in one shared pointer that is swapped atomically, and opening, creating
 * or closing swaps it and then notifies the observers. Opens wrap the caller's callback in a
 * HeldFinishCallback, so the engine's end reaches the caller only after the swap or after a
 * refusal. An asynchronous open loads the listing on the archive's worker and posts Install to the
 * GUI thread, guarded by a weak reference to alive_. The file also makes a desktop shortcut and
 * matches a path's extension to a compressor.
 */
#include "ArchiveModel.h"

#include <boost/make_shared.hpp>
#include <boost/smart_ptr/shared_ptr.hpp>

#include "foundation/ProcessWindow.h"
#include "HeldFinishCallback.h"
#include "PathUtils.h"
#include "Tarnel.h"

// alive_ holds only a dummy int; its lifetime stands for the model's, which queued GUI jobs test
// through a weak pointer.
ArchiveModel::ArchiveModel() : alive_(boost::make_shared<int>(0)) {}

ArchiveModel::~ArchiveModel()
{
    // The returned holder lets the archive go once the model holds none.
    Exchange(boost::shared_ptr<Archive>());
}

boost::shared_ptr<Archive> ArchiveModel::GetArchive() const { return boost::atomic_load(&archive_); }

boost::shared_ptr<Archive> ArchiveModel::Exchange(const boost::shared_ptr<Archive>& archive)
{
    return boost::atomic_exchange(&archive_, archive);
}

boost::shared_ptr<Archive> ArchiveModel::OpenArchive(const std::wstring& path,
                                                     boost::shared_ptr<IClientCallback> callback, bool async)
{
    // The open's end is told only once the model shows its outcome.
    boost::shared_ptr<HeldFinishCallback> held;
    if (callback) held = boost::make_shared<HeldFinishCallback>(callback);
    const boost::shared_ptr<IClientCallback> engineCallback = held ? held : callback;
    boost::shared_ptr<Archive> archive;
    try {
        archive.reset(new Archive(path, engineCallback, async));
    } catch (const ArchiveWrongException&) {
        // Release tells the end only if the engine already reported one; otherwise the hold is
        // just dropped.
        if (held) held->Release();
        return boost::shared_ptr<Archive>();
    }
    if (async) {
        LoadAndInstall(archive, held);
        return archive;
    }
    archive->Refresh();
    // The previous archive goes with this holder's reference, after the exchange.
    boost::shared_ptr<Archive> previous = Exchange(archive);
    observers_.NotifyAll();
    // Release comes after NotifyAll, so the caller hears the end only once the model holds the new
    // archive.
    if (held) held->Release();
    return archive;
}

void ArchiveModel::LoadAndInstall(const boost::shared_ptr<Archive>& archive,
                                  const boost::shared_ptr<HeldFinishCallback>& held)
{
    ProcessWindow& guiThread = ProcessWindow::Instance();
    // Copied as a weak pointer, so the job never keeps the model's token alive.
    const boost::weak_ptr<void> alive = alive_;
    // The job keeps the archive until the GUI thread has it (the caller may let go at once).
    boost::shared_ptr<Archive> opened = archive;
    archive->LoadListingInBackground([this, &guiThread, alive, opened, held](boost::shared_ptr<ArchiveListing> listing) {
        if (!listing) {
            // A failed open leaves the model as it was.
            if (held) held->Release();
            return;
        }
        // The job carries opened and listing, so both outlive the worker's call until Install runs
        // on the GUI thread.
        guiThread.Post(AOTL::detail::ActiveJob<>([this, alive, opened, held, listing] {
            // When the model is gone the lock fails and Install is skipped, yet the held end is
            // still released.
            if (alive.lock()) Install(opened, listing);
            if (held) held->Release();
        }));
    });
}

void ArchiveModel::Install(const boost::shared_ptr<Archive>& archive, const boost::shared_ptr<ArchiveListing>& listing)
{
    archive->InstallListing(listing);
    // previous lives to the end of the function, so the old archive is destroyed after the
    // notification is queued, not inside the exchange.
    boost::shared_ptr<Archive> previous = Exchange(archive);
    observers_.NotifyAll();
}

void ArchiveModel::CloseArchive()
{
    boost::shared_ptr<Archive> previous = Exchange(boost::shared_ptr<Archive>());
    observers_.NotifyAll();
}

boost::shared_ptr<Archive> ArchiveModel::CreateArchive(const std::wstring& path,
                                                       std::vector<std::pair<std::wstring, std::wstring>> files,
                                                       const CompressorProperties& settings,
                                                       boost::shared_ptr<IClientCallback> callback)
{
    try {
        boost::shared_ptr<Archive> archive(new Archive(path, settings, callback, files));
        boost::shared_ptr<Archive> previous = Exchange(archive);
        observers_.NotifyAll();
        return archive;
    } catch (const ArchiveNotCreatedException&) {
        // A failed creation leaves the open archive unchanged and returns it, possibly empty.
        return GetArchive();
    }
}

bool ArchiveModel::CreateShortcut()
{
    boost::shared_ptr<Archive> archive = GetArchive();
    if (!archive) return false;
    std::wstring desktop = GetDesktopDirectoryPath();
    if (desktop.empty()) return false;
    const std::wstring& name = archive->GetFileName();
    // Only the last extension is dropped: "a.tar.gz" gives "a.tar.lnk"; a name without a dot is
    // used whole.
    size_t dot = name.rfind(L'.');
    std::wstring stem = dot == std::wstring::npos ? name : name.substr(0, dot);
    return CreateShellShortcut(desktop + L"\\" + stem + L".lnk", archive->GetPath(), L"Ravo archive Shortcut");
}

void FindCompressorForPath(const std::wstring& path, CompressorInfo& out)
{
    std::wstring name = GetFileNamePart(path);
    size_t dot = name.rfind(L'.');
    // A name without a dot leaves out untouched; for "x.tar.gz" only "gz" is matched, and the
    // first table entry listing it wins.
    if (dot == std::wstring::npos) return;
    std::wstring extension = name.substr(dot + 1);
    boost::shared_ptr<std::vector<CompressorInfo>> table = GetAvailableCompressors();
    if (!table) return;
    for (const CompressorInfo& entry : *table) {
        for (const std::wstring& candidate : entry.extensions) {
            if (CompareNoCase(candidate, extension) == 0) {
                out = entry;
                return;
            }
        }
    }
}
