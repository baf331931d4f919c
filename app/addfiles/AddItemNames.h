// How the paths of files to add become their names inside the archive. Names inside the
// archive join their elements with '/'.
#pragma once

#include <string>

namespace addnames {

// The last element of a path.
std::wstring LastElement(const std::wstring& path);
// The path without its root: D:\data\a.txt gives data/a.txt, \\server\share\a.txt gives
// share/a.txt.
std::wstring WithoutRoot(const std::wstring& path);
// The parent folder in generic form: '/' separators, no trailing '/' except in a drive root
// (D:/). Empty for a path of one element.
std::wstring GenericParent(const std::wstring& path);
// The parent folder with backslashes; a drive root keeps its backslash (D:\).
std::wstring NativeParent(const std::wstring& path);
// The name below base (a generic parent folder): the parent's part after base, '/', and the
// last element. Directly in a drive root the leading '/' is left out.
std::wstring BelowBase(const std::wstring& path, const std::wstring& base);
// Equal as paths, element by element, '\' and '/' both separating.
bool IsSameElements(const std::wstring& a, const std::wstring& b);

} // namespace addnames
