/*
 * Builds the filter list for the platform's file dialog in open, new or fixed-extension mode and
 * turns the result into an archive path and a format. The constructor fills the filters; DoModal
 * sets the starting folder and runs the window, which calls OnTypeChange when the filter changes
 * and OnOk on acceptance; afterwards callers read GetArchivePath and GetCompressorInfo. selected_
 * is a zero-based index into compressors_ and filterExtensions_, while filter indexes are
 * one-based, hence the +1 and -1 throughout. In new mode filterExtensions_ follows the filters in
 * the order they were added.
 */
#include "CreateArchiveDlg.h"

#include "CompressAddFilesDlg.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResourceStrings.h"
#include "model/ArchiveModel.h"
#include "operations/DialogOpenGuard.h"
#include "PathUtils.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>
#include <cwctype>

namespace {

// Holds the last folders used for opening and for creating archives.
Settings::Folders& Folders()
{
    return GetSettingManager()->GetFolders();
}

bool ChooseSingleFileWithAddDialog(const CompressorInfo& format, HWND owner, std::wstring& file,
                                   CompressorProperties& properties)
{
    // Splitting is not offered for the single-file step.
    CompressAddFilesDlg dialog(format, owner, false);
    if (!dialog.DoModal()) return false;
    const AddItemList files = dialog.GetFiles();
    if (files.empty()) return false;
    // Only the first chosen item counts, by its path on disk.
    file = files.front().first;
    properties = dialog.GetCompressorProperties();
    return true;
}

// The extension a name of this format gets: its first one, or its name when the engine has
// none for it.
std::wstring FilterExtension(const CompressorInfo& compressor)
{
    return compressor.extensions.empty() ? compressor.name : compressor.extensions.front();
}

// "X:" at the start of a name that is not a network path.
std::wstring DriveRootOf(const std::wstring& name)
{
    // Example: "D:\a.zip" gives "D:\", while "\\server\share\a.zip" or a relative "a.zip" gives an
    // empty root.
    if (name.size() < 2 || name[1] != L':' || !iswalpha(name[0])) return std::wstring();
    return name.substr(0, 2) + L"\\";
}

// Whether the drive can be used, without the system's box that asks for a medium.
bool DriveRootExists(const std::wstring& root)
{
    // SEM_FAILCRITICALERRORS suppresses the system box for a drive without a medium; the previous
    // mode is restored right after.
    const UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS);
    const bool exists = ::GetFileAttributesW(root.c_str()) != INVALID_FILE_ATTRIBUTES;
    ::SetErrorMode(previous);
    return exists;
}

} // namespace

std::wstring ResolveArchiveName(const std::wstring& path, const std::vector<std::wstring>& extensions)
{
    // Example: for "C:\a\b" with extensions zip and rar, "C:\a\b" itself is tried first, then
    // "C:\a\b.zip", then "C:\a\b.rar".
    if (FileExists(path)) return path;
    for (const std::wstring& extension : extensions) {
        const std::wstring candidate = path + L"." + extension;
        if (FileExists(candidate)) return candidate;
    }
    return path;
}

std::wstring WithFixedExtension(const std::wstring& name, const std::wstring& extension)
{
    if (boost::algorithm::iends_with(name, extension)) return name;
    const std::wstring typed = GetExtensionPart(name);
    // Example: "part.tar" with "tar.gz" has "tar", and "tar." begins "tar.gz", so the result is
    // "part.tar.gz"; "a.zip" gives "a.zip.tar.gz".
    if (boost::algorithm::istarts_with(extension, typed + L".")) {
        const std::wstring replaced = GetFileTitlePart(name) + L"." + extension;
        const std::wstring folder = GetDirectoryPart(name);
        return folder.empty() ? replaced : CombinePath(folder, replaced);
    }
    return name + L"." + extension;
}

CreateArchiveDlg::CreateArchiveDlg(HWND owner, bool openMode)
    : impl_(MakeCreateArchiveDlgImpl(this, openMode, owner)), openMode_(openMode),
      chooseSingleFile_(&ChooseSingleFileWithAddDialog)
{
    if (openMode_) BuildOpenFilters();
    else BuildNewFilters();
}

