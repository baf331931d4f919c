#include "Archive.h"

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

Archive::Archive(boost::shared_ptr<IArchiveObject> engine, const std::wstring& path,
                 boost::shared_ptr<IClientCallback> callback, bool async)
    : root_(boost::make_shared<ArchiveFolder>(L"\\")), callback_(callback), proxy_(engine)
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
    : root_(boost::make_shared<ArchiveFolder>(L"\\")), callback_(callback), proxy_(engine)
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
        bool completed = CheckFiles(files, replaced, kept, true);
        if (kept.empty()) throw ArchiveNotCreatedException();
        if (completed) proxy_.Create(path, kept, settings, callback, true);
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

    currentFolder_.reset();
    SetCurrentFolder(remembered);
    return true;
}

void Archive::MarkAsVolumeSet()
{
    fileName_ += L".001";
    nested_ = true;
    canUpdate_ = false;
}
