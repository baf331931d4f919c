// The engine's view of one archive: open or create it, list, extract, test, change,
// split it and write a self-extracting copy. Created by CreateArchiveObject and used by
// one thread at a time. No operation throws; details arrive through the client callback.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "ArchItemProperties.h"
#include "CompressorProperties.h"
#include "IClientCallback.h"

// Pairs of (path on disk, path inside the archive).
typedef std::vector<std::pair<std::wstring, std::wstring>> ArchiveFileList;
// Item index -> output path below the destination folder.
typedef std::map<uint32_t, std::wstring> ExtractSelection;
typedef std::vector<ArchItemProperties> ArchItemList;

class IArchiveObject {
public:
    virtual bool Open(const std::wstring& path, boost::shared_ptr<IClientCallback> callback) = 0;
    virtual bool Create(const std::wstring& path, const ArchiveFileList& files,
                        const CompressorProperties& settings,
                        boost::shared_ptr<IClientCallback> callback) = 0;
    virtual bool SetCompressionSettings(const CompressorProperties& settings) = 0;
    virtual bool Extract(const ExtractSelection& selection, const std::wstring& destination,
                         boost::shared_ptr<IClientCallback> callback) = 0;
    virtual bool Test(boost::shared_ptr<IClientCallback> callback) = 0;
    virtual bool MakeSfx(const std::wstring& outputPath, boost::shared_ptr<IClientCallback> callback) = 0;
    virtual bool Split(uint64_t volumeSize, const std::wstring& destination,
                       boost::shared_ptr<IClientCallback> callback) = 0;
    virtual bool GetItems(boost::shared_ptr<const ArchItemList>& items) = 0;
    virtual bool Update(const ArchiveFileList& files, const std::vector<uint32_t>& removedItems,
                        boost::shared_ptr<IClientCallback> callback) = 0;
    virtual bool Delete(const std::vector<uint32_t>& items, boost::shared_ptr<IClientCallback> callback) = 0;
    virtual void Close() = 0;
    virtual bool CanUpdate() = 0;
    virtual bool IsNested() = 0;
    virtual bool GetFormatName(boost::shared_ptr<std::wstring>& name) = 0;
    virtual ~IArchiveObject() {}
};
