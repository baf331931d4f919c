/*
 * Keeps the process's module and resource instances in pointer slots that are read and written
 * atomically, and keeps a map from thread id to message loop guarded by a mutex. Init must run
 * before the instances stop falling back to the image that holds this code. GetModule reaches the
 * single shared instance.
 */
#include "Module.h"

#include "Singleton.h"

namespace fw {

namespace {

HINSTANCE ModuleOfThisCode()
{
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ModuleOfThisCode), &module);
    return module;
}

HINSTANCE ReadHandle(PVOID volatile const* slot)
{
    // The const_cast is needed only because the API takes a non-const slot; the null-for-null
    // compare changes nothing.
    return static_cast<HINSTANCE>(::InterlockedCompareExchangePointer(const_cast<PVOID volatile*>(slot),
                                                                      nullptr, nullptr));
}

} // namespace

void Module::Init(HINSTANCE instance)
{
    ::InterlockedExchangePointer(&moduleInstance_, instance);
    ::InterlockedCompareExchangePointer(&resourceInstance_, instance, nullptr);
    mainThreadId_ = ::GetCurrentThreadId();
}

void Module::Term()
{
    std::lock_guard<std::mutex> lock(loopsLock_);
    // This only forgets the registered pointers; the loops themselves are not destroyed here.
    loops_.clear();
}

HINSTANCE Module::GetModuleInstance() const
{
    HINSTANCE instance = ReadHandle(&moduleInstance_);
    return instance ? instance : ModuleOfThisCode();
}

HINSTANCE Module::GetResourceInstance() const
{
    HINSTANCE instance = ReadHandle(&resourceInstance_);
    return instance ? instance : GetModuleInstance();
}

HINSTANCE Module::SetResourceInstance(HINSTANCE instance)
{
    HINSTANCE previous = static_cast<HINSTANCE>(::InterlockedExchangePointer(&resourceInstance_, instance));
    return previous ? previous : GetModuleInstance();
}

bool Module::AddMessageLoop(CMessageLoop* loop)
{
    if (!loop) return false;
    std::lock_guard<std::mutex> lock(loopsLock_);
    // The key is the calling thread, and emplace keeps the first loop for a thread and returns
    // false for a second.
    return loops_.emplace(::GetCurrentThreadId(), loop).second;
}

bool Module::RemoveMessageLoop()
{
    std::lock_guard<std::mutex> lock(loopsLock_);
    return loops_.erase(::GetCurrentThreadId()) != 0;
}

CMessageLoop* Module::GetMessageLoop(DWORD threadId) const
{
    std::lock_guard<std::mutex> lock(loopsLock_);
    auto found = loops_.find(threadId);
    return found == loops_.end() ? nullptr : found->second;
}

Module& GetModule()
{
    return *ProcessSingleton<Module>::Get();
}

} // namespace fw
