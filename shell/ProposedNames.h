// The names the menu announces: the archive that "add to" creates and the folder that
// "extract to" fills. The program invents the same names from the same paths when it runs the
// command.
#pragma once

#include <string>
#include <vector>

namespace ravoshell {

// A path's name without its last extension; its whole name when it has none.
std::wstring ArchiveBaseName(const std::wstring& path);

// "temp" for no path; the one path's base name; for several the name of the first one's folder,
// or the first one's base name when that folder is a drive.
std::wstring ProposeArchiveName(const std::vector<std::wstring>& paths);

// "temp" for an empty path; otherwise its name without up to two extensions
// ("backup.tar.gz" gives "backup", "a.b.c.d" gives "a.b").
std::wstring ProposeFolderName(const std::wstring& path);

} // namespace ravoshell
