// The paths one add has taken so far, as a tree of their components. An entry checked later
// meets the earlier ones as it meets the archive's items: names compare as Windows compares the
// names of files (IsSameFileName), a folder keeps the spelling of the first entry through it,
// and a path taken earlier is met as the item it will be. So one add never stores two paths
// that are one file on Windows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PathUtils.h"

class AddedPaths {
public:
    // What an entry of the add stands for, as the item it will be.
    struct Entry {
        size_t index = 0;   // in the add's list of kept entries
        bool isFolder = false;
        FILETIME modified = {};
        uint64_t size = 0;
    };

    struct Meeting {
        enum Outcome {
            Free,    // no earlier entry has the path, nor stands in its way
            Taken,   // an earlier entry of the same kind has the path
            Clash    // an earlier entry of the other kind stands on the path
        };
        Outcome outcome = Free;
        Entry earlier;        // Taken: the earlier entry
        std::wstring path;    // Taken and Clash: the earlier entry's path, components joined by "\"
    };

    // Spells the components as the earlier entries spell them (those they share) and tells how
    // the entry meets them.
    Meeting Meet(std::vector<std::wstring>& components, bool isFolder) const;
    // The components are taken by the entry; an earlier entry of that path gives way to it.
    void Take(const std::vector<std::wstring>& components, const Entry& entry);

private:
    struct Node {
        std::wstring name;
        bool named = false;   // an entry has this path; otherwise a folder on the way to one
        Entry entry;          // when named
        std::map<std::wstring, std::unique_ptr<Node>, FileNameOrder> children;
    };

    Node root_;
};
