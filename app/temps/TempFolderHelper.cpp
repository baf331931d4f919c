/*
 * Makes a folder tree on construction and deletes it on destruction unless kept.
 */
#include "TempFolderHelper.h"

#include "PathUtils.h"

TempFolderHelper::TempFolderHelper(const std::wstring& path)
{
    if (!path.empty() && CreateDirectoryTree(path)) path_ = path;
}

TempFolderHelper::~TempFolderHelper()
{
    if (!path_.empty() && !keep_) DeleteDirectoryTree(path_);
}
