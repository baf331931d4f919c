// The framework's module: the instance that registers window classes, the instance that
// resources (dialog templates, menus, icons, strings) come from, and the message loop of
// each thread that runs one.
#pragma once

#include <windows.h>

#include <map>
#include <mutex>

namespace fw {

class CMessageLoop;

class Module {
public:
    // Records the instance and the calling thread as the main thread. Until then the module
    // instance is the executable or library that the framework is linked into.
    void Init(HINSTANCE instance);
    void Term();

    HINSTANCE GetModuleInstance() const;
    DWORD GetMainThreadId() const { return mainThreadId_; }

    // Where resources are read from: the module instance until a resource library replaces
    // it. The replacement is one atomic store, so readers on any thread see the old or the
    // new handle. Returns the previous one.
    HINSTANCE GetResourceInstance() const;
    HINSTANCE SetResourceInstance(HINSTANCE instance);

    // One loop per thread; adding a second loop for a thread fails.
    bool AddMessageLoop(CMessageLoop* loop);
    bool RemoveMessageLoop();
    CMessageLoop* GetMessageLoop(DWORD threadId = ::GetCurrentThreadId()) const;

private:
    PVOID volatile moduleInstance_ = nullptr;
    PVOID volatile resourceInstance_ = nullptr;
    DWORD mainThreadId_ = 0;
    mutable std::mutex loopsLock_;
    std::map<DWORD, CMessageLoop*> loops_;
};

// The process-wide module.
Module& GetModule();

} // namespace fw