CreateArchiveDlg::CreateArchiveDlg(HWND owner, const std::wstring& extension)
    : impl_(MakeCreateArchiveDlgImpl(this, false, owner)), openMode_(false), fixedExtension_(true),
      chooseSingleFile_(&ChooseSingleFileWithAddDialog)
{
    // The only filter is number 1, which matches selected_ 0 and filterExtensions_[0].
    impl_->AddFilter(extension, L"*." + extension);
    filterExtensions_.push_back(extension);
}

CreateArchiveDlg::~CreateArchiveDlg() = default;

void CreateArchiveDlg::FetchCompressors()
{
    // Fetched when absent or empty; the next line ensures a non-null list, so later loops can
    // dereference it.
    if (!compressors_ || compressors_->empty()) compressors_ = GetAvailableCompressors();
    if (!compressors_) compressors_.reset(new std::vector<CompressorInfo>());
}

void CreateArchiveDlg::BuildOpenFilters()
{
    std::wstring own = LoadResourceString(IDS_ARCHIVE_FILTERS);
    for (wchar_t& c : own)
        if (c == L'|') c = L'\0';
    // The resource uses '|' as separator; the platform's filter string needs nulls and ends with
    // two of them.
    own.append(2, L'\0');
    impl_->SetFilters(own);

    std::wstring patterns;
    if (boost::shared_ptr<std::vector<std::wstring>> supported = GetSupportedExtensions())
        for (const std::wstring& extension : *supported) patterns += L"*." + extension + L";";
    patterns += L"*.exe;";
    impl_->AddFilter(LoadResourceString(IDS_ALL_SUPPORTED_ARCHIVES), patterns);

    // The filter after the resource library's own ones, which are name and pattern each.
    const auto terminators = static_cast<int>(std::count(own.begin(), own.end(), L'\0'));
    // Example: "A|*.a|B|*.b" becomes five nulls with the two appended, and (5-1)/2+1 = 3 selects
    // the third filter, the one added after the two own ones; a trailing '|' gives six nulls and
    // still 3.
    impl_->SetFilterIndex((terminators - 1) / 2 + 1);
}

void CreateArchiveDlg::BuildNewFilters()
{
    FetchCompressors();
    for (const CompressorInfo& compressor : *compressors_) {
        const std::wstring extension = FilterExtension(compressor);
        impl_->AddFilter(compressor.name + L" (*." + extension + L")", L"*." + extension);
        filterExtensions_.push_back(extension);
    }
    // Zip is preselected when the engine offers it; otherwise selected_ stays 0 and the filter
    // index is left unset.
    for (size_t index = 0; index < compressors_->size(); ++index) {
        if ((*compressors_)[index].name == L"Zip") {
            selected_ = static_cast<int>(index);
            impl_->SetFilterIndex(selected_ + 1);
            break;
        }
    }
}

int CreateArchiveDlg::DoModal(const std::wstring& path)
{
    DialogOpenGuard dialogOpen;
    if (!path.empty()) {
        impl_->SetFolderAndFileName(GetDirectoryPart(path), GetFileTitlePart(path));
    } else {
        // Each mode keeps its own last folder.
        const std::wstring folder = openMode_ ? Folders().lastOpenFolder.Get() : Folders().lastNewFolder.Get();
        if (!folder.empty()) impl_->SetFolderAndFileName(folder, std::wstring());
    }
    return impl_->DoModal();
}

