// Names the long commands invent from the paths they are given: the archive that receives the
// files, and the folder an archive is extracted into. The shell extension announces the same
// names in its menu texts.
#pragma once

#include "ArchiveNameProposals.h"

#include <string>
#include <vector>

// The folder that holds a path, as the path library forms it ("D:\Data\a.txt" gives "D:\Data",
// "D:\a.txt" gives "D:\"); empty for a bare name.
std::wstring FolderOfPath(const std::wstring& path);

// folder, "\" (unless the folder ends with one), the proposed name and ".zip".
std::wstring ProposeArchivePathIn(const std::wstring& folder, const std::vector<std::wstring>& paths);

// FolderOfPath(archive), "\" (unless it ends with one) and GetArchiveFolderName(archive).
std::wstring FolderNamedAfter(const std::wstring& archivePath);
