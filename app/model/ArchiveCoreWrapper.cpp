#include "ArchiveCoreWrapper.h"

#include <utility>

#include "PathUtils.h"

// Made on the proxy's own worker, which it names.
ArchiveCoreWrapper::ArchiveCoreWrapper(boost::shared_ptr<IArchiveObject> engine) : engine_(std::move(engine))
{
    NameCurrentThread(L"AOTL::WorkerThread");
}

ArchiveCoreWrapper::ArchiveCoreWrapper(EngineMaker makeEngine) : makeEngine_(std::move(makeEngine))
{
    NameCurrentThread(L"AOTL::WorkerThread");
}

IArchiveObject& ArchiveCoreWrapper::Engine()
{
    if (!engine_) {
        engine_ = makeEngine_();
        makeEngine_ = nullptr;
    }
    return *engine_;
}

bool ArchiveCoreWrapper::Open(const std::wstring& path, boost::shared_ptr<IClientCallback> callback)
{
    opened_ = Engine().Open(path, callback);
    return opened_;
}

boost::shared_ptr<ArchiveListing> ArchiveCoreWrapper::LoadListing() { return LoadArchiveListing(Engine()); }

bool ArchiveCoreWrapper::Create(const std::wstring& path, const ArchiveFileList& files,
                                const CompressorProperties& settings, boost::shared_ptr<IClientCallback> callback)
{
    return Engine().Create(path, files, settings, callback);
}

bool ArchiveCoreWrapper::SetCompressionSettings(const CompressorProperties& settings)
{
    return Engine().SetCompressionSettings(settings);
}

bool ArchiveCoreWrapper::Extract(const ExtractSelection& items, const std::wstring& destination,
                                 boost::shared_ptr<IClientCallback> callback)
{
    return Engine().Extract(items, destination, callback);
}

void ArchiveCoreWrapper::Test(boost::shared_ptr<IClientCallback> callback) { Engine().Test(callback); }

void ArchiveCoreWrapper::MakeSfx(const std::wstring& path, boost::shared_ptr<IClientCallback> callback)
{
    Engine().MakeSfx(path, callback);
}

void ArchiveCoreWrapper::Split(uint64_t volumeSize, const std::wstring& path,
                               boost::shared_ptr<IClientCallback> callback)
{
    Engine().Split(volumeSize, path, callback);
}

bool ArchiveCoreWrapper::GetItems(boost::shared_ptr<const ArchItemList>& items) { return Engine().GetItems(items); }

bool ArchiveCoreWrapper::Update(const ArchiveFileList& files, const std::vector<uint32_t>& indexes,
                                boost::shared_ptr<IClientCallback> callback)
{
    return Engine().Update(files, indexes, callback);
}

bool ArchiveCoreWrapper::Delete(const std::vector<uint32_t>& indexes, boost::shared_ptr<IClientCallback> callback)
{
    return Engine().Delete(indexes, callback);
}

bool ArchiveCoreWrapper::CanUpdate() { return Engine().CanUpdate(); }

bool ArchiveCoreWrapper::IsNested() { return Engine().IsNested(); }

std::wstring ArchiveCoreWrapper::GetFormatName()
{
    boost::shared_ptr<std::wstring> name;
    Engine().GetFormatName(name);
    return name ? *name : std::wstring();
}
