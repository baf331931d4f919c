// One archive file as the program sees it: its engine object (behind the proxy that runs
// every engine call on the archive's worker thread), the tree of items built from the
// engine's item list, the folder the user looks at, its name, format and capability flags.
// Created with new and owned through boost::shared_ptr; never copied.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "ArchiveCoreProxy.h"
#include "ArchiveListing.h"
#include "ArchiveItem.h"
#include "CompressorInfo.h"
#include "CompressorProperties.h"
#include "IClientCallback.h"

// The engine refused to open the archive.
class ArchiveWrongException {};
// A new archive was asked for, but no file was left to write or the user stopped its check;
// nothing was written and the callback has been ended.
class ArchiveNotCreatedException {};

// A selection of items (the name ArchiveItemList belongs to the archive view's list model).
typedef std::vector<boost::shared_ptr<ArchiveItem>> ArchiveItemVector;
typedef std::set<boost::shared_ptr<ArchiveItem>> ArchiveItemSet;

class Archive {
public:
    // Opens an existing archive. With async set the engine's open runs on the worker and its
    // outcome reaches the callback; otherwise ArchiveWrongException when the engine refuses.
    Archive(const std::wstring& path, boost::shared_ptr<IClientCallback> callback, bool async);
    // A new archive from a list of (path on disk, path inside the archive). An empty list
    // writes nothing until the first AddFiles.
    Archive(const std::wstring& path, const CompressorProperties& settings,
            boost::shared_ptr<IClientCallback> callback,
            const std::vector<std::pair<std::wstring, std::wstring>>& files);
    // The same over a given engine object (another implementation of the engine's interface).
    Archive(boost::shared_ptr<IArchiveObject> engine, const std::wstring& path,
            boost::shared_ptr<IClientCallback> callback, bool async);
    Archive(boost::shared_ptr<IArchiveObject> engine, const std::wstring& path, const CompressorProperties& settings,
            boost::shared_ptr<IClientCallback> callback,
            const std::vector<std::pair<std::wstring, std::wstring>>& files);
    // The same with the engine object made by makeEngine, on the worker, at the first operation.
    Archive(EngineMaker makeEngine, const std::wstring& path, boost::shared_ptr<IClientCallback> callback, bool async);
    Archive(EngineMaker makeEngine, const std::wstring& path, const CompressorProperties& settings,
            boost::shared_ptr<IClientCallback> callback,
            const std::vector<std::pair<std::wstring, std::wstring>>& files);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Reloads format name, flags and the item tree; false when the engine gives no list. The
    // engine calls and the tree building run on the worker; the caller waits.
    bool Refresh();
    // What the end of an operation asks for: Refresh, unless the listing was loaded after the
    // last operation asked of the engine (the end of an open finds the tree its open loaded).
    bool RefreshAfterOperation();
    // Posted behind the operations queued before (the open): the listing is loaded on the
    // worker and goes to loaded, there; null when the last open failed.
    void LoadListingInBackground(std::function<void(boost::shared_ptr<ArchiveListing>)> loaded);
    // GUI thread: ended runs there once every operation asked of the archive so far has ended,
    // behind what those operations queued for it (their ends among them).
    void AfterOperations(std::function<void()> ended);
    // Takes a listing this archive loaded, as Refresh does; false when it holds no item list.
    // On the thread that owns the tree (the GUI thread once the model holds the archive).
    bool InstallListing(const boost::shared_ptr<ArchiveListing>& listing);
    // The archive has just been written as numbered volumes.
    void MarkAsVolumeSet();

    // Navigation and queries
    boost::shared_ptr<ArchiveFolder> GetRootFolder() const { return root_; }
    boost::shared_ptr<ArchiveFolder> GetCurrentFolder();
    bool SetCurrentFolder(boost::shared_ptr<ArchiveItem> item);
    bool SetCurrentFolder(const std::wstring& path);
    ArchiveItemSet GetItems(boost::shared_ptr<ArchiveItem> item);
    ArchiveItemSet GetAllFiles();
    bool IsEmpty();
    bool HasFolders() const;
    uint32_t GetFilesCount(boost::shared_ptr<ArchiveFolder> folder) const;
    uint64_t GetFilesSize(boost::shared_ptr<ArchiveFolder> folder) const;
    uint64_t GetPackedFilesSize(boost::shared_ptr<ArchiveFolder> folder) const;
    int32_t GetCompressionRatio() const;
    boost::shared_ptr<ArchiveItem> FindItem(const std::wstring& path, bool foldersOnly);
    std::wstring GetRelativePath(boost::shared_ptr<ArchiveItem> item, boost::shared_ptr<ArchiveFolder> base);
    bool GetCompressorInfo(CompressorInfo& out) const;
    std::wstring GetPath() const;
    const std::wstring& GetFileName() const { return fileName_; }
    const std::wstring& GetFolder() const { return folder_; }
    std::wstring GetFormatName() const { return formatName_; }
    bool CanUpdate() const { return canUpdate_; }
    bool IsNested() const { return nested_; }
    bool IsCreated() const { return created_; }

    // Operations. None returns a result: the engine's outcome arrives through the callback.
    // Output names are made safe first: none leaves the destination folder.
    void Extract(const std::wstring& destination, const std::map<uint32_t, std::wstring>& items,
                 boost::shared_ptr<IClientCallback> callback, bool async);
    void ExtractSelection(const std::wstring& destination, const ArchiveItemVector& items,
                          boost::shared_ptr<IClientCallback> callback, bool async);
    void ExtractItems(const std::wstring& destination, boost::shared_ptr<IClientCallback> callback, bool async);
    void DeleteItems(const ArchiveItemVector& items, boost::shared_ptr<IClientCallback> callback);
    void Test(boost::shared_ptr<IClientCallback> callback);
    void MakeSfx(const std::wstring& path, boost::shared_ptr<IClientCallback> callback);
    // A volume size of 0 merges the volumes into one archive.
    void Split(uint64_t volumeSize, const std::wstring& path, boost::shared_ptr<IClientCallback> callback);
    void AddFiles(const std::vector<std::pair<std::wstring, std::wstring>>& files, bool addNew,
                  const CompressorProperties& settings, boost::shared_ptr<IClientCallback> callback, bool async,
                  bool intoCurrentFolder);
    void CreateFolder(const std::wstring& parentFolderPath, const std::wstring& name,
                      boost::shared_ptr<IClientCallback> callback);

private:
    typedef std::vector<std::pair<std::wstring, std::wstring>> FileList;

    void InitCommon(const std::wstring& path);
    void RetrieveSubItems(boost::shared_ptr<ArchiveItem> item, ArchiveItemVector& out);
    void RetrieveAllSubItems(const ArchiveItemVector& items, ArchiveItemVector& out);
    // Ends, as a failure, an operation that stops before any engine request.
    static void EndUnstarted(const boost::shared_ptr<IClientCallback>& callback);
    // False when the user stopped the check.
    bool CheckFiles(const FileList& files, std::vector<uint32_t>& replaced, FileList& kept, bool addNew);

    boost::shared_ptr<ArchiveFolder> root_;
    boost::shared_ptr<ArchiveFolder> currentFolder_;
    bool listed_ = false;          // the tree came from an item list,
    unsigned listedAt_ = 0;        // loaded at this change count of the proxy
    boost::shared_ptr<IClientCallback> callback_;
    ArchiveCoreProxy proxy_;
    std::wstring formatName_;
    std::wstring fileName_;
    std::wstring folder_;
    bool canUpdate_ = false;
    bool nested_ = false;
    bool created_ = true;
};
