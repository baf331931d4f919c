// Names the long commands invent from the paths they are given: the archive that receives the
// files, and the folder an archive is extracted into. The shell extension announces the same
// names in its menu texts.
#pragma once

#include <string>
#include <vector>

// The file name without its last extension; a name ending in "." keeps its dot.
std::wstring GetNameWithoutExtension(const std::wstring& path);

// The name of a new archive for the paths, without extension: "temp" for none, the one path's
// name without extension, or for several the name of the folder holding the first (its own
// name when that folder is a drive).
std::wstring ProposeArchiveName(const std::vector<std::wstring>& paths);

// The folder that holds a path, as the path library forms it ("D:\Data\a.txt" gives "D:\Data",
// "D:\a.txt" gives "D:\"); empty for a bare name.
std::wstring FolderOfPath(const std::wstring& path);

// folder, "\" (unless the folder ends with one), the proposed name and ".zip".
std::wstring ProposeArchivePathIn(const std::wstring& folder, const std::vector<std::wstring>& paths);

// The folder to extract an archive into: its name without up to two extensions
// ("backup.tar.gz" and "my.notes.zip" give "backup" and "my"); "temp" for an empty path.
std::wstring GetArchiveFolderName(const std::wstring& archivePath);

// FolderOfPath(archive), "\" (unless it ends with one) and GetArchiveFolderName(archive).
std::wstring FolderNamedAfter(const std::wstring& archivePath);
