// Output names of an extraction are item paths from the archive, which a hostile archive
// can fill with "..", drive letters, stream names or device names. These helpers turn such
// a name into a relative path that stays below the destination folder, by the same rule the
// engine and the self-extractor use for the items they write.
#pragma once

#include <string>

// The item path sanitised into names below the destination, joined with "\"; empty when no
// name is left.
std::wstring MakeSafeOutputName(const std::wstring& name);

// A destination folder in its full form, to test many output paths against.
class DestinationFolder {
public:
    explicit DestinationFolder(const std::wstring& folder);
    // True when the full form of path lies inside the folder (not the folder itself).
    bool Contains(const std::wstring& path) const;
private:
    std::wstring full_;   // with a trailing separator; empty when the folder has no full form
};

bool IsPathInsideFolder(const std::wstring& folder, const std::wstring& path);
