// Helpers of the model tests: a scripted engine object that records the requests it
// receives, item records, and a message pump for observer updates.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "IArchiveObject.h"

namespace modeltest {

struct Request {
    std::wstring operation;                   // "Open", "Extract", ...
    DWORD thread = 0;
    std::wstring path;                        // archive, destination or target path
    ExtractSelection names;                   // Extract
    ArchiveFileList files;                    // Create, Update
    std::vector<uint32_t> indexes;            // Update, Delete
    CompressorProperties settings;            // Create, SetCompressionSettings
    uint64_t volumeSize = 0;                  // Split
};

// An engine object whose listing is given by the test. Every request is recorded; a hook
// may run before each (to block, throw or check something); operations with a callback
// report Start and Finish(answer) as the engine does.
class ScriptedEngine : public IArchiveObject {
public:
    ScriptedEngine();
    ~ScriptedEngine() override;

    bool Open(const std::wstring& path, boost::shared_ptr<IClientCallback> callback) override;
    bool Create(const std::wstring& path, const ArchiveFileList& files, const CompressorProperties& settings,
                boost::shared_ptr<IClientCallback> callback) override;
    bool SetCompressionSettings(const CompressorProperties& settings) override;
    bool Extract(const ExtractSelection& selection, const std::wstring& destination,
                 boost::shared_ptr<IClientCallback> callback) override;
    bool Test(boost::shared_ptr<IClientCallback> callback) override;
    bool MakeSfx(const std::wstring& outputPath, boost::shared_ptr<IClientCallback> callback) override;
    bool Split(uint64_t volumeSize, const std::wstring& destination,
               boost::shared_ptr<IClientCallback> callback) override;
    bool GetItems(boost::shared_ptr<const ArchItemList>& items) override;
    bool Update(const ArchiveFileList& files, const std::vector<uint32_t>& removedItems,
                boost::shared_ptr<IClientCallback> callback) override;
    bool Delete(const std::vector<uint32_t>& items, boost::shared_ptr<IClientCallback> callback) override;
    void Close() override {}
    bool CanUpdate() override;
    bool IsNested() override;
    bool GetFormatName(boost::shared_ptr<std::wstring>& name) override;

    std::vector<Request> Requests();
    std::vector<std::wstring> Operations();

    // Set before the engine is handed over.
    boost::shared_ptr<ArchItemList> items;      // null: GetItems gives no list
    std::wstring formatName = L"zip";          // empty: no name is given
    bool canUpdate = true;
    bool nested = false;
    bool answer = true;                         // what every operation answers
    bool endsOperations = true;                 // false: refuses every operation without a word
    std::function<void(const std::wstring& operation)> hook;
    DWORD destroyedOnThread = 0;
    DWORD* destroyedOnThreadOut = nullptr;      // reported at destruction, for a test that lets go

private:
    bool Record(Request request, const boost::shared_ptr<IClientCallback>& callback);

    std::mutex mutex_;
    std::vector<Request> requests_;
};

ArchItemProperties Record(const std::wstring& path, bool isFolder = false, uint64_t size = 0, uint64_t packed = 0);
boost::shared_ptr<ArchItemList> Records(const std::vector<ArchItemProperties>& records);

// Dispatches the calling thread's messages until done() holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);

// Points the engine library at the format library beside it (once).
void UseEngineBesideTests();

} // namespace modeltest
