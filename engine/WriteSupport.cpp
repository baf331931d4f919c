/*
 * Creates output files and turns each failure into one client error, lists the existing volumes of
 * a set, and moves finished files into place. A move that fails partway undoes the moves already
 * made.
 */
#include "WriteSupport.h"

#include "CompareNames.h"
#include "ItemHelpers.h"
#include "PathUtils.h"

namespace {

bool IsOnReadOnlyVolume(const std::wstring& path) {
    std::wstring full = path;
    GetFullPath(full);
    wchar_t root[MAX_PATH + 1] = {};
    // Any failure to find the volume or its flags answers false, so the caller reports the general
    // create error.
    if (!::GetVolumePathNameW(full.c_str(), root, MAX_PATH)) return false;
    DWORD flags = 0;
    if (!::GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) return false;
    return (flags & FILE_READ_ONLY_VOLUME) != 0;
}

bool Exists(const std::wstring& path) {
    return ::GetFileAttributesW(ToLongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

std::wstring TemporaryNameFor(const std::wstring& path) {
    return path + L".~rvtmp";
}

bool ReportWriteError(HRESULT code, const std::wstring& subject, IClientCallback& callback) {
    if (code == static_cast<HRESULT>(ERROR_ACCESS_DENIED)) {
        callback.ReportError(subject, ErrorAccessDenied);
        return true;
    }
    if (code == static_cast<HRESULT>(ERROR_DISK_FULL) || code == static_cast<HRESULT>(ERROR_HANDLE_DISK_FULL)) {
        callback.ReportError(subject, ErrorDiskFull);
        return true;
    }
    return false;
}

void ReportCannotCreate(HRESULT code, const std::wstring& path, IClientCallback& callback) {
    if (ReportWriteError(code, path, callback)) return;
    callback.ReportError(path, IsOnReadOnlyVolume(path) ? ErrorOutputVolumeReadOnly : ErrorCannotCreateOutput);
}

handles::ComPtr<COutFileStream> CreateOutputFile(const std::wstring& path, const std::wstring& shownName, bool hidden,
                                                 TemporaryFiles& created, IClientCallback& callback) {
    const std::wstring name = ToLongPath(path);
    ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);  // a leftover hidden temporary file
    ::DeleteFileW(name.c_str());
    handles::ComPtr<COutFileStream> stream(new COutFileStream());
    // On failure the error is reported under `shownName`, a null pointer is returned, and nothing
    // is added to `created`.
    if (!stream->Create(name, true)) {
        ReportCannotCreate(LastErrorResult(), shownName, callback);
        return handles::ComPtr<COutFileStream>();
    }
    // Hidden is set after creation, and `created` lists the long form of the name.
    if (hidden) ::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_HIDDEN);
    created.Add(name);
    return stream;
}

std::vector<std::wstring> ListVolumeSet(const std::wstring& firstVolume) {
    std::vector<std::wstring> volumes;
    std::wstring volume = firstVolume;
    // Numbering starts at 2 for the second volume, and the walk stops at the first gap. With the
    // first and third volumes present, only the first is listed, and a missing first volume gives
    // an empty list.
    for (int number = 2; Exists(volume); ++number) {
        volumes.push_back(volume);
        volume = GetFollowingVolumeName(firstVolume, number);
    }
    return volumes;
}

bool MoveFilesAllOrNothing(const std::vector<std::wstring>& from, const std::vector<std::wstring>& to,
                           std::wstring& conflict) {
    // Every target is checked before anything moves, so a conflict leaves all files where they
    // were.
    for (const std::wstring& target : to)
        if (Exists(target)) {
            conflict = target;
            return false;
        }
    for (size_t i = 0; i < from.size(); ++i) {
        // `MOVEFILE_COPY_ALLOWED` lets a move cross volumes by copying and then deleting.
        if (::MoveFileExW(ToLongPath(from[i]).c_str(), ToLongPath(to[i]).c_str(), MOVEFILE_COPY_ALLOWED)) continue;
        const DWORD error = ::GetLastError();
        // Files already moved go back in reverse order, and failures of those moves are ignored.
        // The first error is restored afterwards, since the moves back overwrite it.
        for (size_t back = i; back-- > 0;)
            ::MoveFileExW(ToLongPath(to[back]).c_str(), ToLongPath(from[back]).c_str(), MOVEFILE_COPY_ALLOWED);
        ::SetLastError(error);
        return false;
    }
    return true;
}

// Both paths are made full first, so different relative forms of one file compare equal.
bool IsSamePath(const std::wstring& a, const std::wstring& b) {
    std::wstring fullA = a, fullB = b;
    GetFullPath(fullA);
    GetFullPath(fullB);
    return CompareNamesNoCase(fullA, fullB) == 0;
}
