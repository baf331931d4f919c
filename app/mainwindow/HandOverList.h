// The list of paths that the shell extension hands over to a running main window: the same
// XML document as its list file (a wide XML archive of the serialisation library holding one
// list of paths under the member "value").
#pragma once

#include <string>
#include <vector>

// Reads the paths of the document. The items are read one by one: a document that breaks off
// or is damaged gives the paths read before the fault, and a count that the document does not
// hold never becomes an allocation of that size. Never throws.
std::vector<std::wstring> ReadHandOverList(const std::wstring& document);

// Writes a list as the shell extension does (top element "root"); for tests and tools.
std::wstring WriteHandOverList(const std::vector<std::wstring>& paths);
