// The module of an in-process COM server: its lock count (what DllCanUnloadNow answers), its
// critical section, its classes with their cached factories, and its registration from the
// registry scripts and the type library in its resources.
#pragma once

#include "Handles.h"

#include <windows.h>
#include <objidl.h>

#include <vector>

namespace fw {

class Registrar;
class ComModule;

// Makes a new object of one class, plain or as a part of the outer object's aggregate, and
// asks it for the interface. The factory has checked the arguments.
using ObjectCreator = HRESULT (*)(ComModule& module, IUnknown* outer, REFIID iid, void** object);

// One class the module serves.
struct ClassEntry {
    const CLSID* clsid;
    ObjectCreator create;
    UINT registryScript;   // REGISTRY resource that registers the class
};

class ComModule {
public:
    ComModule(const ClassEntry* classes, size_t count);
    virtual ~ComModule();
    ComModule(const ComModule&) = delete;
    ComModule& operator=(const ComModule&) = delete;

    virtual LONG Lock();
    virtual LONG Unlock();
    virtual LONG GetLockCount() const;
    // The process's global interface table, made on first use; a new reference.
    virtual HRESULT GetGITPtr(IGlobalInterfaceTable** table);
    // Replacements that every registry script of the module may use, beside Module and Module_Raw.
    virtual HRESULT AddCommonRGSReplacements(Registrar& registrar);

    // The module's instance; call from DllMain. False when the critical section could not be made.
    bool Init(HINSTANCE instance);
    HINSTANCE Instance() const { return instance_; }
    CRITICAL_SECTION& CriticalSection() { return lock_; }

    // The four entry points of an in-process server.
    HRESULT CanUnloadNow() const;
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object);
    // Runs the module's own script, then each class's script, then registers the type library
    // of the module file; every step only after the ones before it succeeded. The calling
    // thread runs with the system's default locale meanwhile.
    HRESULT RegisterServer(UINT moduleScript);
    // The classes' scripts and the type library first, then the module's own script.
    HRESULT UnregisterServer(UINT moduleScript);

    // Runs one REGISTRY resource of the module with the common replacements.
    HRESULT UpdateRegistryFromResource(UINT script, bool doRegister);

private:
    struct Served {
        ClassEntry entry;
        handles::ComPtr<IClassFactory> factory;   // kept from its first request until the module goes
    };

    HRESULT RegisterTypeLibrary();
    HRESULT UnregisterTypeLibrary();

    HINSTANCE instance_ = nullptr;
    CRITICAL_SECTION lock_;
    bool lockMade_ = false;
    LONG volatile locks_ = 0;
    handles::ComPtr<IGlobalInterfaceTable> git_;
    std::vector<Served> classes_;
};

// The module's critical section held for a scope.
class ModuleLockGuard {
public:
    explicit ModuleLockGuard(ComModule& module) : section_(module.CriticalSection()) { ::EnterCriticalSection(&section_); }
    ~ModuleLockGuard() { ::LeaveCriticalSection(&section_); }
    ModuleLockGuard(const ModuleLockGuard&) = delete;
    ModuleLockGuard& operator=(const ModuleLockGuard&) = delete;

private:
    CRITICAL_SECTION& section_;
};

} // namespace fw
