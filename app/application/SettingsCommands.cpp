#include "SettingsCommands.h"

#include "CommandManager.h"
#include "dialogs/EncryptDlg.h"
#include "dialogs/settings/Configuration.h"
#include "settings/SettingManager.h"

void SettingsCommands::Register(CommandManager& commands)
{
    commands.SetCommand(ECommand::SetPassword, [this] { SetPassword(); });
    CommandManager* table = &commands;
    commands.SetCommand(ECommand::ShowConfiguration, [table] {
        // The window takes what the View page changed, as the page is saved.
        Configuration dialog([table](const ViewPageChanges& changes) {
            RunParamCommand(*table, ECommand::ApplyViewSettings, changes);
        });
        dialog.Show();
    });
}

void SettingsCommands::SetPassword()
{
    EncryptDlg dialog(true);
    if (!dialog.DoModal()) return;
    GetSettingManager()->GetArchiver().password.Set(dialog.GetPassword());
}
