// The list of paths that the shell extension hands to the program: read from the list file
// named on the command line (and deleted), or from the text of a hand-over message.
#pragma once

#include <string>
#include <vector>

struct ShellFileList {
    std::vector<std::wstring> paths;   // in the document's order, as they stand
    bool isListDocument = false;       // the document's header is that of a list
    bool whole = false;                // exactly the announced paths and the list's end were read

    // A list that can be acted on: whole, and no path in it is empty.
    bool IsUsable() const;
};

// Parses a list document given as UTF-16 text. A document that breaks off or goes wrong keeps
// the paths read before the fault and is not whole; nothing escapes.
ShellFileList ParseShellList(const std::wstring& document);

// Reads a list file (UTF-8). The file is deleted after reading when it is a list document that
// lies in the temporary folder, whether or not it was whole; any other file stays untouched.
// A file that cannot be read gives an empty list that is not a list document.
ShellFileList ReadShellFileList(const std::wstring& path);
