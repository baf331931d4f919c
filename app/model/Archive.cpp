#include "Archive.h"

#include <utility>

#include <boost/make_shared.hpp>

#include "foundation/ProcessWindow.h"
#include "PathUtils.h"
#include "Tarnel.h"

// The engine object is made on the worker at its first operation, so that the engine's
// library, loaded at its first call, is not loaded on the GUI thread that opens or creates.
Archive::Archive(const std::wstring& path, boost::shared_ptr<IClientCallback> callback, bool async)
    : Archive(EngineMaker(&CreateArchiveObject), path, callback, async)
{
}

Archive::Archive(const std::wstring& path, const CompressorProperties& settings,
                 boost::shared_ptr<IClientCallback> callback, const FileList& files)
    : Archive(EngineMaker(&CreateArchiveObject), path, settings, callback, files)
{
}

Archive::Archive(boost::shared_ptr<IArchiveObject> engine, const std::wstring& path,
                 boost::shared_ptr<IClientCallback> callback, bool async)
    : Archive(EngineMaker([engine = std::move(engine)]() { return engine; }), path, callback, async)
{
}

Archive::Archive(boost::shared_ptr<IArchiveObject> engine, const std::wstring& path,
                 const CompressorProperties& settings, boost::shared_ptr<IClientCallback> callback,
                 const FileList& files)
    : Archive(EngineMaker([engine = std::move(engine)]() { return engine; }), path, settings, callback, files)
{
}

// The proxy holds the only way to the engine object, so the object always ends on the worker,
// also when the open is refused and the proxy unwinds with the constructor.
Archive::Archive(EngineMaker makeEngine, const std::wstring& path, boost::shared_ptr<IClientCallback> callback,
                 bool async)
    : root_(boost::make_shared<ArchiveFolder>(L"\\")), callback_(callback), proxy_(std::move(makeEngine))
{
    InitCommon(path);
    canUpdate_ = false;
    nested_ = false;
    created_ = true;
    if (!proxy_.Open(GetPath(), callback, async)) throw ArchiveWrongException();
}

Archive::Archive(EngineMaker makeEngine, const std::wstring& path, const CompressorProperties& settings,
                 boost::shared_ptr<IClientCallback> callback, const FileList& files)
    : root_(boost::make_shared<ArchiveFolder>(L"\\")), callback_(callback), proxy_(std::move(makeEngine))
{
    InitCommon(path);
    canUpdate_ = true;
    nested_ = false;
    created_ = true;
    if (files.empty()) {
        created_ = false;
    } else {
        std::vector<uint32_t> replaced;
        FileList kept;
        // A stopped check writes nothing, even when some files were kept: the caller must
        // not take an archive that never reaches the disk for the one the user asked for.
        if (!CheckFiles(files, replaced, kept, true) || kept.empty()) {
            EndUnstarted(callback);
            throw ArchiveNotCreatedException();
        }
        proxy_.Create(path, kept, settings, callback, true);
    }
    formatName_ = settings.formatName;
}

Archive::~Archive() {}

void Archive::InitCommon(const std::wstring& path)
{
    fileName_ = GetFileNamePart(path);
    folder_ = GetDirectoryPart(path);
}

bool Archive::RefreshAfterOperation()
{
    if (listed_ && listedAt_ == proxy_.ChangeCount()) return true;
    return Refresh();
}

bool Archive::Refresh()
{
    const unsigned changeCount = proxy_.ChangeCount();
    boost::shared_ptr<ArchiveListing> listing = proxy_.LoadListing();
    listing->changeCount = changeCount;
    return InstallListing(listing);
}

void Archive::LoadListingInBackground(std::function<void(boost::shared_ptr<ArchiveListing>)> loaded)
{
    const unsigned changeCount = proxy_.ChangeCount();
    proxy_.LoadListingAfterOpen([changeCount, loaded](boost::shared_ptr<ArchiveListing> listing) {
        if (listing) listing->changeCount = changeCount;
        loaded(listing);
    });
}

void Archive::AfterOperations(std::function<void()> ended)
{
    ProcessWindow& guiThread = ProcessWindow::Instance();
    proxy_.AfterQueued([&guiThread, ended] { guiThread.Post(AOTL::detail::ActiveJob<>(ended)); });
}

bool Archive::InstallListing(const boost::shared_ptr<ArchiveListing>& listing)
{
    if (!listing) return false;
    formatName_ = listing->formatName;
    canUpdate_ = listing->canUpdate;
    nested_ = listing->nested;

    // The folder the user looks at is found again by its path in the new tree.
    const std::wstring remembered = GetCurrentFolder()->GetFolderPath();

    listed_ = false;
    if (!listing->root) {
        root_ = boost::make_shared<ArchiveFolder>(L"\\");
        return false;
    }
    root_ = listing->root;
    listed_ = true;
    listedAt_ = listing->changeCount;
    currentFolder_.reset();
    SetCurrentFolder(remembered);
    return true;
}

void Archive::EndUnstarted(const boost::shared_ptr<IClientCallback>& callback)
{
    // Started here so that the end's unlocking of the main window has its own lock to undo.
    if (!callback) return;
    callback->Start();
    callback->Finish(false);
}

void Archive::MarkAsVolumeSet()
{
    fileName_ += L".001";
    nested_ = true;
    canUpdate_ = false;
}
