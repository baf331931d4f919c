// The check for a newer version of the program, as the commands and the menu use it.
#pragma once

class IUpdateController {
public:
    virtual ~IUpdateController() = default;
    // Starts a check in the background and returns at once; the controller tells the user of
    // the outcome itself. manual: asked for by the user (command 52), not the automatic check.
    virtual void CheckForUpdate(bool manual) = 0;
    // True when no check is running, also before the first one.
    virtual bool IsFinished() = 0;
};
