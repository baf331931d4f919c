// Every archive operation the application starts reports through a callback made here: the
// progress callback in front of the logic of the operation's kind, which locks the main window
// while the operation runs, tied to the archive model. The logic is built on the GUI thread; a
// caller on another thread waits for it.
#pragma once

#include "progress/ArchiveOperation.h"
#include "progress/CallbackFactory.h"

#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <string>
#include <vector>

class ArchiveModel;

// completion may be empty; archives lists a batch extraction's archives (empty otherwise).
// Throws for a kind without a logic.
boost::shared_ptr<IClientCallback> CreateOperationCallback(IMainWindowProvider* mainWindow, ArchiveModel* model,
                                                           ArchiveOperation operation,
                                                           const OperationCompletion& completion,
                                                           const std::vector<std::wstring>& archives);
