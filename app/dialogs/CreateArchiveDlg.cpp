/*
 * Asks for an archive to open with the common open dialog. DoModal builds the filter list from the
 * engine's extensions and the resource library, shows the dialog in the remembered or given
 * folder, resolves the chosen name with ResolveArchiveName and stores its folder back into the
 * settings. GetCompressorInfo later looks up the format for the stored path.
 */
#include "CreateArchiveDlg.h"

#include "ArchiveModel.h"
#include "DialogOpenGuard.h"
#include "PathUtils.h"
#include "ResourceStrings.h"
#include "SettingManager.h"
#include "Tarnel.h"
#include "resource.h"

#include <commdlg.h>

namespace {

// The filter text of the common dialog: pairs of name and patterns, each ended by a NUL.
std::wstring OpenFilters(const std::vector<std::wstring>& extensions)
{
    std::wstring patterns;
    for (const std::wstring& extension : extensions) {
        // Example: extensions {"zip", "7z"} give "*.zip;*.7z".
        if (!patterns.empty()) patterns += L';';
        patterns += L"*." + extension;
    }
    std::wstring filters = LoadResourceString(IDS_ALL_SUPPORTED_ARCHIVES);
    filters += L'\0';
    // Without any extension the first filter matches every file.
    filters += patterns.empty() ? L"*.*" : patterns;
    filters += L'\0';
    // Further pairs "name|pattern|name|pattern" of the resource library.
    std::wstring more = LoadResourceString(IDS_ARCHIVE_FILTERS);
    for (wchar_t& c : more)
        if (c == L'|') c = L'\0';
    if (!more.empty()) {
        filters += more;
        filters += L'\0';
    }
    // A second NUL after the last pair ends the list, as the common dialog requires.
    filters += L'\0';
    return filters;
}

} // namespace

std::wstring ResolveArchiveName(const std::wstring& path, const std::vector<std::wstring>& extensions)
{
    if (FileExists(path)) return path;
    for (const std::wstring& extension : extensions) {
        const std::wstring candidate = path + L"." + extension;
        if (FileExists(candidate)) return candidate;
    }
    return path;
}

CreateArchiveDlg::CreateArchiveDlg(HWND parent, bool openMode) : parent_(parent), openMode_(openMode) {}

CreateArchiveDlg::~CreateArchiveDlg() = default;

int CreateArchiveDlg::DoModal(const std::wstring& initialPath)
{
    // Outside open mode no dialog is shown and path_ stays unchanged.
    if (!openMode_) return 0;
    DialogOpenGuard dialogOpen;
    Settings::Folders& folders = GetSettingManager()->GetFolders();

    std::vector<std::wstring> extensions;
    if (boost::shared_ptr<std::vector<std::wstring>> supported = GetSupportedExtensions()) extensions = *supported;
    const std::wstring filters = OpenFilters(extensions);
    const std::wstring title = LoadResourceString(IDS_OPEN_ARCHIVE_CAPTION);
    std::wstring folder = initialPath.empty() ? folders.lastOpenFolder.Get() : GetDirectoryPart(initialPath);

    std::vector<wchar_t> name(32768, L'\0');
    // The copy is capped at one less than the buffer, so at least one NUL always ends the name.
    if (!initialPath.empty()) initialPath.copy(name.data(), std::min(initialPath.size(), name.size() - 1));

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = parent_;
    ofn.lpstrFilter = filters.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    // OFN_NOCHANGEDIR keeps the process's current directory unchanged by browsing.
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    // False both when the user cancels and when the dialog fails; path_ and the remembered folder
    // stay unchanged then.
    if (!::GetOpenFileNameW(&ofn)) return 0;

    path_ = ResolveArchiveName(name.data(), extensions);
    folders.lastOpenFolder.Set(GetDirectoryPart(path_));
    return 1;
}

CompressorInfo CreateArchiveDlg::GetCompressorInfo() const
{
    CompressorInfo info;
    FindCompressorForPath(path_, info);
    return info;
}
