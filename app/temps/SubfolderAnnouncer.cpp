#include "SubfolderAnnouncer.h"

#include "Handles.h"

#include <windows.h>

#include <vector>

void AnnounceSubfolders(const std::wstring& folder)
{
    std::vector<std::wstring> pending(1, folder);
    while (!pending.empty()) {
        const std::wstring current = pending.back();
        pending.pop_back();
        WIN32_FIND_DATAW data;
        handles::FindHandle find(::FindFirstFileW((current + L"\\*").c_str(), &data));
        if (!find.Valid()) continue;
        do {
            const std::wstring name(data.cFileName);
            if (name == L"." || name == L".." || !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
                (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            const std::wstring subfolder = current + L"\\" + name;
            handles::FileHandle opened(::CreateFileW(subfolder.c_str(), FILE_LIST_DIRECTORY,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            pending.push_back(subfolder);
        } while (::FindNextFileW(find.Get(), &data));
    }
}
