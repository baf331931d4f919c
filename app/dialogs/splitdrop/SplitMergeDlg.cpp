#include "SplitMergeDlg.h"

#include "addfiles/VolumeSizePresets.h"
#include "ArchiveNameBrowsing.h"
#include "foundation/folder_prep/FolderPreparation.h"
#include "foundation/MessageBoxes.h"
#include "PathUtils.h"
#include "resource.h"
#include "SplitMergeDlgImpl.h"
#include "VolumeSizeText.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cwctype>

namespace {

const wchar_t kFirstVolumeEnding[] = L".001";
const size_t kFirstVolumeEndingLength = 4;

std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

bool FormatListsExtension(const CompressorInfo& format, const std::wstring& extension)
{
    return std::any_of(format.extensions.begin(), format.extensions.end(),
                       [&extension](const std::wstring& listed) { return CompareNoCase(listed, extension) == 0; });
}

// The size of the archive, or of every volume of the set.
uint64_t SourceSize(const SplitMergeSource& source)
{
    if (source.isVolumeSet) {
        try {
            return GetVolumeSetSize(source.archivePath);
        } catch (const std::exception&) {
            // A volume that cannot be measured: the first one still bounds the size.
        }
    }
    return GetFileSize64(source.archivePath);
}

} // namespace

SplitMergeDlg::SplitMergeDlg(const SplitMergeSource& source)
    : SplitMergeDlg(source, std::unique_ptr<ISplitMergeDlgImpl>(new SplitMergeDlgImpl(*this)))
{
}

SplitMergeDlg::SplitMergeDlg(const SplitMergeSource& source, std::unique_ptr<ISplitMergeDlgImpl> impl)
    : impl_(std::move(impl)), source_(source), browser_(&BrowseForFileOfType)
{
}

SplitMergeDlg::~SplitMergeDlg() = default;

INT_PTR SplitMergeDlg::DoModal()
{
    return impl_->DoModal();
}

bool SplitMergeDlg::IsSplit()
{
    return impl_->IsSplit();
}

std::wstring SplitMergeDlg::GetTargetPath()
{
    if (!impl_->IsSplit()) return impl_->GetMergePath();
    std::wstring path = impl_->GetSplitPath();
    path.erase(path.size() >= kFirstVolumeEndingLength ? path.size() - kFirstVolumeEndingLength : 0);
    return path;
}

bool SplitMergeDlg::GetFirstOption()
{
    return impl_->IsSplit() ? impl_->GetSplitDeleteSource() : impl_->GetMergeDeleteSource();
}

bool SplitMergeDlg::GetSecondOption()
{
    return impl_->IsSplit() ? impl_->GetSplitOpenResult() : impl_->GetMergeOpenResult();
}

SplitMergeChoice SplitMergeDlg::GetChoice()
{
    SplitMergeChoice choice;
    choice.split = IsSplit();
    choice.targetPath = GetTargetPath();
    choice.volumeSize = choice.split ? volumeSize_ : 0;
    choice.deleteSource = GetFirstOption();
    choice.openResult = GetSecondOption();
    return choice;
}

void SplitMergeDlg::OnInitDialog()
{
    if (source_.isVolumeSet) {
        impl_->EnableSplitControls(false);
        impl_->EnableMergeRadio(true);
        impl_->EnableMergeControls(true);
        impl_->SetSplitMode(false);
        // A set opened at x.zip.001 is merged into x.zip beside it.
        impl_->SetMergePath(CombinePath(GetDirectoryPart(source_.archivePath), GetFileTitlePart(source_.archivePath)));
    } else {
        impl_->EnableSplitControls(true);
        impl_->EnableMergeRadio(false);
        impl_->EnableMergeControls(false);
        impl_->SetSplitMode(true);
        impl_->SetSplitPath(source_.archivePath + kFirstVolumeEnding);
    }
    presetSizes_.clear();
    const VolumeSizePreset* presets = GetVolumeSizePresets();
    for (size_t i = 0; i < GetVolumeSizePresetCount(); ++i) {
        impl_->AddSizePreset(presets[i].stringId);
        presetSizes_.push_back(presets[i].bytes);
    }
    // The last entry lets the user type a size.
    impl_->AddSizePreset(IDS_VOLUME_OTHER_SIZE);
    presetSizes_.push_back(0);
}

void SplitMergeDlg::OnModeChanged()
{
    const bool split = impl_->IsSplit();
    impl_->EnableSplitControls(split);
    impl_->EnableMergeControls(!split);
}

