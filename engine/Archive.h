// The engine's archive object behind IArchiveObject.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "Codecs.h"
#include "FileStreams.h"
#include "IArchiveObject.h"

class COpenArchiveCallbackImpl;
class TemporaryFiles;

// Holds at most one open archive; handler_ lists the items, and when a volume set holds the real
// archive, outerHandler_ keeps the set's handler open beside it.
class Archive final : public IArchiveObject {
public:
    Archive();
    ~Archive() override;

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
    void Close() override;
    bool CanUpdate() override;
    bool IsNested() override;
    bool GetFormatName(boost::shared_ptr<std::wstring>& name) override;

    // Inner steps shared by the operations that reopen the archive after writing it.
    bool OpenFile(const std::wstring& path);
    // On success sets handler_, the format fields and password_; on failure clears handler_.
    bool OpenWithCodecs(const std::wstring& fileName, IInStream* stream, COpenArchiveCallbackImpl* openCallback);
    // Expects handler_ to be open; on success handler_ is the inner archive's handler and
    // outerHandler_ the set's.
    void OpenInnerArchive(COpenArchiveCallbackImpl* openCallback);
    // Returns false when nothing is open; otherwise reads the items once and keeps them.
    bool LoadItems();

private:
    // Writing: ArchiveWrite.cpp, ArchiveSfxSplit.cpp
    std::vector<Int32> KeptItems(const std::vector<uint32_t>& leaveOut);
    // Whether the open handler can write its items again (a format with a writer).
    bool CanRewrite();
    bool CheckWritable(IClientCallback& callback);
    HRESULT WriteItems(IOutStream* stream, const ArchiveFileList& files, const std::vector<Int32>& kept,
                       boost::shared_ptr<IClientCallback> callback, UInt32 attributeMask, bool encrypt);
    bool ReplaceArchive(const std::wstring& newFile, IClientCallback& callback);
    bool ReplaceWithVolumes(const std::wstring& newFirstVolume, const std::wstring& targetFirstVolume,
                            IClientCallback& callback);

    handles::ComPtr<CCodecs> registry_;   // held while the object lives: handlers come from its libraries
    // Closed by Close but released only when replaced or on destruction.
    handles::ComPtr<CInFileStream> inStream_;
    handles::ComPtr<IInArchive> handler_;
    // Set only while an inner archive is open.
    handles::ComPtr<IInArchive> outerHandler_;
    // Path given to items whose own path is empty.
    std::wstring defaultItemName_;
    std::wstring archivePath_;
    uint64_t volumeSize_;
    // Taken from the format on open; false when nested or closed.
    bool updatable_;
    // True from a successful OpenFile until Close.
    bool open_;
    bool selfExtracting_;
    std::wstring formatName_;
    bool encrypt_;
    uint32_t attributeMask_;
    // The password last accepted; Close keeps it.
    std::wstring password_;
    bool settingsRefused_ = false;   // the handler refused the last compression settings
    // Null until LoadItems; shared with callers as a const list.
    boost::shared_ptr<ArchItemList> items_;
    // Set only while Open runs.
    boost::shared_ptr<IClientCallback> openCallback_;
};
