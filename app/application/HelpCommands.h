// The commands of the help menu: the program's support and home addresses, opened with the
// shell, and the check for a newer version, asked for by the user or made at a start.
#pragma once

#include <boost/shared_ptr.hpp>

class CommandManager;
class IUpdateController;

class HelpCommands {
public:
    HelpCommands() = default;
    HelpCommands(const HelpCommands&) = delete;
    HelpCommands& operator=(const HelpCommands&) = delete;

    // Commands 51, 52 and 53.
    void Register(CommandManager& commands);

    // The update checks go through the controller from now on; before, there is none to make.
    void StartUpdates(const boost::shared_ptr<IUpdateController>& controller);
    // Ends the controller (the main window is closing): no check is made afterwards.
    void EndUpdates();
    // manual: asked for by the user, made at once; otherwise only when the settings ask for
    // automatic checks and the time of the next one has come.
    void CheckForUpdates(bool manual);
    // No check is running.
    bool CanCheckForUpdates() const;

private:
    boost::shared_ptr<IUpdateController> updateController_;
};
