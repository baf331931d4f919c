/*
 * Presets the add dialog from the stored archiver settings and the chosen format, stores its
 * options back on confirmation, and turns its choices into the items and compressor properties of
 * an add run. Init and FollowFormat set the format through TakeFormat and ShowEncryption. DoModal
 * writes the option bits, add mode and last folder only when the dialog returns 1. Apply then
 * gathers items into files_, asks for a password and fixes the volume size in properties_. Items
 * from Apply or AddFile accumulate in files_ until ClearFiles.
 */
#include "AddDlgLogic.h"

#include "AddItemNames.h"
#include "EncryptionMethods.h"
#include "FolderWalk.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResourceStrings.h"
#include "operations/IOperationDialogs.h"
#include "PathUtils.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "VolumeSizePresets.h"

#include <boost/format.hpp>

namespace {

// Bits of the stored option boxes, for the boxes in their order.
enum EAdvBit : unsigned long {
    AdvEncrypt = 1ul << 0,
    AdvIncludeHiddenSystem = 1ul << 1,
    AdvArchiveAttributeOnly = 1ul << 2,
    AdvFullPaths = 1ul << 3,
    AdvRelativePaths = 1ul << 4,
    AdvOption6 = 1ul << 5,
};

const DWORD kNoAttributes = INVALID_FILE_ATTRIBUTES;

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != kNoAttributes;
}

bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != kNoAttributes && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

Settings::Archiver& Archiver()
{
    return GetSettingManager()->GetArchiver();
}

} // namespace

// compression_ starts with a choice for an empty compressor description, so it is never null
// before Init names the real format.
AddDlgLogic::AddDlgLogic(const boost::shared_ptr<IAddFilesBase>& dialog)
    : dialog_(dialog), compression_(MakeCompressionChoice(CompressorInfo()))
{
}

AddDlgLogic::~AddDlgLogic() = default;

void AddDlgLogic::Init(const CompressorInfo& compressor, bool splitAllowed)
{
    const unsigned long adv = Archiver().advSettings.Get();
    dialog_->SetEncrypt((adv & AdvEncrypt) != 0);
    dialog_->SetIncludeHidden((adv & AdvIncludeHiddenSystem) != 0);
    dialog_->SetStoreFullPaths((adv & AdvFullPaths) != 0);
    dialog_->SetIncludeSubfolders((adv & AdvRelativePaths) != 0);
    dialog_->SetArchiveAttributeOnly((adv & AdvArchiveAttributeOnly) != 0);
    dialog_->SetOptionBit5((adv & AdvOption6) != 0);
    dialog_->SetAddMode(static_cast<int>(Archiver().addMode.Get()));
    dialog_->EnableMaskOptions(!compressor.singleFile);
    dialog_->SetTitle(LoadResourceString(IDS_ADD_FILES_CAPTION));
    FillVolumePresets();
    // The encrypt box was set from the stored bits above, so ShowEncryption, run after it, clears
    // a stored tick for a format that cannot encrypt.
    TakeFormat(compressor);
    dialog_->EnableSplit(splitAllowed);
    ShowEncryption(compressor);
}

void AddDlgLogic::FollowFormat(const CompressorInfo& compressor)
{
    // Same format name: the method and level the user chose are kept.
    if (compressor.name == properties_.formatName) return;
    TakeFormat(compressor);
    ShowEncryption(compressor);
}

void AddDlgLogic::ShowEncryption(const CompressorInfo& compressor)
{
    // Encrypt stays ticked only where the format encrypts: a tick the user cannot take back
    // would ask for a password for a write that the format then refuses.
    if (!compressor.canEncrypt) dialog_->SetEncrypt(false);
    dialog_->EnableEncryption(compressor.canEncrypt);
}

void AddDlgLogic::TakeFormat(const CompressorInfo& compressor)
{
    // A method and level chosen for another format are not this format's: its own default
    // stands until the user chooses.
    if (compressor.name != properties_.formatName) {
        properties_.methodName.clear();
        properties_.levelIndex = -1;
    }
    properties_.formatName = compressor.name;
    compression_ = MakeCompressionChoice(compressor);
    UpdateInfoText();
}

void AddDlgLogic::FillVolumePresets()
{
    const VolumeSizePreset* presets = GetVolumeSizePresets();
    for (size_t index = 0; index < GetVolumeSizePresetCount(); ++index) {
        std::wstring text;
        LocalizeDecimalPoint(LoadResourceString(presets[index].stringId), text);
        dialog_->AddVolumeSizePreset(presets[index].stringId, text);
    }
}

void AddDlgLogic::LocalizeDecimalPoint(const std::wstring& text, std::wstring& out)
{
    // The sample formats 0.1, so character 1 is the decimal point in use. With a comma it is
    // "0,1", and a preset text "1.5 MB" becomes "1,5 MB". A text without '.' is copied unchanged.
    const std::wstring sample = (boost::wformat(L"%0.1f") % 0.1).str();
    out = text;
    const size_t point = out.find(L'.');
    if (point != std::wstring::npos && sample.size() > 1) out[point] = sample[1];
}

void AddDlgLogic::UpdateInfoText()
{
    dialog_->SetInfoText(LoadResourceString(IDS_ADD_COMPRESSION) + L": " + compression_->GetDescription() + L" " +
                         LoadResourceString(IDS_ADD_PRESS_COMPRESSION));
}

