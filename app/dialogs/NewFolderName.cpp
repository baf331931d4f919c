/*
 * Decides whether a folder name is unusable on Windows by checking, in order, that it is not
 * empty, each of its characters, its last character, and the part before its first dot against the
 * device names.
 */
#include "NewFolderDlg.h"

#include "PathUtils.h"

#include <windows.h>

#include <cwchar>

namespace {

// The names the system keeps for devices; a file or folder cannot take them.
const wchar_t* const kDeviceNames[] = {L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2", L"COM3", L"COM4",
                                       L"COM5", L"COM6", L"COM7", L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3",
                                       L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9"};

bool IsForbiddenCharacter(wchar_t c)
{
    // c < 32 is tested first, so the null character, which wcschr would match as the string's
    // terminator, is already refused.
    return c < 32 || std::wcschr(L"<>:\"/\\|*?", c) != nullptr;
}

bool IsDeviceName(std::wstring stem)
{
    // Trailing blanks are removed before the compare, so "COM1 " matches COM1. A stem made only of
    // blanks becomes empty and matches no device.
    const size_t end = stem.find_last_not_of(L' ');
    stem.erase(end == std::wstring::npos ? 0 : end + 1);
    for (const wchar_t* device : kDeviceNames)
        if (IsSameFileName(stem, device)) return true;
    return false;
}

} // namespace

bool IsInvalidFolderName(const std::wstring& name)
{
    if (name.empty()) return true;
    for (wchar_t c : name)
        if (IsForbiddenCharacter(c)) return true;
    const wchar_t last = name.back();
    if (last == L' ' || last == L'.') return true;
    // With no dot, find gives npos and the whole name is the stem.
    return IsDeviceName(name.substr(0, name.find(L'.')));
}
