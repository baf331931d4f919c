// Extracts items of the opened archive into the destination, item by item through the format
// library's extract callback, and reports what went wrong with which item.
#pragma once

#include "LibraryInterfaces.h"
#include "OutputTree.h"
#include "Passwords.h"

#include <string>
#include <vector>

namespace sfx {

enum class EItemFailure {
    UnsafeName,        // nothing of the name was left to write
    CannotCreateFolder,
    CannotCreateFile,
    WriteFailed,
    UnsupportedMethod,
    DataError,
    CrcError,
    WrongPassword,
    UnexpectedEnd,
    Damaged,           // headers error, unavailable data, not an archive
};

struct ItemFailure {
    std::wstring path;   // as the archive stores it
    EItemFailure kind;
    DWORD systemError = 0;
};

struct ExtractReport {
    std::vector<ItemFailure> failures;
    std::vector<UInt32> wrongPasswordItems;   // to be extracted again with another password
    bool cancelled = false;
    bool passwordDeclined = false;
    bool archiveDamaged = false;   // the archive's own error flags, or a failed run
    UInt32 filesWritten = 0;
    UInt32 encryptedFilesWritten = 0;
};

class IExtractProgress {
public:
    virtual void OnTotal(UInt64 total) = 0;
    virtual void OnCompleted(UInt64 completed) = 0;
    virtual void OnItem(const std::wstring& path) = 0;
    virtual bool IsCancelled() = 0;
protected:
    ~IExtractProgress() = default;
};

struct ExtractTarget {
    OutputTree* output = nullptr;
    // The name of an item that stores none (a gzip or bzip2 stream): the archive's own name.
    std::wstring unnamedItemName;
};

// Extracts the listed items (all when the list is empty).
ExtractReport ExtractItems(IInArchive* archive, const std::vector<UInt32>& indices, const ExtractTarget& target,
                           PasswordKeeper& passwords, IExtractProgress& progress);

// Extracts everything; when items fail for a wrong password, asks for another one and
// extracts those items again, until they succeed or the user declines.
ExtractReport ExtractAll(IInArchive* archive, const ExtractTarget& target, PasswordKeeper& passwords,
                         IExtractProgress& progress);

} // namespace sfx
