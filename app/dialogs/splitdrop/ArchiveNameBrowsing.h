// The archive-name dialog as the split and dropped-files dialogs use it to choose a path.
#pragma once

#include "CompressorInfo.h"

#include <windows.h>

#include <string>

// An archive to create (openMode false) or an existing one (openMode true), starting from path
// (its folder and name). False when cancelled; otherwise path and format are the choice.
bool BrowseForArchive(HWND owner, bool openMode, std::wstring& path, CompressorInfo& format);

// A file of one extension (without its dot), starting from path. False when cancelled.
bool BrowseForFileOfType(HWND owner, const std::wstring& extension, std::wstring& path);
