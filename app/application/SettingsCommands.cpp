#include "SettingsCommands.h"

#include "CommandManager.h"
#include "Configuration.h"
#include "EncryptDlg.h"
#include "SettingManager.h"

void SettingsCommands::Register(CommandManager& commands)
{
    commands.SetCommand(ECommand::SetPassword, [this] { SetPassword(); });
    CommandManager* table = &commands;
    commands.SetCommand(ECommand::ShowConfiguration, [table] {
        Configuration dialog(table->GetCommand(ECommand::ApplyViewSettings));
        dialog.Show();
    });
}

void SettingsCommands::SetPassword()
{
    EncryptDlg dialog(true);
    if (!dialog.DoModal()) return;
    GetSettingManager()->GetArchiver().password.Set(dialog.GetPassword());
}
