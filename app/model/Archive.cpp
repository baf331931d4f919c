#include "Archive.h"

#include <utility>

#include <boost/make_shared.hpp>

#include "PathUtils.h"
#include "Tarnel.h"
#include "TreeBuilder.h"

Archive::Archive(const std::wstring& path, boost::shared_ptr<IClientCallback> callback, bool async)
    : Archive(CreateArchiveObject(), path, callback, async)
{
}

Archive::Archive(const std::wstring& path, const CompressorProperties& settings,
                 boost::shared_ptr<IClientCallback> callback, const FileList& files)
    : Archive(CreateArchiveObject(), path, settings, callback, files)
{
}

// The proxy takes the only reference to the engine object, so the object always ends on the
// worker, also when the open is refused and the proxy unwinds with the constructor.
Archive::Archive(boost::shared_ptr<IArchiveObject> engine, const std::wstring& path,
                 boost::shared_ptr<IClientCallback> callback, bool async)
    : root_(boost::make_shared<ArchiveFolder>(L"\\")), callback_(callback), proxy_(std::move(engine))
{
    InitCommon(path);
    canUpdate_ = false;
    nested_ = false;
    created_ = true;
    if (!proxy_.Open(GetPath(), callback, async)) throw ArchiveWrongException();
}

Archive::Archive(boost::shared_ptr<IArchiveObject> engine, const std::wstring& path,
                 const CompressorProperties& settings, boost::shared_ptr<IClientCallback> callback,
                 const FileList& files)
    : root_(boost::make_shared<ArchiveFolder>(L"\\")), callback_(callback), proxy_(std::move(engine))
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

bool Archive::Refresh()
{
    formatName_ = proxy_.GetFormatName();
    canUpdate_ = proxy_.CanUpdate();
    nested_ = proxy_.IsNested();

    // The folder the user looks at is found again by its path in the new tree.
    const std::wstring remembered = GetCurrentFolder()->GetFolderPath();

    root_ = boost::make_shared<ArchiveFolder>(L"\\");
    boost::shared_ptr<const ArchItemList> items;
    proxy_.GetItems(items);
    if (!items) return false;

    TreeBuilder builder(root_);
    int32_t index = 0;
    for (const ArchItemProperties& record : *items) builder.Add(record, index++);
    builder.Finish();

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
