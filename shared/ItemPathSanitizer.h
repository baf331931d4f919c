// Turns an item's stored path into folder and file names that stay inside the destination
// folder, whatever the archive holds. Used wherever items of an archive are written to disk.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The names to create below the destination, outermost first. Separators of both kinds split
// the path; drive letters, device prefixes, empty, "." and ".." parts are dropped; characters
// Windows does not allow in a name (the stream separator ':' among them) become '_'; trailing
// dots and spaces are removed; device names such as "CON" or "nul.txt" get a leading '_'.
// Nothing when no name is left.
std::optional<std::vector<std::wstring>> SanitizeItemPath(const std::wstring& itemPath);

// The names joined with '\'.
std::wstring JoinNames(const std::vector<std::wstring>& names);

bool IsReservedDeviceName(const std::wstring& name);
