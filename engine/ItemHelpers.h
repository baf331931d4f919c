// Small services that the archive object and the format-library callbacks share:
// item records, disk file information, default item names, volume sets, folder chains
// and the list of files an operation must not leave behind.
#pragma once

#include <string>
#include <vector>

#include "ArchItemProperties.h"
#include "FormatInterfaces.h"

// The current time as the item records hold times (UTC, millisecond steps).
FILETIME UtcNow();

// Fills a record from item `index` of an open handler; false only without a handler. Times
// the item does not store are the current time, or `now` where the caller took it once for
// a whole list.
bool FillItemProperties(IInArchive* handler, UInt32 index, ArchItemProperties& record);
bool FillItemProperties(IInArchive* handler, UInt32 index, ArchItemProperties& record, const FILETIME& now);
// Single properties of a record, for callers that need no more (a test): the path, in the
// normal form, and the encryption flag.
bool ReadItemPath(IInArchive* handler, UInt32 index, ArchItemProperties& record);
bool ReadItemEncrypted(IInArchive* handler, UInt32 index, ArchItemProperties& record);
// One time of item `index` (ItemProp::ModificationTime, ...); false when the item stores none.
bool ReadStoredTime(IInArchive* handler, UInt32 index, PROPID id, FILETIME& out);

// Cuts the path at every '\' and '/', drops empty parts and joins them with '\'.
void NormalizeItemPath(ArchItemProperties& record);

// Fills a record from a file or folder on disk.
bool ReadDiskFileInfo(ArchItemProperties& record, const std::wstring& diskPath);
// Fills a record from what the system answered about the file or folder at diskPath.
void FillFromDiskData(ArchItemProperties& record, const WIN32_FILE_ATTRIBUTE_DATA& data, const std::wstring& diskPath);

// Gives an extracted file or folder the record's attributes and modification time.
bool ApplyDiskFileInfo(const ArchItemProperties& record, const std::wstring& diskPath);

// The name of the single item of an archive that stores no names.
std::wstring GetDefaultItemName(const std::wstring& archiveFileName, const std::wstring& extension,
                                const std::wstring& addExtension);

// The name of volume `number` (2, 3, ...) of the set whose first volume is `firstVolume`.
std::wstring GetFollowingVolumeName(const std::wstring& firstVolume, int number);

// Moves the first volume and its followers into `destinationFolder`; stops at the first
// missing volume, and fails at the first move that fails.
bool MoveVolumeSet(const std::wstring& destinationFolder, const std::wstring& firstVolume);

// Creates the folder chain of an extracted folder item (the path as given, no long form).
bool CreateComplexFolder(const std::wstring& path);

// Files that an operation creates and deletes again unless told to keep them.
class TemporaryFiles {
public:
    TemporaryFiles() = default;
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;
    ~TemporaryFiles() { Clear(); }

    void Add(const std::wstring& path) { paths_.push_back(path); }
    // Keeps the files: they are no longer deleted.
    void Forget() { paths_.clear(); }
    // Deletes every listed file, the most recently added first.
    void Clear();
    const std::vector<std::wstring>& Paths() const { return paths_; }

private:
    std::vector<std::wstring> paths_;
};
