/*
 * Registers the password and configuration commands on the command table and runs their dialogs.
 * The password command stores the dialog's password in the archiver settings. The configuration
 * dialog passes each saved View page back through the table's apply-view-settings command, so the
 * main window applies those settings itself.
 */
#include "SettingsCommands.h"

#include "addfiles/EncryptionMethods.h"
#include "CommandManager.h"
#include "commands/CommandParams.h"
#include "dialogs/EncryptDlg.h"
#include "dialogs/settings/Configuration.h"
#include "settings/SettingManager.h"

void SettingsCommands::Register(CommandManager& commands)
{
    // The plain form always offers the encryption methods. The parameterised form offers them only
    // when the named format allows that choice.
    commands.SetCommand(ECommand::SetPassword, [this] { SetPassword(true); });
    commands.SetParamCommand<void, const SetPasswordParam&>(
        ECommand::SetPassword,
        [this](const SetPasswordParam& param) { SetPassword(OffersEncryptionMethodChoice(param.GetFormatName())); });
    CommandManager* table = &commands;
    commands.SetCommand(ECommand::ShowConfiguration, [table] {
        // The window takes what the View page changed, as the page is saved.
        Configuration dialog([table](const ViewPageChanges& changes) {
            RunParamCommand(*table, ECommand::ApplyViewSettings, changes);
        });
        dialog.Show();
    });
}

void SettingsCommands::SetPassword(bool offerMethods)
{
    EncryptDlg dialog(offerMethods);
    if (!dialog.DoModal()) return;
    GetSettingManager()->GetArchiver().password.Set(dialog.GetPassword());
}
