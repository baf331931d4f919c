#include "ArchiveCoreWrapper.h"

#include <utility>

#include "PathUtils.h"

// Made on the proxy's own worker, which it names.
ArchiveCoreWrapper::ArchiveCoreWrapper(boost::shared_ptr<IArchiveObject> engine) : engine_(std::move(engine))
{
    NameCurrentThread(L"AOTL::WorkerThread");
}

bool ArchiveCoreWrapper::Open(const std::wstring& path, boost::shared_ptr<IClientCallback> callback)
{
    opened_ = engine_->Open(path, callback);
    return opened_;
}

boost::shared_ptr<ArchiveListing> ArchiveCoreWrapper::LoadListing() { return LoadArchiveListing(*engine_); }

bool ArchiveCoreWrapper::Create(const std::wstring& path, const ArchiveFileList& files,
                                const CompressorProperties& settings, boost::shared_ptr<IClientCallback> callback)
{
    return engine_->Create(path, files, settings, callback);
}

bool ArchiveCoreWrapper::SetCompressionSettings(const CompressorProperties& settings)
{
    return engine_->SetCompressionSettings(settings);
}

bool ArchiveCoreWrapper::Extract(const ExtractSelection& items, const std::wstring& destination,
                                 boost::shared_ptr<IClientCallback> callback)
{
    return engine_->Extract(items, destination, callback);
}

void ArchiveCoreWrapper::Test(boost::shared_ptr<IClientCallback> callback) { engine_->Test(callback); }

void ArchiveCoreWrapper::MakeSfx(const std::wstring& path, boost::shared_ptr<IClientCallback> callback)
{
    engine_->MakeSfx(path, callback);
}

void ArchiveCoreWrapper::Split(uint64_t volumeSize, const std::wstring& path,
                               boost::shared_ptr<IClientCallback> callback)
{
    engine_->Split(volumeSize, path, callback);
}

bool ArchiveCoreWrapper::GetItems(boost::shared_ptr<const ArchItemList>& items) { return engine_->GetItems(items); }

bool ArchiveCoreWrapper::Update(const ArchiveFileList& files, const std::vector<uint32_t>& indexes,
                                boost::shared_ptr<IClientCallback> callback)
{
    return engine_->Update(files, indexes, callback);
}

bool ArchiveCoreWrapper::Delete(const std::vector<uint32_t>& indexes, boost::shared_ptr<IClientCallback> callback)
{
    return engine_->Delete(indexes, callback);
}

bool ArchiveCoreWrapper::CanUpdate() { return engine_->CanUpdate(); }

bool ArchiveCoreWrapper::IsNested() { return engine_->IsNested(); }

std::wstring ArchiveCoreWrapper::GetFormatName()
{
    boost::shared_ptr<std::wstring> name;
    engine_->GetFormatName(name);
    return name ? *name : std::wstring();
}
