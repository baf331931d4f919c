// The one walk over a folder tree behind every recursive scan of files to add.
//
// Reports the folder itself (as given), then every entry below it with backslashes: files
// always, subfolders only when recurse is set and they can be listed. The walk is depth first
// and enters the most recently found subfolder first. A linked folder (a junction or symbolic
// link) is reported but not entered, so a link back up the tree cannot make the walk endless.
// Errors raised by the action pass to the caller.
#pragma once

#include "Handles.h"
#include "PathUtils.h"

#include <windows.h>

#include <string>
#include <vector>

template <class Action>
void WalkFolderTree(const std::wstring& folder, Action action, bool recurse)
{
    if (IsFolderUnreadable(folder)) return;
    std::vector<std::wstring> stack(1, folder);
    action(folder);
    while (!stack.empty()) {
        std::wstring current = stack.back();
        stack.pop_back();
        for (wchar_t& ch : current)
            if (ch == L'/') ch = L'\\';
        if (!current.empty() && current.back() != L'\\') current += L'\\';

        WIN32_FIND_DATAW data;
        handles::FindHandle find(::FindFirstFileW((current + L"*").c_str(), &data));
        if (!find.Valid()) continue;
        do {
            const std::wstring name(data.cFileName);
            if (name == L"." || name == L"..") continue;
            const std::wstring entry = current + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (!recurse || IsFolderUnreadable(entry)) continue;
                if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) stack.push_back(entry);
                action(entry);
            } else {
                action(entry);
            }
        } while (::FindNextFileW(find.Get(), &data));
    }
}
