// The long-path form ("\\?\") and creation of directory chains through it.
#include "PathUtils.h"

namespace {

const wchar_t kLongPrefix[] = L"\\\\?\\";        // \\?\      (4 characters)
const wchar_t kLongUncPrefix[] = L"\\\\?\\UNC\\"; // \\?\UNC\  (8 characters)
const size_t kLongPrefixLength = 4;
const size_t kLongUncPrefixLength = 8;

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix, size_t length) {
    return text.size() >= length && _wcsnicmp(text.c_str(), prefix, length) == 0;
}

// Where the folders that may need creating begin: after the drive root of
// "\\?\C:\...", or after the server and share of "\\?\UNC\server\share\...",
// which are never created. npos for a text without the long prefix.
size_t FirstCreatableLevel(const std::wstring& longPath) {
    if (StartsWithNoCase(longPath, kLongUncPrefix, kLongUncPrefixLength)) {
        const size_t serverEnd = longPath.find(L'\\', kLongUncPrefixLength);
        if (serverEnd == std::wstring::npos) return longPath.size();
        const size_t shareEnd = longPath.find(L'\\', serverEnd + 1);
        return shareEnd == std::wstring::npos ? longPath.size() : shareEnd + 1;
    }
    if (StartsWithNoCase(longPath, kLongPrefix, kLongPrefixLength))
        return kLongPrefixLength + 3;   // "C:\"
    return std::wstring::npos;
}

bool CreateOneLevel(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr)) return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

} // namespace

std::wstring ToLongPath(const std::wstring& path) {
    // Already long (the UNC form shares the same four first characters): left as it is.
    if (StartsWithNoCase(path, kLongPrefix, kLongPrefixLength)) return path;
    std::wstring full = path;
    if (!GetFullPath(full)) return std::wstring();
    if (full.size() >= 2 && full[0] == L'\\' && full[1] == L'\\')
        return kLongUncPrefix + full.substr(2);
    return kLongPrefix + full;
}

std::wstring WithoutLongPathPrefix(const std::wstring& path) {
    if (StartsWithNoCase(path, kLongUncPrefix, kLongUncPrefixLength)) return L"\\\\" + path.substr(kLongUncPrefixLength);
    if (StartsWithNoCase(path, kLongPrefix, kLongPrefixLength)) return path.substr(kLongPrefixLength);
    return path;
}

bool IsFolderOnDisk(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(ToLongPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateDirectoryTree(const std::wstring& path) {
    const std::wstring longPath = ToLongPath(path);
    const size_t start = FirstCreatableLevel(longPath);
    if (start == std::wstring::npos) return false;
    for (size_t pos = longPath.find(L'\\', start); pos != std::wstring::npos;
         pos = longPath.find(L'\\', pos + 1)) {
        if (!CreateOneLevel(longPath.substr(0, pos))) return false;
    }
    return CreateOneLevel(longPath);
}
