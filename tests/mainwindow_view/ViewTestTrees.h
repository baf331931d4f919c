// Item trees built by hand for the view's tests.
#pragma once

#include "model/ArchiveItem.h"

#include <boost/make_shared.hpp>

#include <string>

namespace viewtest {

// The facts that File copies onto a new ArchiveFile. Each one defaults to zero or false, so a test
// sets only the facts it checks.
struct FileFacts {
    uint64_t size = 0;
    uint64_t packed = 0;
    uint32_t crc = 0;
    uint32_t attributes = 0;
    bool encrypted = false;
    uint64_t modified = 0;   // FILETIME as one number
};

// Splits the 64-bit value into the two halves of FILETIME. For example, 0x0000000200000005 gives
// dwHighDateTime 2 and dwLowDateTime 5.
inline FILETIME Time(uint64_t value)
{
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(value);
    time.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return time;
}

class Tree {
public:
    // Folder and File ask IsRoot of the parent, so that items placed directly under this root get
    // an empty base path.
    boost::shared_ptr<ArchiveFolder> root = boost::make_shared<ArchiveFolder>(L"\\");

    boost::shared_ptr<ArchiveFolder> Folder(const boost::shared_ptr<ArchiveFolder>& parent, const std::wstring& name,
                                            int32_t index = -1, uint64_t modified = 0)
    {
        auto folder = boost::make_shared<ArchiveFolder>(name);
        folder->SetIndex(index);
        folder->SetModifiedTime(Time(modified));
        // Under the root, a folder's path is its bare name. Deeper down it is the parent's path, a
        // backslash and the name, so old under docs becomes docs\old.
        std::wstring parentPath = parent->IsRoot() ? std::wstring() : parent->GetFolderPath() + L"\\";
        folder->SetFolderPath(parentPath + name);
        parent->AddChild(folder);
        return folder;
    }

    boost::shared_ptr<ArchiveFile> File(const boost::shared_ptr<ArchiveFolder>& parent, const std::wstring& name,
                                        const FileFacts& facts = FileFacts())
    {
        auto file = boost::make_shared<ArchiveFile>(name);
        file->SetSize(facts.size);
        file->SetPackedSize(facts.packed);
        file->SetCRC(facts.crc);
        file->SetAttributes(facts.attributes);
        file->SetEncrypted(facts.encrypted);
        file->SetModifiedTime(Time(facts.modified));
        // A file stores its parent's folder path, without its own name.
        file->SetFolderPath(parent->IsRoot() ? std::wstring() : parent->GetFolderPath());
        parent->AddChild(file);
        return file;
    }
};

} // namespace viewtest
