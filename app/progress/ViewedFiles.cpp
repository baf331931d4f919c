/*
 * Holds the process-wide registry pointer; it is swapped and read atomically, so any thread may
 * install or fetch it.
 */
#include "ViewedFiles.h"

#include <atomic>

namespace {

std::atomic<IViewedFileRegistry*> g_registry{nullptr};

} // namespace

IViewedFileRegistry* SetViewedFileRegistry(IViewedFileRegistry* registry)
{
    return g_registry.exchange(registry);
}

IViewedFileRegistry* GetViewedFileRegistry()
{
    return g_registry.load();
}