std::wstring CreateArchiveDlg::GetArchivePath()
{
    const std::wstring name = impl_->GetFileName();
    if (openMode_) {
        std::vector<std::wstring> extensions;
        if (boost::shared_ptr<std::vector<std::wstring>> supported = GetSupportedExtensions()) extensions = *supported;
        return ResolveArchiveName(name, extensions);
    }
    const int number = impl_->GetFilterIndex();
    // An out-of-range filter index leaves the name as typed.
    if (number < 1 || number > static_cast<int>(filterExtensions_.size())) return name;
    if (fixedExtension_) return WithFixedExtension(name, filterExtensions_[number - 1]);

    // A name already ending in any writable format's extension, compared without case, is kept;
    // e.g. "b.gz" while Zip is chosen stays "b.gz".
    const std::wstring typed = GetExtensionPart(name);
    if (!typed.empty() && compressors_) {
        for (const CompressorInfo& compressor : *compressors_)
            for (const std::wstring& extension : compressor.extensions)
                if (CompareNoCase(typed, extension) == 0) return name;
    }
    if (selected_ < 0 || selected_ >= static_cast<int>(filterExtensions_.size())) return name;
    // Otherwise the chosen filter's extension is appended, e.g. "backup" becomes "backup.zip" when
    // that filter's extension is zip.
    return name + L"." + filterExtensions_[selected_];
}

void CreateArchiveDlg::GetCompressorInfo(CompressorInfo& out)
{
    if (openMode_) {
        // By extension, in any case: the name of a format need not be one of its extensions.
        FindCompressorForPath(GetArchivePath(), out);
        return;
    }
    // An out-of-range selection leaves out unchanged.
    if (compressors_ && selected_ >= 0 && selected_ < static_cast<int>(compressors_->size()))
        out = (*compressors_)[selected_];
}

void CreateArchiveDlg::OnTypeChange(int number)
{
    if (openMode_ || fixedExtension_ || !compressors_) return;
    // Choosing the filter already selected or an out-of-range number changes nothing.
    if (number == selected_ + 1 || number < 1 || number > static_cast<int>(compressors_->size())) return;
    const int old = selected_;
    selected_ = number - 1;
    CompressorInfo format;
    GetCompressorInfo(format);
    // Formats that hold several files just switch the selection.
    if (!format.singleFile) return;

    std::wstring file;
    CompressorProperties properties;
    if (chooseSingleFile_ && chooseSingleFile_(format, impl_->GetWindow(), file, properties)) {
        impl_->SetFileName(GetFileNamePart(file) + L"." + filterExtensions_[selected_]);
        singleFileSource_ = file;
        properties_ = properties;
    } else {
        // On cancel both selected_ and the shown filter go back to the previous format.
        selected_ = old;
        impl_->SetFilterIndex(old + 1);
    }
}

bool CreateArchiveDlg::OnOk()
{
    HWND owner = impl_->GetWindow();
    if (openMode_) {
        const std::wstring path = GetArchivePath();
        const bool exists = FileExists(path);
        // Returning false keeps the dialog open; the folder below is remembered even for a missing
        // file.
        if (!exists)
            ShowWarning(MessageFormat(IDS_FILE_DOES_NOT_EXIST) % path, MessageFormat(IDS_PROGRAM_NAME), MB_OK, owner,
                        true);
        Folders().lastOpenFolder.Set(GetDirectoryPart(impl_->GetFileName()));
        return exists;
    }
    const std::wstring path = GetArchivePath();
    const std::wstring name = impl_->GetFileName();
    const std::wstring root = DriveRootOf(name);
    // Only names that begin with a drive letter are checked.
    if (!root.empty() && !DriveRootExists(root)) {
        ShowWarning(MessageFormat(IDS_DRIVE_NOT_USABLE), MessageFormat(IDS_PROGRAM_NAME), MB_OK, owner, true);
        return false;
    }
    // A fixed extension needs no format detection, and its folder is not remembered.
    if (fixedExtension_) return true;

    // The format follows the extension the name ends with (b.gz is GZip whatever filter is
    // shown); a name without one of a writable format keeps the chosen filter's.
    CompressorInfo byExtension;
    FindCompressorForPath(path, byExtension);
    if (!byExtension.name.empty() && compressors_) {
        // Without a break the last entry of that name wins; when the extension matches no format,
        // selected_ keeps the filter's choice.
        for (size_t index = 0; index < compressors_->size(); ++index)
            if ((*compressors_)[index].name == byExtension.name) selected_ = static_cast<int>(index);
    }
    // Remembered only once the name is accepted.
    Folders().lastNewFolder.Set(GetDirectoryPart(name));
    return true;
}
