#include "ArchiveToolCommands.h"

#include "addfiles/ArchiveWriteBack.h"
#include "addfiles/EncryptionMethods.h"

#include "CommandManager.h"
#include "foundation/MessageBoxes.h"
#include "MapiMailer.h"
#include "model/ArchiveModel.h"
#include "PathUtils.h"
#include "progress/FileContainer.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "temps/ITempsManager.h"
#include "VolumeSetReplacement.h"

#include <boost/filesystem/operations.hpp>

#include <exception>

namespace {

const wchar_t kVolumeSuffix[] = L".001";

// The folder and everything below it; what cannot be removed stays without a word (it goes
// with the archive's temporary folder).
void RemoveFolder(const std::wstring& folder)
{
    if (folder.empty()) return;
    boost::system::error_code ignored;
    boost::filesystem::remove_all(boost::filesystem::path(folder), ignored);
}

// Every file and folder below the folder, named by its path relative to it.
FilePairList ListRelative(const std::wstring& folder)
{
    FileContainer found;
    CreateFileContainer(folder, found, false, boost::shared_ptr<IClientCallback>());
    FilePairList files;
    files.reserve(found.size());
    for (auto& entry : found) {
        std::wstring name = entry.second;
        const size_t start = name.find_first_not_of(L"/\\");
        if (start == std::wstring::npos) continue;   // the folder itself
        name.erase(0, start);
        for (wchar_t& c : name)
            if (c == L'/') c = L'\\';
        files.emplace_back(entry.first, name);
    }
    return files;
}

} // namespace

ArchiveToolCommands::ArchiveToolCommands(ArchiveModel& model, ITempsManager& temps, IArchiveToolsHost& host,
                                         const WriteBackStarter& writeBack)
    : model_(model), temps_(temps), host_(host), writeBack_(writeBack)
{
}

void ArchiveToolCommands::Register(CommandManager& commands)
{
    commands.SetCommand(ECommand::SplitMerge, [this] { OnSplitMerge(); });
    commands.SetParamCommand<void, const UpdateArchiveParam&>(
        ECommand::UpdateFromTemps, [this](const UpdateArchiveParam& param) { UpdateFromTemps(param); });
    commands.SetParamCommand<void, ItemsGetterParam>(ECommand::GetItems,
                                                     [this](ItemsGetterParam param) { GetItems(param); });
    commands.SetCommand(ECommand::EncryptArchive, [this] { OnEncrypt(); });
    commands.SetParamCommand<void, const std::wstring&>(
        ECommand::EncryptArchive, [this](const std::wstring& password) { EncryptArchive(password); });
    commands.SetCommand(ECommand::SendByMail, [this] { OnSendByMail(); });
    commands.SetParamCommand<void, const std::pair<std::wstring, std::wstring>&>(
        ECommand::SendByMail,
        [this](const std::pair<std::wstring, std::wstring>& nameAndPath) { SendByMail(nameAndPath); });
    commands.SetCommand(ECommand::CreateArchiveShortcut, [this] { OnCreateShortcut(); });
}

bool ArchiveToolCommands::WriteBackThroughCommand(CommandManager& commands,
                                                  const std::vector<std::pair<std::wstring, std::wstring>>& files,
                                                  const std::wstring& password)
{
    return WaitForCompletion([&](const boost::function<void(bool)>& completion) {
        RunParamCommand(commands, ECommand::UpdateFromTemps, UpdateArchiveParam(files, password, completion));
    });
}

// Split and merge ---------------------------------------------------------------------------

