// Sets of numbered volumes: a first file, then the same name with ".002", ".003", ...
#include "PathUtils.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cwchar>
#include <cwctype>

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

namespace {

// The extension of the path's last element from its last "." on, dot included; npos when the
// last element has none.
size_t ExtensionStart(const std::wstring& path) {
    const size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos) return std::wstring::npos;
    const size_t separator = path.find_last_of(L"\\/");
    if (separator != std::wstring::npos && separator > dot) return std::wstring::npos;
    return dot;
}

bool AllDigits(const std::wstring& text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// Only a positive answer counts: a candidate that cannot be looked at is not taken.
bool IsThere(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

void GetFirstVolumePath(std::wstring& path) {
    const size_t extStart = ExtensionStart(path);
    if (extStart == std::wstring::npos) return;
    std::wstring ext = path.substr(extStart + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });

    std::wstring base = path;   // whose extension the replacement takes the place of
    std::wstring replacement;
    std::wstring digits;
    if (ext == L"rar") {
        // name.partNN.rar: the first volume is name.part01.rar (as many digits).
        base = path.substr(0, extStart);
        const size_t innerStart = ExtensionStart(base);
        if (innerStart == std::wstring::npos || base.size() - innerStart <= 2) return;
        const std::wstring inner = base.substr(innerStart + 1);
        if (inner.compare(0, 4, L"part") != 0 || inner.size() <= 4) return;
        digits = inner.substr(4);
        replacement = L".part" + std::wstring(digits.size() - 1, L'0') + L"1.rar";
    } else {
        if (ext.size() < 3) return;
        if (ext[0] == L'r') {
            replacement = L".rar";
            digits = ext.substr(1);
        } else {
            replacement = L".001";
            digits = ext;
        }
    }
    if (!AllDigits(digits)) return;

    std::wstring candidate = base.substr(0, ExtensionStart(base)) + replacement;
    std::replace(candidate.begin(), candidate.end(), L'/', L'\\');
    if (IsThere(candidate)) path = candidate;
}
