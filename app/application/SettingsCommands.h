// The commands that change the settings through their dialogs: the settings dialog (command
// 50), which has the main window apply the view settings when its View page is saved (what the
// user changed there of what the window may show otherwise, and the page's other values), and
// the password kept for the operations.
#pragma once

class CommandManager;

class SettingsCommands {
public:
    SettingsCommands() = default;
    SettingsCommands(const SettingsCommands&) = delete;
    SettingsCommands& operator=(const SettingsCommands&) = delete;

    // The settings dialog runs the parameterised form of the table's command 48 (apply the view
    // settings) with the View page's changes.
    void Register(CommandManager& commands);

    // Command 67: the password dialog, with the encryption methods or without; the password is
    // stored unless it was cancelled.
    void SetPassword(bool offerMethods);
};
