/*
 * Window-free rules of the add-files dialog: splitting the Open dialog's file buffer into paths,
 * reading the volume-size box into an index and a number, choosing the mode button's caption, and
 * walking a folder for the matches of a mask. Each function works only on its arguments, so the
 * dialog code can call them in any order.
 */
#include "AddFilesDlgRules.h"

#include "FolderWalk.h"
#include "progress/ops/OperationChecks.h"
#include "resource.h"

#include <cwchar>
#include <cstdlib>

namespace addfiles {

std::vector<std::wstring> ParseSelectedFiles(const wchar_t* buffer, size_t size, bool multiSelect)
{
    std::vector<std::wstring> files;
    if (!buffer || size == 0) return files;
    const wchar_t* end = buffer + size;
    // Reads one string from at up to its terminator or the buffer's end, whichever comes first, so
    // a buffer without a final terminator still yields its last characters.
    auto next = [end](const wchar_t* at) {
        const wchar_t* stop = at;
        while (stop < end && *stop) ++stop;
        return std::wstring(at, stop);
    };
    const std::wstring first = next(buffer);
    if (first.empty()) return files;
    if (!multiSelect) {
        files.push_back(first);
        return files;
    }
    // Names start after the first string's terminator, and the loop stops at the empty string that
    // ends the list or at the buffer's end. Example: "C:\dir", "a.txt", "b.txt", "" gives
    // C:\dir\a.txt and C:\dir\b.txt.
    for (const wchar_t* at = buffer + first.size() + 1; at < end && *at;) {
        const std::wstring name = next(at);
        std::wstring folder = first;
        // A folder that already ends in a separator, such as the drive root C:\, gets no second
        // one.
        if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
        files.push_back(folder + name);
        at += name.size() + 1;
    }
    // No name after the first string means a single selection, whose first string is already the
    // full path.
    if (files.empty()) files.push_back(first);
    return files;
}

int VolumeSizeIndex(bool split, int selection, const std::wstring& selectedText, const std::wstring& boxText,
                    int presetCount)
{
    if (!split) return -1;
    // With nothing chosen, the box's text is compared with an empty string, so any typed text
    // counts as a size of the user's own. Example: presetCount 5, selection 2 with text "700 MB"
    // and a box reading "650" gives 6.
    const std::wstring chosen = selection >= 0 ? selectedText : std::wstring();
    if (boxText != chosen) return presetCount + 1;
    return selection;
}

double VolumeSizeNumber(bool split, const std::wstring& boxText)
{
    if (!split) return 0;
    // wcstod reads the leading number and stops at the first character that cannot continue it, so
    // "650 MB" gives 650.
    return std::wcstod(boxText.c_str(), nullptr);
}

int AddModeButtonCaption(int addMode)
{
    switch (addMode) {
    case 1: return IDS_ADD_BUTTON_MOVE;
    case 2: return IDS_ADD_BUTTON_FRESHEN;
    case 3: return IDS_ADD_BUTTON_UPDATE;
    default: return IDS_ADD_BUTTON_ADD;
    }
}

bool OffersMaskOptions(const std::wstring& typedName, bool maskOptionsAllowed)
{
    return maskOptionsAllowed && typedName.find_first_of(L"*?") != std::wstring::npos;
}

void ForEachMaskMatch(const std::wstring& folder, const std::wstring& mask, bool recurse,
                      const boost::function<void(const std::wstring&)>& step)
{
    ScanFolder(
        folder,
        [&](const std::wstring& path, DWORD) {
            // Only a non-negative result of MatchWildcard counts as a match.
            if (MatchWildcard(path, mask, true) >= 0) step(path);
        },
        recurse);
}

} // namespace addfiles
