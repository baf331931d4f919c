// Every archive operation gets a fresh client callback whose answers come from the logic of
// its kind. The logics own windows, so they are all built on the GUI thread, whatever thread
// asks: the process-wide factory is an active object of the GUI thread.
#pragma once

#include "ArchiveOperation.h"
#include "ProgressLogic.h"

#include "IClientCallback.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <string>
#include <vector>

class ArchiveModel;

// What a requester tells the factory; read on the GUI thread while the requester waits.
struct ArchiveOperationInitializer {
    IMainWindowProvider* mainWindow = nullptr; // the main frame, locked while the operation runs
    ArchiveModel* model = nullptr;
    OperationCompletion completion;            // may be empty
    std::vector<std::wstring> archiveNames;    // a batch extraction's archives, in order
};

class ICallbackFactory {
public:
    // A new callback serving one operation; throws for a kind without a logic (9, 10).
    virtual boost::shared_ptr<IClientCallback> Create(ArchiveOperation operation,
                                                      const ArchiveOperationInitializer& initializer) = 0;
    virtual ~ICallbackFactory() = default;
};

// The process-wide factory, made on first use; never null.
ICallbackFactory* GetCallbackFactory();
