// The list of paths that the extension hands to the program: the XML document of the program's
// list wrapper (top element "root", one member "value" holding the paths), as a list file in the
// temporary folder or as the text of a hand-over message.
#pragma once

#include <string>
#include <vector>

namespace ravoshell {

// The document with the line break between its lines and none after the last one. Special
// characters of a path are written as entities.
std::wstring ListDocument(const std::vector<std::wstring>& paths, const std::wstring& lineBreak);

// Writes the document (UTF-8, CR LF) into a new file of the temporary folder named by a new GUID
// and returns its path. Throws std::runtime_error when the file cannot be written.
std::wstring WriteListFile(const std::vector<std::wstring>& paths);

} // namespace ravoshell
