// Where the files of one view request go below its view folder. The files come from anywhere in
// the archive (the flat list shows every file), so two of them may have one name; they must not
// land on one path, or the second would replace the first and be opened under its name.
#pragma once

#include <string>
#include <vector>

// For each item path inside the archive, its path below the view folder, made safe as every
// extracted name is; empty where nothing of it is left. A file whose name no other file of the
// request has (without regard to case, as the file system compares) goes straight into the
// folder under its name; files that share a name keep their folder path inside the archive.
// Where even that path is taken (folders that differ only in case, or a file standing where
// another needs a folder), the later file goes below a numbered folder: "2\a\n.txt".
std::vector<std::wstring> ViewPathsBelowFolder(const std::vector<std::wstring>& itemPaths);
