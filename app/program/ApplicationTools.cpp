// The commands on the open archive as a whole: registration, and the dialogs they ask for.
#include "Application.h"

#include "ArchiveModel.h"
#include "ArchiveWriteBack.h"
#include "CommandManager.h"
#include "EncryptDlg.h"
#include "SplitMergeDlg.h"
#include "TempsManager.h"

void Application::RegisterToolCommands()
{
    Tools();
    CommandManager* commands = CommandManager::Instance();
    commands->SetCommand(ECommand::SplitMerge, [this] { Tools().OnSplitMerge(); });
    commands->SetParamCommand<void, const UpdateArchiveParam&>(
        ECommand::UpdateFromTemps, [this](const UpdateArchiveParam& param) { Tools().UpdateFromTemps(param); });
    commands->SetParamCommand<void, ItemsGetterParam>(ECommand::GetItems,
                                                      [this](ItemsGetterParam param) { Tools().GetItems(param); });
    commands->SetCommand(ECommand::EncryptArchive, [this] { Tools().OnEncrypt(); });
    commands->SetParamCommand<void, const std::wstring&>(
        ECommand::EncryptArchive, [this](const std::wstring& password) { Tools().EncryptArchive(password); });
    commands->SetCommand(ECommand::SendByMail, [this] { Tools().OnSendByMail(); });
    commands->SetParamCommand<void, const std::pair<std::wstring, std::wstring>&>(
        ECommand::SendByMail,
        [this](const std::pair<std::wstring, std::wstring>& nameAndPath) { Tools().SendByMail(nameAndPath); });
    commands->SetCommand(ECommand::CreateArchiveShortcut, [this] { Tools().OnCreateShortcut(); });
}

ArchiveToolCommands& Application::Tools()
{
    if (!toolCommands_) {
        // The write-back object is made after the commands are registered: it is looked up
        // when the command runs.
        WriteBackStarter writeBack = [this](const UpdateArchiveParam& param) {
            if (writeBack_) {
                writeBack_->Start(param.GetFiles(), param.GetPassword(), param.GetOnFinish());
                return;
            }
            if (CommandCompletion done = param.GetOnFinish()) done(false);
        };
        toolCommands_.reset(new ArchiveToolCommands(*model_, *TempsManager::Instance(), *this, writeBack));
    }
    return *toolCommands_;
}

bool Application::WriteBackThroughCommand(const std::vector<std::pair<std::wstring, std::wstring>>& files,
                                          const std::wstring& password)
{
    return WaitForCompletion([&](const boost::function<void(bool)>& completion) {
        RunParamCommand(*CommandManager::Instance(), ECommand::UpdateFromTemps,
                        UpdateArchiveParam(files, password, completion));
    });
}

bool Application::AskSplitMerge(const SplitMergeSource& source, SplitMergeChoice& choice)
{
    SplitMergeDlg dialog(source);
    if (dialog.DoModal() != IDOK) return false;
    choice = dialog.GetChoice();
    return true;
}

bool Application::AskEncryptionPassword(bool zip, std::wstring& password)
{
    EncryptDlg dialog(zip);
    if (!dialog.DoModal()) return false;
    password = dialog.GetPassword();
    return true;
}