void ArchiveToolCommands::OnSplitMerge()
{
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    if (!archive) return;
    SplitMergeSource source;
    if (!archive->GetCompressorInfo(source.format)) {
        ShowInformation(MessageFormat(IDS_TYPE_CANNOT_SPLIT) % archive->GetFormatName(),
                        MessageFormat(IDS_PROGRAM_NAME), MB_OK, host_.GetOwnerWindow());
        return;
    }
    source.isVolumeSet = archive->IsNested();
    source.archivePath = archive->GetPath();
    SplitMergeChoice choice;
    if (!host_.AskSplitMerge(source, choice)) return;

    const uint64_t size = choice.split ? choice.volumeSize : 0;
    const std::wstring resultPath = choice.split ? choice.targetPath + kVolumeSuffix : choice.targetPath;
    const bool deleteSource = choice.deleteSource;
    const bool openResult = choice.openResult;

    // Volumes over a set that is there (the user agreed to replace it) are written beside it
    // first and take its place once complete; the engine itself sees to a set that is the
    // source.
    std::wstring staging;
    std::wstring writtenTarget = choice.targetPath;
    if (choice.split && FileExists(resultPath) && !IsSameFileSystemPath(resultPath, source.archivePath)) {
        staging = MakeVolumeStagingFolder(resultPath);
        if (staging.empty()) {
            ShowError(MessageFormat(IDS_CANNOT_CREATE_FILE) % resultPath, MessageFormat(IDS_CANNOT_CREATE_FILE_CAPTION),
                      MB_OK, host_.GetOwnerWindow());
            return;
        }
        writtenTarget = CombinePath(staging, GetFileNamePart(choice.targetPath));
    }
    HWND owner = host_.GetOwnerWindow();
    OperationCompletion completion = [this, resultPath, deleteSource, openResult, staging, writtenTarget,
                                      owner](bool result) {
        if (!staging.empty()) {
            const bool placed = result && ReplaceVolumeSet(writtenTarget + kVolumeSuffix, resultPath);
            RemoveVolumeStagingFolder(staging);
            if (result && !placed) {
                ShowError(MessageFormat(IDS_VOLUMES_NOT_REPLACED) % resultPath, MessageFormat(IDS_PROGRAM_NAME), MB_OK,
                          owner);
                result = false;
            }
        }
        OnSplitMergeFinished(result, resultPath, deleteSource, openResult);
    };
    try {
        archive->Split(size, writtenTarget, host_.CreateOperationCallback(OpSplitMerge, completion));
    } catch (...) {
        RemoveVolumeStagingFolder(staging);
        throw;
    }
}

void ArchiveToolCommands::OnSplitMergeFinished(bool result, std::wstring resultPath, bool deleteSource,
                                               bool openResult)
{
    if (!result) return;
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    if (!archive) return;
    // The result written where the source was (in whatever letter case): it is the source.
    const std::wstring sourcePath = archive->GetPath();
    if (IsSameFileSystemPath(sourcePath, resultPath)) return;

    if (deleteSource) {
        const bool volumeSet = archive->IsNested();
        archive.reset();
        model_.CloseArchive();
        bool deleted = true;
        try {
            if (volumeSet)
                DeleteVolumeSet(sourcePath);
            else
                boost::filesystem::remove(boost::filesystem::path(sourcePath));
        } catch (const std::exception&) {
            deleted = false;
        }
        if (!deleted || boost::filesystem::exists(boost::filesystem::path(sourcePath)))
            ShowWarning(MessageFormat(IDS_SOURCE_NOT_DELETED) % sourcePath, MessageFormat(IDS_PROGRAM_NAME), MB_OK,
                        host_.GetOwnerWindow());
    }
    if (openResult) host_.OpenArchive(OpenArchiveParam(resultPath, CommandCompletion(), true));
}

// Write-back and item query -------------------------------------------------------------------

void ArchiveToolCommands::UpdateFromTemps(const UpdateArchiveParam& param)
{
    if (writeBack_) {
        writeBack_(param);
        return;
    }
    if (CommandCompletion done = param.GetOnFinish()) done(false);
}

void ArchiveToolCommands::GetItems(ItemsGetterParam param)
{
    std::set<boost::shared_ptr<ArchiveItem>>* result = param.GetResult();
    if (!result) return;
    // The open's own verdict decides: after a failed open the model still holds the archive
    // open before, whose items are not the ones asked for.
    // The open's end reaches the GUI thread after the open itself has returned here.
    const bool opened = WaitForCompletion([&](const boost::function<void(bool)>& completion) {
        host_.OpenArchive(OpenArchiveParam(param.GetArchivePath(), completion, false, param.GetPassword()));
    });
    if (!opened) return;
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    if (!archive) return;
    *result = archive->GetAllFiles();
}

// Encryption --------------------------------------------------------------------------------

