// Keeps the status bar and the window title current: the archive model calls it after every
// change (open, reload, close), on the GUI thread.
#pragma once

#include "foundation/Observers.h"

class ICommandDispatcher;

class StatusView : public IObserver {
public:
    // The dispatcher outlives the view.
    explicit StatusView(ICommandDispatcher& commands) : commands_(commands) {}

    // Runs the commands that write the status bar's text and the window's title.
    void Update() override;

private:
    ICommandDispatcher& commands_;
};
