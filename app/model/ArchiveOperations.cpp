// The operations of Archive: each turns the user's choice into the engine's terms and hands
// it to the proxy; the outcome arrives through the callback.
#include "Archive.h"

#include "PathUtils.h"
#include "SafeOutputNames.h"
#include "settings/SettingManager.h"

namespace {

// Yields the start folder alone, without descending: the whole archive as one selection.
class SelectionLister : public ArchiveVisitor {
public:
    bool VisitFolder(ArchiveFolder& folder) override
    {
        items.push_back(folder.shared_from_this());
        return true;
    }
    bool VisitFile(ArchiveFile& file) override
    {
        items.push_back(file.shared_from_this());
        return true;
    }
    ArchiveItemVector items;
};

bool ExtractWithFolders()
{
    return GetSettingManager()->GetAppState().extractWithRelativePaths.Get();
}

} // namespace

void Archive::Extract(const std::wstring& destination, const std::map<uint32_t, std::wstring>& items,
                      boost::shared_ptr<IClientCallback> callback, bool async)
{
    // Every output name is reduced to components that stay below the destination; an item
    // whose name leaves nothing, or still points elsewhere, is not written at all.
    DestinationFolder folder(destination);
    std::map<uint32_t, std::wstring> safe;
    for (const auto& item : items) {
        std::wstring name = MakeSafeOutputName(item.second);
        if (name.empty() || !folder.Contains(CombinePath(destination, name))) continue;
        safe[item.first] = name;
    }
    if (safe.empty()) return;
    callback_ = callback;
    proxy_.Extract(safe, destination, callback, async);
}

void Archive::ExtractSelection(const std::wstring& destination, const ArchiveItemVector& items,
                               boost::shared_ptr<IClientCallback> callback, bool async)
{
    if (items.empty()) return;
    std::map<uint32_t, std::wstring> names;
    for (const boost::shared_ptr<ArchiveItem>& selected : items) {
        ArchiveItemVector collected;
        collected.reserve(100);
        RetrieveSubItems(selected, collected);
        bool withFolders = ExtractWithFolders();
        boost::shared_ptr<ArchiveFolder> base = selected->GetParent();
        for (const boost::shared_ptr<ArchiveItem>& item : collected) {
            names[static_cast<uint32_t>(item->GetIndex())] =
                withFolders ? GetRelativePath(item, base) : item->GetName();
        }
    }
    Extract(destination, names, callback, async);
}

void Archive::ExtractItems(const std::wstring& destination, boost::shared_ptr<IClientCallback> callback, bool async)
{
    SelectionLister lister;
    root_->Accept(lister);
    ExtractSelection(destination, lister.items, callback, async);
}

void Archive::DeleteItems(const ArchiveItemVector& items, boost::shared_ptr<IClientCallback> callback)
{
    if (items.empty()) {
        // Nothing to delete ends the operation at once, as a success. It is started first, so
        // that the end's unlocking of the main window has its own lock to undo.
        if (callback) {
            callback->Start();
            callback->Finish(true);
        }
        return;
    }
    callback_ = callback;
    ArchiveItemVector collected;
    RetrieveAllSubItems(items, collected);
    std::vector<uint32_t> indexes;
    indexes.reserve(collected.size());
    for (const boost::shared_ptr<ArchiveItem>& item : collected) indexes.push_back(static_cast<uint32_t>(item->GetIndex()));
    proxy_.Delete(indexes, callback);
}

void Archive::Test(boost::shared_ptr<IClientCallback> callback)
{
    callback_ = callback;
    proxy_.Test(callback);
}

void Archive::MakeSfx(const std::wstring& path, boost::shared_ptr<IClientCallback> callback)
{
    callback_ = callback;
    proxy_.MakeSfx(path, callback);
}

void Archive::Split(uint64_t volumeSize, const std::wstring& path, boost::shared_ptr<IClientCallback> callback)
{
    callback_ = callback;
    proxy_.Split(volumeSize, path, callback);
}

void Archive::AddFiles(const FileList& files, bool addNew, const CompressorProperties& settings,
                       boost::shared_ptr<IClientCallback> callback, bool async, bool intoCurrentFolder)
{
    proxy_.SetCompressionSettings(settings);
    callback_ = callback;

    FileList placed;
    if (intoCurrentFolder) {
        const std::wstring folderPath = GetCurrentFolder()->GetFolderPath();
        placed.reserve(files.size());
        for (const auto& file : files) placed.emplace_back(file.first, CombinePath(folderPath, file.second));
    }
    const FileList& list = intoCurrentFolder ? placed : files;

    std::vector<uint32_t> replaced;
    FileList kept;
    if (!CheckFiles(list, replaced, kept, addNew)) {
        EndUnstarted(callback);
        return;
    }

    if (created_) {
        proxy_.Update(kept, replaced, callback, async);
        return;
    }
    proxy_.Create(GetPath(), kept, settings, callback, true);
    created_ = true;
    nested_ = settings.volumeSize != 0;
    canUpdate_ = settings.volumeSize == 0;
}

void Archive::CreateFolder(const std::wstring& parentFolderPath, const std::wstring& name,
                           boost::shared_ptr<IClientCallback> callback)
{
    FileList files(1, std::make_pair(std::wstring(), parentFolderPath + L"\\" + name));
    CompressorProperties settings;
    settings.formatName = GetExtensionPart(fileName_);
    AddFiles(files, true, settings, callback, true, false);
}
