// Which paths name archives: the one rule by which the program and the shell extension read the
// engine's list of archive extensions.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

class ArchiveExtensions {
public:
    // The engine's extensions, without the dot, less those it leaves alone (asked lower-cased).
    ArchiveExtensions(const std::vector<std::wstring>& extensions,
                      const std::function<bool(const std::wstring&)>& isExcluded);

    // The extension of the path's name (the text after its last dot), lower-cased, is one of them.
    // An empty entry of the list stands for names without an extension.
    bool NamesArchive(const std::wstring& path) const;

private:
    std::unordered_set<std::wstring> lowerCased_;
};
