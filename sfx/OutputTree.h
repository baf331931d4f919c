// The destination folder and everything written below it: folders created part by part,
// files written under a temporary name and renamed once complete, times and attributes.
#pragma once

#include "Handles.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sfx {

struct ItemTimes {
    std::optional<FILETIME> created;
    std::optional<FILETIME> accessed;
    std::optional<FILETIME> modified;
};

// Only the attributes a file may carry over from an archive.
DWORD KeptAttributes(DWORD stored);

// The Windows attributes of an item from what the archive stores: Windows attributes, which
// may carry a POSIX mode in their high half, or a POSIX mode alone. A file its owner may not
// write becomes read-only.
std::optional<DWORD> AttributesFromArchive(std::optional<uint64_t> attributes, std::optional<uint64_t> posixMode,
                                           bool isFolder);

// "\\?\C:\x" for "C:\x", "\\?\UNC\srv\share" for "\\srv\share", so that long names work
// and no part of a name is interpreted.
std::wstring ToLongForm(const std::wstring& fullPath);

class OutputTree {
public:
    // The destination as a full path.
    explicit OutputTree(const std::wstring& destination);

    // Creates the destination with all missing levels; 0 or the system error.
    DWORD CreateRoot();
    // Creates the first count names below the destination; 0 or the system error. A part that
    // exists as a file or as a link fails: nothing is written through a link.
    DWORD CreateFolders(const std::vector<std::wstring>& names, size_t count);
    // The long form of the destination joined with the first count names.
    std::wstring PathOf(const std::vector<std::wstring>& names, size_t count) const;

    // A folder item's times and attributes, applied at the end (writing into a folder changes them).
    void RememberFolder(const std::wstring& path, const ItemTimes& times, std::optional<DWORD> attributes);
    void ApplyFolderProperties();

private:
    struct FolderProperties {
        std::wstring path;
        ItemTimes times;
        std::optional<DWORD> attributes;
    };
    std::wstring destination_;
    std::wstring root_;
    std::set<std::wstring> madeFolders_;
    std::vector<FolderProperties> folders_;
};

// A file being extracted: written under a temporary name in its folder and given its real
// name only when the library reported it complete and intact.
class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile() { Discard(); }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    DWORD Create(const std::wstring& folder);
    HANDLE Handle() const { return file_.Get(); }
    bool IsOpen() const { return file_.Valid(); }

    // Sets the times, closes the file, moves it over finalPath and sets its attributes.
    DWORD Commit(const std::wstring& finalPath, const ItemTimes& times, std::optional<DWORD> attributes);
    void Discard();

private:
    handles::FileHandle file_;
    std::wstring tempPath_;
};

} // namespace sfx
