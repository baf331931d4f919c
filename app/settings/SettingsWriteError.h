// The failure to write the settings file: the archive exception that ISettingManager::Save
// promises, with the file and the system's error code for the report to the user.
#pragma once

#include <boost/archive/archive_exception.hpp>

#include <windows.h>

#include <string>

class SettingsWriteError : public boost::archive::archive_exception {
public:
    // error: the system's error code, 0 when the text could not even be made.
    SettingsWriteError(const std::wstring& path, DWORD error);

    const std::wstring& Path() const { return path_; }
    DWORD ErrorCode() const { return error_; }

private:
    std::wstring path_;
    DWORD error_;
};
