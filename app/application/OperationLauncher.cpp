/*
 * Builds the progress callback for one archive operation by packing the window, model, completion
 * and batch archive names into an initializer for the global callback factory.
 */
#include "OperationLauncher.h"

boost::shared_ptr<IClientCallback> CreateOperationCallback(IMainWindowProvider* mainWindow, ArchiveModel* model,
                                                           ArchiveOperation operation,
                                                           const OperationCompletion& completion,
                                                           const std::vector<std::wstring>& archives)
{
    ArchiveOperationInitializer initializer;
    initializer.mainWindow = mainWindow;
    initializer.model = model;
    initializer.completion = completion;
    initializer.archiveNames = archives;
    return GetCallbackFactory()->Create(operation, initializer);
}