bool AddDlgLogic::DoModal()
{
    auto& folders = GetSettingManager()->GetFolders();
    // Any result other than 1 counts as cancelled, and nothing is stored.
    if (dialog_->DoModal(folders.lastAddFolder.Get()) != 1) return false;

    unsigned long adv = 0;
    if (dialog_->GetEncrypt()) adv |= AdvEncrypt;
    if (dialog_->GetIncludeHidden()) adv |= AdvIncludeHiddenSystem;
    if (dialog_->GetStoreFullPaths()) adv |= AdvFullPaths;
    if (dialog_->GetIncludeSubfolders()) adv |= AdvRelativePaths;
    if (dialog_->GetArchiveAttributeOnly()) adv |= AdvArchiveAttributeOnly;
    if (dialog_->GetOptionBit5()) adv |= AdvOption6;
    // The word is rebuilt from zero, so bits beyond the six boxes are cleared on each confirmed
    // run.
    Archiver().advSettings.Set(adv);
    Archiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(dialog_->GetAddMode()));

    std::vector<std::wstring> chosen;
    dialog_->GetSelectedFiles(chosen);
    // The next run opens in the first chosen entry's parent: D:\data\a.txt gives D:\data, and
    // D:\a.txt gives D:\.
    if (!chosen.empty()) folders.lastAddFolder.Set(addnames::NativeParent(chosen.front()));
    return true;
}

bool AddDlgLogic::Apply()
{
    // Items put in through AddFile take precedence; the chosen list is read only while files_ is
    // empty.
    if (files_.empty()) {
        std::vector<std::wstring> chosen;
        dialog_->GetSelectedFiles(chosen);
        bool anyExists = false;
        for (const auto& entry : chosen) anyExists = anyExists || Exists(entry);
        // One existing entry is enough; when none exists the user is warned, and returning false
        // keeps the dialog open.
        if (!anyExists) {
            ShowWarning(MessageFormat(IDS_ADD_NONE_EXISTS), MessageFormat(IDS_ADD_FILES_CAPTION), MB_OK, nullptr, true);
            return false;
        }
        CollectChosenEntries(chosen);
    }

    properties_.encrypt = dialog_->GetEncrypt();
    if (properties_.encrypt) {
        std::wstring password;
        // Cancelling the password prompt returns false before the volume size is read.
        if (!GetOperationDialogs().AskNewPassword(OffersEncryptionMethodChoice(properties_.formatName), password))
            return false;
        Archiver().password.Set(password);
        properties_.encryptionMethod = Archiver().encryption.Get();
    }

    const int index = dialog_->GetVolumeSizeIndex();
    // An index at or past the preset count is a size the user typed, in kilobytes; -1 (none
    // chosen, or splitting off) gives 0.
    if (index >= static_cast<int>(GetVolumeSizePresetCount()))
        properties_.volumeSize = VolumeSizeFromKilobytes(dialog_->GetVolumeSize());
    else if (index >= 0)
        properties_.volumeSize = GetVolumeSizePresets()[index].bytes;
    else
        properties_.volumeSize = 0;
    return true;
}

void AddDlgLogic::CollectChosenEntries(const std::vector<std::wstring>& chosen)
{
    for (const auto& entry : chosen) {
        if (IsFolder(entry)) {
            // Names from a folder are formed below its parent, so they start with the folder's own
            // name; a chosen file gets an empty base.
            const std::wstring base = addnames::GenericParent(entry);
            ScanFolder(entry, [this, &base](const std::wstring& path, DWORD) { AddIfAccepted(path, base); }, true);
        } else {
            AddIfAccepted(entry, std::wstring());
        }
    }
}

void AddDlgLogic::AddIfAccepted(const std::wstring& path, const std::wstring& base)
{
    // A path naming the base folder itself, element by element, is skipped.
    if (addnames::IsSameElements(path, base)) return;
    AddItem item;
    if (MakeItem(path, item, base)) files_.push_back(item);
}

bool AddDlgLogic::MakeItem(const std::wstring& path, AddItem& item, const std::wstring& base)
{
    if (!FileExists(path)) return false;
    const bool visible = CheckHiddenSystem(path);
    const bool archived = CheckArchiveAttribute(path);
    if (!visible || !archived) return false;

    std::wstring name;
    if (dialog_->GetStoreFullPaths())
        name = addnames::WithoutRoot(path);
    else if (dialog_->GetIncludeSubfolders() && !base.empty())
        name = addnames::BelowBase(path, base);
    else
        name = addnames::LastElement(path);
    item = AddItem(path, name);
    return true;
}

bool AddDlgLogic::CheckHiddenSystem(const std::wstring& path)
{
    if (dialog_->GetIncludeHidden()) return true;
    // Unlike the archive-attribute check, a failed query rejects the path here.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != kNoAttributes && !(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

bool AddDlgLogic::CheckArchiveAttribute(const std::wstring& path)
{
    if (!dialog_->GetArchiveAttributeOnly()) return true;
    // A failed query has every bit set, so it passes.
    return (::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_ARCHIVE) != 0;
}

void AddDlgLogic::ChangeCompression()
{
    // After Run, the method and level go into properties_ and the info text shows the new
    // description.
    compression_->Run();
    UpdateCompression();
    UpdateInfoText();
}

void AddDlgLogic::UpdateCompression()
{
    properties_.methodName = compression_->GetMethodName();
    properties_.levelIndex = static_cast<int32_t>(compression_->GetLevelIndex());
}
