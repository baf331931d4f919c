/*
 * Tries the manager's name first, then adds numeric suffixes until a name is found that is neither
 * pending nor on disk.
 */
#include "TransferFolders.h"

#include "PathUtils.h"
#include "temps/ITempsManager.h"

#include <algorithm>

std::wstring FreshTransferFolder(ITempsManager& temps, const std::vector<std::wstring>& pending)
{
    const std::wstring name = temps.GetUniqueTempPath();
    if (name.empty()) return name;
    const auto taken = [&pending](const std::wstring& candidate) {
        return std::find(pending.begin(), pending.end(), candidate) != pending.end() || FileExists(candidate);
    };
    if (!taken(name)) return name;
    // A taken "x" becomes "x-2", then "x-3", and so on up to "x-999"; if all of these are taken,
    // the result is empty.
    for (unsigned n = 2; n < 1000; ++n) {
        const std::wstring candidate = name + L"-" + std::to_wstring(n);
        if (!taken(candidate)) return candidate;
    }
    return std::wstring();
}
