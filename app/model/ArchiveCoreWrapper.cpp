/*
 * Forwards each archive operation to one engine object, either given ready to the first
 * constructor or made by Engine() from the maker that the second one stores. Operations that
 * report through a callback go through RunToItsEnd. It hands the engine a FinishWatch built on the
 * caller's callback, and it ends that callback as failed when the engine returned without ending
 * the operation. Open stores its result in opened_ for IsOpen, and no other call changes it.
 */
#include "ArchiveCoreWrapper.h"

#include <utility>

#include <boost/make_shared.hpp>

#include "FinishWatch.h"
#include "PathUtils.h"

namespace {

// Runs an engine operation that reports through the callback. One that the engine refuses
// without ending it (nothing open, an archive that cannot be written, a format that cannot
// write) is ended here as failed: the operation's waiting side hears of it.
template <class Operation>
bool RunToItsEnd(const boost::shared_ptr<IClientCallback>& callback, Operation operation)
{
    // With no callback there is nothing to end, so the engine gets the null pointer as given and
    // no watch is made.
    if (!callback) return operation(callback);
    auto watch = boost::make_shared<FinishWatch>(callback);
    const bool result = operation(watch);
    // The caller's callback is ended as failed only when the engine returned without ending the
    // operation through the watch. The engine's own return value still goes back to the caller
    // unchanged.
    if (!watch->Finished()) callback->Finish(false);
    return result;
}

} // namespace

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
        // The maker runs once, at the first operation. Clearing it afterwards releases whatever it
        // captured; with the first constructor engine_ is already set and the maker is never
        // called.
        engine_ = makeEngine_();
        makeEngine_ = nullptr;
    }
    return *engine_;
}

bool ArchiveCoreWrapper::Open(const std::wstring& path, boost::shared_ptr<IClientCallback> callback)
{
    // opened_ follows the latest Open, so a failed reopen turns IsOpen false even if an earlier
    // open succeeded.
    opened_ = Engine().Open(path, callback);
    return opened_;
}

boost::shared_ptr<ArchiveListing> ArchiveCoreWrapper::LoadListing() { return LoadArchiveListing(Engine()); }

bool ArchiveCoreWrapper::Create(const std::wstring& path, const ArchiveFileList& files,
                                const CompressorProperties& settings, boost::shared_ptr<IClientCallback> callback)
{
    // The lambda captures the arguments by reference, which is sound because RunToItsEnd calls it
    // before Create returns.
    return RunToItsEnd(callback, [&](const boost::shared_ptr<IClientCallback>& watched) {
        return Engine().Create(path, files, settings, watched);
    });
}

bool ArchiveCoreWrapper::SetCompressionSettings(const CompressorProperties& settings)
{
    return Engine().SetCompressionSettings(settings);
}

bool ArchiveCoreWrapper::Extract(const ExtractSelection& items, const std::wstring& destination,
                                 boost::shared_ptr<IClientCallback> callback)
{
    return RunToItsEnd(callback, [&](const boost::shared_ptr<IClientCallback>& watched) {
        return Engine().Extract(items, destination, watched);
    });
}

void ArchiveCoreWrapper::Test(boost::shared_ptr<IClientCallback> callback)
{
    // The engine's result is dropped here, so the caller learns of failure only through the
    // callback.
    RunToItsEnd(callback, [&](const boost::shared_ptr<IClientCallback>& watched) { return Engine().Test(watched); });
}

void ArchiveCoreWrapper::MakeSfx(const std::wstring& path, boost::shared_ptr<IClientCallback> callback)
{
    RunToItsEnd(callback,
                [&](const boost::shared_ptr<IClientCallback>& watched) { return Engine().MakeSfx(path, watched); });
}

void ArchiveCoreWrapper::Split(uint64_t volumeSize, const std::wstring& path,
                               boost::shared_ptr<IClientCallback> callback)
{
    RunToItsEnd(callback, [&](const boost::shared_ptr<IClientCallback>& watched) {
        return Engine().Split(volumeSize, path, watched);
    });
}

bool ArchiveCoreWrapper::GetItems(boost::shared_ptr<const ArchItemList>& items) { return Engine().GetItems(items); }

bool ArchiveCoreWrapper::Update(const ArchiveFileList& files, const std::vector<uint32_t>& indexes,
                                boost::shared_ptr<IClientCallback> callback)
{
    return RunToItsEnd(callback, [&](const boost::shared_ptr<IClientCallback>& watched) {
        return Engine().Update(files, indexes, watched);
    });
}

bool ArchiveCoreWrapper::Delete(const std::vector<uint32_t>& indexes, boost::shared_ptr<IClientCallback> callback)
{
    return RunToItsEnd(callback,
                       [&](const boost::shared_ptr<IClientCallback>& watched) { return Engine().Delete(indexes, watched); });
}

bool ArchiveCoreWrapper::CanUpdate() { return Engine().CanUpdate(); }

bool ArchiveCoreWrapper::IsNested() { return Engine().IsNested(); }

std::wstring ArchiveCoreWrapper::GetFormatName()
{
    boost::shared_ptr<std::wstring> name;
    Engine().GetFormatName(name);
    // The engine may leave the name null, and the format name is then the empty string.
    return name ? *name : std::wstring();
}
