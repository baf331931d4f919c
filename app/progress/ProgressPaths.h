// How the operations show paths: the platform's separators for complete paths, and the
// parts of a path their messages name (root, folder, leaf).
#pragma once

#include <string>

namespace progress_paths {

// The path as the user reads it: without the long-path prefix, every "/" turned into "\".
std::wstring Native(const std::wstring& path);
// A drive or server and a root folder: E:\x, \\server\share\x.
bool IsComplete(const std::wstring& path);
// E:\ or \\server\share\ of a complete path; empty otherwise.
std::wstring RootPath(const std::wstring& path);
// The last element, and what stands before it (without the separator).
std::wstring Leaf(const std::wstring& path);
std::wstring Parent(const std::wstring& path);

} // namespace progress_paths
