/*
 * Builds the list of disk paths and archive names for one file or a folder tree.
 * CreateFileContainer trims the source, adds a lone file or the folder's own entry, then walks the
 * folder, handing each item to AddScannedFile. AddScannedFile derives the archive name and polls
 * the callback. A user stop leaves the walk as a ScanningAbort, which CreateFileContainer swallows
 * so the entries gathered so far stay in out.
 */
#include "FileContainer.h"

#include "FolderWalk.h"
#include "PathUtils.h"

namespace {

// Carries a stop of the user out of the walk.
class ScanningAbort {};

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring WithSlashes(std::wstring path)
{
    for (wchar_t& c : path)
        if (c == L'\\') c = L'/';
    return path;
}

bool IsDriveRoot(const std::wstring& path)
{
    return path.size() == 3 && path[1] == L':' && IsSeparator(path[2]);
}

// "D:\data\" names the folder "D:\data"; a drive root keeps its separator.
std::wstring WithoutTrailingSeparators(std::wstring path)
{
    while (path.size() > 1 && IsSeparator(path.back()) && !IsDriveRoot(path)) path.pop_back();
    return path;
}

bool IsFolder(const std::wstring& path)
{
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring ParentOf(const std::wstring& path)
{
    size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator);
}

std::wstring LeafOf(const std::wstring& path)
{
    size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

void AddScannedFile(const std::wstring& item, const std::wstring& source, FileContainer& out, bool withFolderName,
                    const boost::shared_ptr<IClientCallback>& callback)
{
    // An item naming the source itself is skipped; CreateFileContainer adds the source's own
    // entry, if it gets one.
    if (IsSameFileName(WithSlashes(item), WithSlashes(source))) return;
    const std::wstring parent = WithSlashes(ParentOf(item));
    // Source and parent differ only in separators, so their lengths line up. Source C:\data with
    // item C:\data\sub\a.txt gives parent C:/data/sub, relative /sub and name /sub/a.txt, or
    // data/sub/a.txt with the folder name in front.
    std::wstring relative = parent.size() > source.size() ? parent.substr(source.size()) : std::wstring();
    std::wstring name = relative + L"/" + LeafOf(item);
    if (IsDriveRoot(source)) {
        // Items of a drive root: the root has no name of its own to put in front.
        if (!relative.empty() && relative[0] != L'/') name = L"/" + name;
        name = name.substr(1);
    } else if (withFolderName) {
        name = GetFileNamePart(source) + name;
    }
    out.push_back(std::make_pair(item, name));
    // A throw is the only way out of the walk's visitor; the item found is already in out.
    if (callback && callback->SetCompleted(0) == ResultAbort) throw ScanningAbort();
}

} // namespace

void CreateFileContainer(const std::wstring& sourceText, FileContainer& out, bool withFolderName,
                         boost::shared_ptr<IClientCallback> callback)
{
    const std::wstring source = WithoutTrailingSeparators(sourceText);
    if (!IsFolder(source)) {
        out.push_back(std::make_pair(WithSlashes(source), GetFileNamePart(source)));
        return;
    }
    // A drive root gets no entry, having no name of its own.
    if (withFolderName && !IsDriveRoot(source))
        out.push_back(std::make_pair(WithSlashes(source), GetFileNamePart(source)));
    // Only a user stop is caught here; other exceptions from the walk pass on.
    try {
        ScanFolder(source,
                   [&](const std::wstring& item, DWORD) { AddScannedFile(item, source, out, withFolderName, callback); },
                   true, ListingFailure::Throw);
    } catch (const ScanningAbort&) {
    }
}
