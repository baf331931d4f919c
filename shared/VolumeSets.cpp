// Sets of numbered volumes: a first file, then the same name with ".002", ".003", ...
#include "PathUtils.h"

#include <boost/filesystem/operations.hpp>

#include <cwchar>

// The last extension of the first volume's name replaced by the volume number.
std::wstring VolumeSetMemberName(const std::wstring& firstVolume, unsigned number) {
    if (number <= 1) return firstVolume;
    std::wstring base = firstVolume;
    const size_t nameStart = static_cast<size_t>(FindLastSeparator(base) + 1);
    const size_t dot = base.rfind(L'.');
    if (dot != std::wstring::npos && dot >= nameStart) base.erase(dot);
    wchar_t extension[16];
    swprintf(extension, sizeof(extension) / sizeof(extension[0]), L".%03u", number);
    return base + extension;
}

namespace {

// Calls `visit` for every volume of the set in order. The existence test throws
// boost::filesystem::filesystem_error when it cannot tell (access denied, ...).
template <class Visit>
void ForEachVolume(const std::wstring& firstVolume, Visit visit) {
    if (!boost::filesystem::exists(boost::filesystem::path(firstVolume))) return;
    visit(firstVolume);
    for (unsigned number = 2;; ++number) {
        const std::wstring volume = VolumeSetMemberName(firstVolume, number);
        if (!boost::filesystem::exists(boost::filesystem::path(volume))) return;
        visit(volume);
    }
}

} // namespace

uint64_t GetVolumeSetSize(const std::wstring& firstVolume) {
    uint64_t total = 0;
    ForEachVolume(firstVolume, [&total](const std::wstring& volume) {
        total += boost::filesystem::file_size(boost::filesystem::path(volume));
    });
    return total;
}

void DeleteVolumeSet(const std::wstring& firstVolume) {
    ForEachVolume(firstVolume, [](const std::wstring& volume) { DeleteFileW(volume.c_str()); });
}

std::vector<std::wstring> ListVolumeSetFiles(const std::wstring& firstVolume) {
    std::vector<std::wstring> volumes;
    ForEachVolume(firstVolume, [&volumes](const std::wstring& volume) { volumes.push_back(volume); });
    return volumes;
}
