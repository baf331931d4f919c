/*
 * Picks the folder for the settings, falling back to the program's own folder whenever the
 * preferred one cannot be used.
 */
#include "SettingsFolder.h"

#include "PathUtils.h"

#include <boost/filesystem/operations.hpp>

#include <shlobj.h>

std::wstring ChooseSettingsFolder(const std::wstring& base, const std::wstring& fallback)
{
    const std::wstring folder = CombinePath(base, L"Ravo");
    try {
        const boost::filesystem::path path(folder);
        // A file of that name makes is_directory false, so the fallback is used. A filesystem
        // error thrown by exists, create_directories or is_directory also ends in the fallback.
        if (!boost::filesystem::exists(path)) boost::filesystem::create_directories(path);
        if (boost::filesystem::is_directory(path)) return folder;
    } catch (const boost::filesystem::filesystem_error&) {
    }
    return fallback;
}

std::wstring GetSettingsFolder()
{
    return ChooseSettingsFolder(GetSpecialFolderPath(CSIDL_LOCAL_APPDATA), GetModuleDirectory(nullptr));
}
