// The temporary folders into which dragged and copied items are extracted.
#pragma once

#include <string>
#include <vector>

class ITempsManager;

// A fresh name inside the open archive's temporary folder, not created, and none of the names
// still pending for another drag or copy (two asks within one millisecond get the same name
// from the manager). Empty without the archive's folder.
std::wstring FreshTransferFolder(ITempsManager& temps, const std::vector<std::wstring>& pending);
