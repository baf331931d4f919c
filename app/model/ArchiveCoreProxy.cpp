/*
 * Every operation either posts a job that holds copies of its arguments or waits for a call on the
 * worker; both enter one queue, so a waited call also runs behind the jobs posted earlier.
 * Operations that may change the archive first raise changes_, the count that Archive compares
 * with its listing's count to skip a reload.
 */
#include "ArchiveCoreProxy.h"

#include <functional>
#include <utility>

ArchiveCoreProxy::ArchiveCoreProxy(boost::shared_ptr<IArchiveObject> engine) : object_(std::move(engine)) {}

ArchiveCoreProxy::ArchiveCoreProxy(EngineMaker makeEngine) : object_(std::move(makeEngine)) {}

// The served wrapper is released by the active object: after every job queued before, on
// the worker; then the worker is stopped and joined.
ArchiveCoreProxy::~ArchiveCoreProxy() {}

void ArchiveCoreProxy::Post(std::function<void(ArchiveCoreWrapper&)> operation)
{
    object_.Post(&ArchiveCoreWrapper::Run, std::move(operation));
}

bool ArchiveCoreProxy::Open(const std::wstring& path, boost::shared_ptr<IClientCallback> callback, bool async)
{
    // Counted before the job is queued, so a listing loaded behind this open records a count that
    // already includes it, and RefreshAfterOperation then accepts that listing without reloading.
    ++changes_;
    if (async) {
        // The path and callback are copied into the job because the caller's references may be
        // gone when the worker runs it.
        Post([path, callback](ArchiveCoreWrapper& core) { core.Open(path, callback); });
        return true;
    }
    // std::cref passes the path by reference, which holds only because the caller blocks until the
    // worker returns.
    return object_.Call(&ArchiveCoreWrapper::Open, std::cref(path), callback);
}

bool ArchiveCoreProxy::Create(const std::wstring& path, const ArchiveFileList& files,
                              const CompressorProperties& settings, boost::shared_ptr<IClientCallback> callback,
                              bool async)
{
    ++changes_;
    if (async) {
        Post([path, files, settings, callback](ArchiveCoreWrapper& core) {
            core.Create(path, files, settings, callback);
        });
        return true;
    }
    return object_.Call(&ArchiveCoreWrapper::Create, std::cref(path), std::cref(files), std::cref(settings),
                        callback);
}

bool ArchiveCoreProxy::Extract(const ExtractSelection& items, const std::wstring& destination,
                               boost::shared_ptr<IClientCallback> callback, bool async)
{
    ++changes_;
    if (async) {
        Post([items, destination, callback](ArchiveCoreWrapper& core) { core.Extract(items, destination, callback); });
        return true;
    }
    return object_.Call(&ArchiveCoreWrapper::Extract, std::cref(items), std::cref(destination), callback);
}

bool ArchiveCoreProxy::Update(const ArchiveFileList& files, const std::vector<uint32_t>& indexes,
                              boost::shared_ptr<IClientCallback> callback, bool async)
{
    ++changes_;
    if (async) {
        Post([files, indexes, callback](ArchiveCoreWrapper& core) { core.Update(files, indexes, callback); });
        return true;
    }
    // The index list is copied even for a waited-for call.
    std::vector<uint32_t> copied(indexes);
    return object_.Call(&ArchiveCoreWrapper::Update, std::cref(files), copied, callback);
}

void ArchiveCoreProxy::Test(boost::shared_ptr<IClientCallback> callback)
{
    ++changes_;
    Post([callback](ArchiveCoreWrapper& core) { core.Test(callback); });
}

void ArchiveCoreProxy::MakeSfx(const std::wstring& path, boost::shared_ptr<IClientCallback> callback)
{
    ++changes_;
    Post([path, callback](ArchiveCoreWrapper& core) { core.MakeSfx(path, callback); });
}

void ArchiveCoreProxy::Split(uint64_t volumeSize, const std::wstring& path, boost::shared_ptr<IClientCallback> callback)
{
    ++changes_;
    Post([volumeSize, path, callback](ArchiveCoreWrapper& core) { core.Split(volumeSize, path, callback); });
}

bool ArchiveCoreProxy::Delete(const std::vector<uint32_t>& indexes, boost::shared_ptr<IClientCallback> callback)
{
    ++changes_;
    Post([indexes, callback](ArchiveCoreWrapper& core) { core.Delete(indexes, callback); });
    // Always true; the engine's outcome arrives only through the callback.
    return true;
}

bool ArchiveCoreProxy::SetCompressionSettings(const CompressorProperties& settings)
{
    // Counted as a change, so a listing loaded before the new settings is reloaded by
    // RefreshAfterOperation.
    ++changes_;
    return object_.Call(&ArchiveCoreWrapper::SetCompressionSettings, std::cref(settings));
}

void ArchiveCoreProxy::LoadListingAfterOpen(std::function<void(boost::shared_ptr<ArchiveListing>)> loaded)
{
    // IsOpen is checked on the worker after the queued open has run, so loaded gets null when that
    // open failed; not counted, since loading a listing does not change the archive.
    Post([loaded](ArchiveCoreWrapper& core) { loaded(core.IsOpen() ? core.LoadListing() : nullptr); });
}

void ArchiveCoreProxy::AfterQueued(std::function<void()> then)
{
    // The wrapper is unused; the job only marks a place in the queue, so then runs once everything
    // queued earlier has finished.
    Post([then](ArchiveCoreWrapper&) { then(); });
}

boost::shared_ptr<ArchiveListing> ArchiveCoreProxy::LoadListing()
{
    // Blocks until the worker reaches this call, behind any posted operations; it is not counted
    // because reading changes nothing.
    return object_.Call(&ArchiveCoreWrapper::LoadListing);
}

bool ArchiveCoreProxy::GetItems(boost::shared_ptr<const ArchItemList>& items)
{
    return object_.Call(&ArchiveCoreWrapper::GetItems, std::ref(items));
}

bool ArchiveCoreProxy::CanUpdate() { return object_.Call(&ArchiveCoreWrapper::CanUpdate); }

bool ArchiveCoreProxy::IsNested() { return object_.Call(&ArchiveCoreWrapper::IsNested); }

std::wstring ArchiveCoreProxy::GetFormatName() { return object_.Call(&ArchiveCoreWrapper::GetFormatName); }
