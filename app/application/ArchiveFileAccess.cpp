#include "ArchiveFileAccess.h"

#include "Handles.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

int CheckArchiveFileAccess(const std::wstring& path, bool writeCheck)
{
    handles::FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        switch (::GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
        case ERROR_NETWORK_UNREACHABLE:
            return FileMissing;
        case ERROR_SHARING_VIOLATION:
            return FileInUse;
        case ERROR_ACCESS_DENIED:
            return FileAccessDenied;
        default:
            return FileAccessOtherError;
        }
    }
    if (writeCheck) {
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return FileAccessDenied;
    }
    return FileAccessible;
}

namespace {

// The extension of the path's last element from its last "." on, dot included; npos when the
// last element has none.
size_t ExtensionStart(const std::wstring& path)
{
    const size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos) return std::wstring::npos;
    const size_t separator = path.find_last_of(L"\\/");
    if (separator != std::wstring::npos && separator > dot) return std::wstring::npos;
    return dot;
}

bool AllDigits(const std::wstring& text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

void GetFirstVolumePath(std::wstring& path)
{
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
    if (Exists(candidate)) path = candidate;
}
