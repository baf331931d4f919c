// The names proposed for what a command makes from the paths it is given: the archive that "add
// to" creates and the folder that "extract to" fills. The shell extension announces them in its
// menu, and Ravo.exe gives them when it runs the command.
#pragma once

#include <string>
#include <vector>

// The file name without its last extension; a name ending in "." keeps its dot.
std::wstring GetNameWithoutExtension(const std::wstring& path);

// The name of a new archive for the paths, without extension: "temp" for none, the one path's
// name without extension, or for several the name of the folder holding the first (its own
// name when that folder is a drive).
std::wstring ProposeArchiveName(const std::vector<std::wstring>& paths);

// The folder to extract an archive into: its name without up to two extensions
// ("backup.tar.gz" and "my.notes.zip" give "backup" and "my"); "temp" for an empty path.
std::wstring GetArchiveFolderName(const std::wstring& archivePath);
