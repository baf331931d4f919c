// Owns one engine archive object and forwards each operation to it. Constructed, used and
// destroyed only on the worker thread of its ArchiveCoreProxy. Every operation with a callback
// has ended it when the call returns, also one the engine refused without a word of its end.
#pragma once

#include <functional>
#include <string>

#include <boost/shared_ptr.hpp>

#include "ArchiveListing.h"
#include "IArchiveObject.h"

// Makes the engine object; called on the worker at its first use.
typedef std::function<boost::shared_ptr<IArchiveObject>()> EngineMaker;

class ArchiveCoreWrapper {
public:
    explicit ArchiveCoreWrapper(boost::shared_ptr<IArchiveObject> engine);
    // The engine object is made at the first operation, on the worker: the engine's library,
    // loaded at its first call, is then loaded there, never on the thread that made the proxy.
    explicit ArchiveCoreWrapper(EngineMaker makeEngine);
    ArchiveCoreWrapper(const ArchiveCoreWrapper&) = delete;
    ArchiveCoreWrapper& operator=(const ArchiveCoreWrapper&) = delete;

    bool Open(const std::wstring& path, boost::shared_ptr<IClientCallback> callback);
    // The last open succeeded.
    bool IsOpen() const { return opened_; }
    // The engine's name, flags and item tree; never null.
    boost::shared_ptr<ArchiveListing> LoadListing();
    bool Create(const std::wstring& path, const ArchiveFileList& files, const CompressorProperties& settings,
                boost::shared_ptr<IClientCallback> callback);
    bool SetCompressionSettings(const CompressorProperties& settings);
    bool Extract(const ExtractSelection& items, const std::wstring& destination,
                 boost::shared_ptr<IClientCallback> callback);
    void Test(boost::shared_ptr<IClientCallback> callback);
    void MakeSfx(const std::wstring& path, boost::shared_ptr<IClientCallback> callback);
    void Split(uint64_t volumeSize, const std::wstring& path, boost::shared_ptr<IClientCallback> callback);
    bool GetItems(boost::shared_ptr<const ArchItemList>& items);
    bool Update(const ArchiveFileList& files, const std::vector<uint32_t>& indexes,
                boost::shared_ptr<IClientCallback> callback);
    bool Delete(const std::vector<uint32_t>& indexes, boost::shared_ptr<IClientCallback> callback);
    bool CanUpdate();
    bool IsNested();
    std::wstring GetFormatName();

    // Runs a posted operation (bound with copies of its arguments) against this wrapper.
    void Run(const std::function<void(ArchiveCoreWrapper&)>& operation) { operation(*this); }

private:
    IArchiveObject& Engine();

    EngineMaker makeEngine_;
    boost::shared_ptr<IArchiveObject> engine_;
    bool opened_ = false;
};