void SplitMergeDlg::OnOptionChanged()
{
    // Deleting the source forces opening the result: otherwise the user would be left with
    // neither open.
    if (impl_->IsSplit()) {
        const bool deleteSource = impl_->GetSplitDeleteSource();
        impl_->SetSplitOpenResult(deleteSource, !deleteSource);
    } else {
        const bool deleteSource = impl_->GetMergeDeleteSource();
        impl_->SetMergeOpenResult(deleteSource, !deleteSource);
    }
}

void SplitMergeDlg::OnPathChanged()
{
    if (!impl_->IsSplit()) return;
    // Volumes written over the set itself leave no source to delete.
    if (IsTheSource(impl_->GetSplitPath())) {
        impl_->EnableSplitOptions(false);
    } else {
        impl_->EnableSplitOptions(true);
        OnOptionChanged();
    }
}

void SplitMergeDlg::OnBrowse()
{
    if (!browser_) return;
    const bool split = impl_->IsSplit();
    std::wstring extension = Lower(source_.format.name);
    if (split) extension += kFirstVolumeEnding;
    std::wstring path = split ? impl_->GetSplitPath() : impl_->GetMergePath();
    if (!browser_(impl_->GetWindow(), extension, path)) return;
    if (split) impl_->SetSplitPath(path);
    else impl_->SetMergePath(path);
}

bool SplitMergeDlg::OnOk()
{
    const bool split = impl_->IsSplit();
    if (split && !CheckVolumeSize()) return false;
    const std::wstring target = split ? impl_->GetSplitPath() : impl_->GetMergePath();
    return CheckTarget(target, split);
}

bool SplitMergeDlg::CheckVolumeSize()
{
    const std::wstring text = impl_->GetSizeText();
    if (text.empty()) {
        ShowCheckError(IDS_SPLIT_ENTER_SIZE);
        return false;
    }
    uint64_t size = 0;
    if (!ParseVolumeSize(text, size)) {
        ShowCheckError(IDS_SPLIT_SIZE_INVALID);
        return false;
    }
    // A chosen preset splits at its exact size, whatever its label rounds to.
    const int index = impl_->GetSizeIndex();
    if (index >= 0 && static_cast<size_t>(index) < presetSizes_.size() && presetSizes_[index] != 0)
        size = presetSizes_[index];
    if (size >= SourceSize(source_)) {
        ShowCheckError(IDS_SPLIT_SIZE_TOO_LARGE);
        return false;
    }
    if (size == 0) {
        ShowCheckError(IDS_SPLIT_SIZE_ZERO);
        return false;
    }
    volumeSize_ = size;
    return true;
}

bool SplitMergeDlg::CheckTarget(const std::wstring& target, bool split)
{
    std::wstring extension = GetExtensionPart(target);
    if (split) {
        if (extension != L"001") {
            ShowCheckError(IDS_PATH_NOT_USABLE);
            return false;
        }
        extension = GetExtensionPart(GetFileTitlePart(target));
    }
    if (!FormatListsExtension(source_.format, Lower(extension))) {
        ShowCheckError(IDS_PATH_NOT_USABLE);
        return false;
    }
    HWND window = impl_->GetWindow();
    if (source_.isVolumeSet && IsTheSource(target)) {
        // New volumes over the set that is read: the engine writes them beside the set and
        // moves them in, and the old set out, only once every volume is complete.
        return ShowQuestion(MessageFormat(IDS_ASK_MERGE_OVER_VOLUMES), MessageFormat(IDS_PROGRAM_NAME), MB_YESNO,
                            window, true) == IDYES;
    }
    if (!PrepareTargetFolder(target, window)) return false;
    bool exists = false;
    try {
        exists = boost::filesystem::exists(boost::filesystem::path(target));
    } catch (const std::exception&) {
        return true;   // what cannot be told is left to the operation
    }
    if (!exists) return true;
    // The old volumes stay until the new set is complete: the split command replaces them then.
    return ShowQuestion(MessageFormat(IDS_ASK_REPLACE_TARGET) % target, MessageFormat(IDS_PROGRAM_NAME), MB_YESNO,
                        window, true) == IDYES;
}

void SplitMergeDlg::ShowCheckError(int textId)
{
    ShowError(MessageFormat(textId), MessageFormat(IDS_PROGRAM_NAME), MB_OK, impl_->GetWindow(), true);
}

bool SplitMergeDlg::IsTheSource(const std::wstring& path) const
{
    return IsSameFileSystemPath(path, source_.archivePath);
}
