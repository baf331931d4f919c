// The commands that change the settings through their dialogs: the settings dialog (command
// 50), which has the main window apply the view settings when its View page is saved, and the
// password kept for the operations.
#pragma once

class CommandManager;

class SettingsCommands {
public:
    SettingsCommands() = default;
    SettingsCommands(const SettingsCommands&) = delete;
    SettingsCommands& operator=(const SettingsCommands&) = delete;

    // The settings dialog runs the table's command 48 (apply the view settings) as it finds it
    // when the dialog is shown.
    void Register(CommandManager& commands);

    // Command 67: the password dialog; the password is stored unless it was cancelled.
    void SetPassword();
};
