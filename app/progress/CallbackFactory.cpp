/*
 * Builds a progress callback for each archive operation. A table maps each registered kind to a
 * builder that makes the kind's logic on a fresh operation model, gives it its title text when the
 * kind has one, and wraps it in a Progress. CallbackCreatorActive forwards every Create to a
 * CallbackCreator held in an active object of the GUI thread. GetCallbackFactory publishes one
 * such forwarder for the process through an atomically swapped pointer, which is deleted at exit.
 */
#include "CallbackFactory.h"

#include "ExtractProgressLogics.h"
#include "foundation/ActiveObject.h"
#include "foundation/ResourceStrings.h"
#include "ModifyProgressLogics.h"
#include "Progress.h"
#include "PTLFactory.h"
#include "resource.h"

#include <cstdlib>

namespace {

using CallbackPtr = boost::shared_ptr<IClientCallback>;

// Wraps a logic derived from ProgressLogic: its title, then its Progress.
CallbackPtr Wrap(ProgressLogic* logic, int titleId)
{
    // A title id of 0 sets no text, so the logic keeps the text it has; OpGeneric, OpNewFolder and
    // OpUpdate pass 0.
    if (titleId != 0) logic->SetText(LoadResourceString(titleId));
    return CallbackPtr(new Progress(static_cast<IClientCallback*>(logic)));
}

template <class Logic, int TitleId>
CallbackPtr CreateLogic(const ArchiveOperationInitializer& init)
{
    return Wrap(new Logic(init.mainWindow, MakeOperationModel(init.model), init.completion), TitleId);
}

CallbackPtr CreateBatch(const ArchiveOperationInitializer& init)
{
    return Wrap(new BatchProgressLogic(init.archiveNames, init.mainWindow, MakeOperationModel(init.model),
                                       init.completion),
                IDS_OPERATION_EXTRACTING);
}

CallbackPtr CreateOpen(const ArchiveOperationInitializer& init)
{
    // The open logic gets no title from here.
    return CallbackPtr(new Progress(new OpenProgressLogic(init.mainWindow, MakeOperationModel(init.model), init.completion)));
}

class CallbackCreator : public ICallbackFactory {
public:
    CallbackCreator()
    {
        // OpEncrypt and OpReserved are not registered, so the table has no builder for them.
        table_.Register(OpGeneric, &CreateLogic<ProgressLogic, 0>);
        table_.Register(OpCreate, &CreateLogic<CreateProgressLogic, IDS_OPERATION_ADDING>);
        table_.Register(OpExtract, &CreateLogic<ExtractProgressLogic, IDS_OPERATION_EXTRACTING>);
        table_.Register(OpBatchExtract, &CreateBatch);
        table_.Register(OpAdd, &CreateLogic<AddProgressLogic, IDS_OPERATION_ADDING>);
        table_.Register(OpTest, &CreateLogic<TestProgressLogic, IDS_OPERATION_TESTING>);
        table_.Register(OpDelete, &CreateLogic<DeleteProgressLogic, IDS_OPERATION_DELETING>);
        table_.Register(OpNewFolder, &CreateLogic<ProgressLogic, 0>);
        table_.Register(OpUpdate, &CreateLogic<UpdateProgressLogic, 0>);
        table_.Register(OpOpen, &CreateOpen);
        table_.Register(OpSplitMerge, &CreateLogic<SplitMergeProgressLogic, IDS_OPERATION_SPLITTING_MERGING>);
    }

    CallbackPtr Create(ArchiveOperation operation, const ArchiveOperationInitializer& initializer) override
    {
        return table_.Create(operation, initializer);
    }

private:
    PTL::Factory<ArchiveOperation, CallbackPtr, ArchiveOperationInitializer> table_;
};

class CallbackCreatorActive : public ICallbackFactory {
public:
    CallbackPtr Create(ArchiveOperation operation, const ArchiveOperationInitializer& initializer) override
    {
        // std::cref hands the call a reference to the requester's initializer, not a copy, so the
        // initializer must stay valid until Call returns.
        return creator_.Call(&CallbackCreator::Create, operation, std::cref(initializer));
    }

private:
    AOTL::detail::ActiveObject<CallbackCreator, AOTL::GUIThread<CallbackCreator, std::exception>> creator_;
};

PVOID volatile g_factory = nullptr;

void DestroyFactory()
{
    auto* factory = static_cast<ICallbackFactory*>(::InterlockedExchangePointer(&g_factory, nullptr));
    delete factory;
}

} // namespace

ICallbackFactory* GetCallbackFactory()
{
    // A compare-and-swap of null with null changes nothing and returns the current pointer, which
    // makes it an atomic read.
    if (auto* published = static_cast<ICallbackFactory*>(
            ::InterlockedCompareExchangePointer(&g_factory, nullptr, nullptr)))
        return published;
    auto* created = new CallbackCreatorActive;
    // Two threads may both reach this point. Only the first swap succeeds and registers the exit
    // cleanup; the other thread deletes its own object and returns the winner's.
    PVOID previous = ::InterlockedCompareExchangePointer(&g_factory, created, nullptr);
    if (previous == nullptr) {
        std::atexit(&DestroyFactory);
        return created;
    }
    delete created;
    return static_cast<ICallbackFactory*>(previous);
}