void ArchiveToolCommands::EncryptArchive(const std::wstring& givenPassword)
{
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    if (!archive) return;
    CompressorInfo format;
    archive->GetCompressorInfo(format);
    std::wstring password = givenPassword;
    if (password.empty() && !host_.AskEncryptionPassword(OffersEncryptionMethodChoice(format.name), password))
        return;
    if (password.empty()) return;

    const std::wstring folder = temps_.GetUniqueTempPath();
    if (folder.empty()) return;   // the manager has said why
    const std::wstring archivePath = archive->GetPath();
    OperationCompletion completion = [this, folder, password, archivePath](bool result) {
        // Another archive opened meanwhile never gets these files.
        boost::shared_ptr<Archive> open = model_.GetArchive();
        const bool same = open && IsSameFileSystemPath(open->GetPath(), archivePath);
        FinishEncryptArchiveOperation(result && same, folder, password);
    };
    boost::shared_ptr<IClientCallback> callback = host_.CreateOperationCallback(OpExtract, completion);

    // Every item keeps its path inside the archive; the switch is read while the call lists
    // the items, before it returns.
    auto& withFolders = GetSettingManager()->GetAppState().extractWithRelativePaths;
    const bool saved = withFolders.Get();
    withFolders.Set(true);
    try {
        archive->ExtractItems(folder, callback, true);
    } catch (...) {
        withFolders.Set(saved);
        throw;
    }
    withFolders.Set(saved);
}

void ArchiveToolCommands::FinishEncryptArchiveOperation(bool result, std::wstring folder, std::wstring password)
{
    // A failed or stopped extraction re-adds nothing: a part of the archive encrypted while
    // the box says all of it is would be worse than none. The user hears that the archive is
    // as it was.
    const auto encryptNothing = [this, &folder] {
        RemoveFolder(folder);
        ShowInformation(MessageFormat(IDS_NOTHING_ENCRYPTED), MessageFormat(IDS_PROGRAM_NAME), MB_OK,
                        host_.GetOwnerWindow());
    };
    boost::shared_ptr<Archive> archive = result ? model_.GetArchive() : boost::shared_ptr<Archive>();
    if (!archive) return encryptNothing();
    GetSettingManager()->GetArchiver().password.Set(password);

    FilePairList files;
    try {
        files = ListRelative(folder);
    } catch (const std::exception&) {
        files.clear();
    }
    if (files.empty()) return encryptNothing();

    CompressorProperties settings;
    settings.formatName = archive->GetFormatName();
    settings.encrypt = true;
    settings.encryptionMethod = GetSettingManager()->GetArchiver().encryption.Get();

    // The plain copies go on every outcome, once the engine is done with them.
    HWND owner = host_.GetOwnerWindow();
    OperationCompletion completion = [folder, owner](bool added) {
        RemoveFolder(folder);
        if (added) ShowInformation(MessageFormat(IDS_ARCHIVE_ENCRYPTED), MessageFormat(IDS_PROGRAM_NAME), MB_OK, owner);
    };
    // An update replaces every item it is given, whatever the add mode of the settings says
    // (which may keep an item that is not older, or move the sources away).
    boost::shared_ptr<IClientCallback> callback = host_.CreateOperationCallback(OpUpdate, completion);
    archive->AddFiles(files, false, settings, callback, true, false);
}

// Mail and shortcut ---------------------------------------------------------------------------

void ArchiveToolCommands::OnSendByMail()
{
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    if (!archive) return;
    SendByMail(std::make_pair(archive->GetFileName(), archive->GetPath()));
}

void ArchiveToolCommands::SendByMail(const std::pair<std::wstring, std::wstring>& nameAndPath)
{
    MapiMailer mailer(std::vector<std::wstring>(1, nameAndPath.second));
    switch (mailer.Send()) {
    case MapiMailer::NoMailLibrary:
    case MapiMailer::PathNotNamed:
        ShowError(MessageFormat(IDS_MAIL_NOT_HANDED_OVER) % nameAndPath.second, MessageFormat(IDS_PROGRAM_NAME), MB_OK,
                  host_.GetOwnerWindow());
        break;
    case MapiMailer::HandedOver:
    case MapiMailer::LogonRefused:
        break;
    }
}

void ArchiveToolCommands::OnCreateShortcut()
{
    boost::shared_ptr<Archive> archive = model_.GetArchive();
    if (!archive) return;
    if (!model_.CreateShortcut()) return;
    ShowInformation(MessageFormat(IDS_SHORTCUT_PLACED) % archive->GetFileName(), MessageFormat(IDS_PROGRAM_NAME), MB_OK,
                    host_.GetOwnerWindow());
}
