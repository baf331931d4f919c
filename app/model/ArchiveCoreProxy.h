// The active object around one engine archive object: every engine call runs on the
// object's own worker thread ("AOTL::WorkerThread"), in the order the calls were made.
// Posted operations return at once and report through their callback; waited-for ones block
// until the worker has run them (or run at once when made on the worker itself).
// Destruction waits for every operation queued before it, then destroys the engine object
// on the worker and stops the worker. The holder must not wait on the proxy from the GUI
// thread while an operation whose callback waits for the GUI thread is queued or running.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "ArchiveCoreWrapper.h"
#include "foundation/ActiveObject.h"

class ArchiveCoreProxy {
public:
    // Starts the worker and creates the wrapper on it; an exception raised there reaches the
    // caller as a std::exception with the same text.
    explicit ArchiveCoreProxy(boost::shared_ptr<IArchiveObject> engine);
    // The same with the engine object made on the worker at the first operation.
    explicit ArchiveCoreProxy(EngineMaker makeEngine);
    ~ArchiveCoreProxy();
    ArchiveCoreProxy(const ArchiveCoreProxy&) = delete;
    ArchiveCoreProxy& operator=(const ArchiveCoreProxy&) = delete;

    // With async set: posted, answer true. Otherwise: waited, the engine's answer.
    bool Open(const std::wstring& path, boost::shared_ptr<IClientCallback> callback, bool async);
    bool Create(const std::wstring& path, const ArchiveFileList& files, const CompressorProperties& settings,
                boost::shared_ptr<IClientCallback> callback, bool async);
    bool Extract(const ExtractSelection& items, const std::wstring& destination,
                 boost::shared_ptr<IClientCallback> callback, bool async);
    bool Update(const ArchiveFileList& files, const std::vector<uint32_t>& indexes,
                boost::shared_ptr<IClientCallback> callback, bool async);

    // Posted.
    void Test(boost::shared_ptr<IClientCallback> callback);
    void MakeSfx(const std::wstring& path, boost::shared_ptr<IClientCallback> callback);
    void Split(uint64_t volumeSize, const std::wstring& path, boost::shared_ptr<IClientCallback> callback);
    bool Delete(const std::vector<uint32_t>& indexes, boost::shared_ptr<IClientCallback> callback);   // true

    // Posted behind the operations queued before it: on the worker, the listing when the last
    // open succeeded (null otherwise) goes to loaded, there.
    void LoadListingAfterOpen(std::function<void(boost::shared_ptr<ArchiveListing>)> loaded);
    // Posted behind the operations queued before it: then runs on the worker once they have
    // ended.
    void AfterQueued(std::function<void()> then);

    // How many operations that may change the archive (every one but the listing's queries)
    // were asked of the engine so far; a listing loaded at one count is current while it holds.
    unsigned ChangeCount() const { return changes_.load(); }

    // Waited.
    boost::shared_ptr<ArchiveListing> LoadListing();
    bool SetCompressionSettings(const CompressorProperties& settings);
    bool GetItems(boost::shared_ptr<const ArchItemList>& items);
    bool CanUpdate();
    bool IsNested();
    std::wstring GetFormatName();

private:
    typedef AOTL::detail::ActiveObject<ArchiveCoreWrapper, AOTL::OwnThread<ArchiveCoreWrapper, std::exception>>
        Object;

    void Post(std::function<void(ArchiveCoreWrapper&)> operation);

    std::atomic<unsigned> changes_{0};
    Object object_;
};
