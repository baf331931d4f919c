/*
 * Holds the module's table of served classes and, on first request, makes each class's factory
 * under the module's critical section, then caches it. An interlocked lock count answers
 * CanUnloadNow. The global interface table is created on first use and kept. Registration runs
 * REGISTRY resources with the module file's path as the Module and Module_Raw replacements, and
 * registers or unregisters the type library loaded from that file. Init must record the instance
 * before registration, because every path lookup uses it.
 */
#include "ComModule.h"

#include "ClassFactory.h"
#include "PathUtils.h"
#include "Registrar.h"

#include <oleauto.h>

#include <string>

namespace fw {

namespace {

// Registration runs with the system's default locale on the calling thread, as the registry
// scripts and the type library expect; the thread's own comes back afterwards.
class SystemLocaleScope {
public:
    SystemLocaleScope() : previous_(::GetThreadLocale()) { ::SetThreadLocale(LOCALE_SYSTEM_DEFAULT); }
    ~SystemLocaleScope() { ::SetThreadLocale(previous_); }
    SystemLocaleScope(const SystemLocaleScope&) = delete;
    SystemLocaleScope& operator=(const SystemLocaleScope&) = delete;

private:
    LCID previous_;
};

} // namespace

ComModule::ComModule(const ClassEntry* classes, size_t count)
{
    for (size_t i = 0; i < count; ++i) classes_.push_back(Served{classes[i], {}});
    // The spin count is 0. The outcome is recorded so that Init can report a failure and the
    // destructor deletes only a section that was actually made.
    lockMade_ = ::InitializeCriticalSectionAndSpinCount(&lock_, 0) != FALSE;
}

ComModule::~ComModule()
{
    // Cached factories and the table are released before the critical section goes, while the
    // module is still whole; each factory's Release may call back into Unlock.
    classes_.clear();
    git_.Reset();
    if (lockMade_) ::DeleteCriticalSection(&lock_);
}

bool ComModule::Init(HINSTANCE instance)
{
    instance_ = instance;
    return lockMade_;
}

LONG ComModule::Lock() { return ::InterlockedIncrement(&locks_); }

LONG ComModule::Unlock() { return ::InterlockedDecrement(&locks_); }

// Comparing and exchanging 0 with 0 reads the count atomically without ever changing it.
LONG ComModule::GetLockCount() const { return ::InterlockedCompareExchange(const_cast<LONG volatile*>(&locks_), 0, 0); }

HRESULT ComModule::GetGITPtr(IGlobalInterfaceTable** table)
{
    if (!table) return E_POINTER;
    *table = nullptr;
    // The lock stops two threads from each creating a table. git_ keeps its own reference, and the
    // temporary copy's reference is the one handed to the caller.
    ModuleLockGuard guard(*this);
    if (!git_) {
        HRESULT hr = ::CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IGlobalInterfaceTable, reinterpret_cast<void**>(git_.Put()));
        if (FAILED(hr)) return hr;
    }
    *table = handles::ComPtr<IGlobalInterfaceTable>(git_).Detach();
    return S_OK;
}

HRESULT ComModule::AddCommonRGSReplacements(Registrar&) { return S_OK; }

HRESULT ComModule::CanUnloadNow() const { return GetLockCount() == 0 ? S_OK : S_FALSE; }

HRESULT ComModule::GetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    for (Served& served : classes_) {
        if (!::IsEqualCLSID(*served.entry.clsid, clsid)) continue;
        handles::ComPtr<IClassFactory> factory;
        {
            // The lock is held only while the factory is made and cached. QueryInterface then runs
            // outside the lock on a local reference.
            ModuleLockGuard guard(*this);
            if (!served.factory) {
                HRESULT hr = MakeCachedClassFactory(*this, served.entry.create, served.factory);
                if (FAILED(hr)) return hr;
            }
            factory = served.factory;
        }
        // The cached factory answers only IUnknown and IClassFactory; any other iid gives
        // E_NOINTERFACE.
        return factory->QueryInterface(iid, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ComModule::UpdateRegistryFromResource(UINT script, bool doRegister)
{
    Registrar registrar;
    const std::wstring path = GetModulePath(instance_);
    // An empty path means the lookup failed, so the system's last error is returned.
    if (path.empty()) return HRESULT_FROM_WIN32(::GetLastError());
    registrar.AddReplacement(L"Module", path);
    registrar.AddReplacement(L"Module_Raw", path);
    HRESULT hr = AddCommonRGSReplacements(registrar);
    if (FAILED(hr)) return hr;
    return doRegister ? registrar.ResourceRegister(instance_, script) : registrar.ResourceUnregister(instance_, script);
}

HRESULT ComModule::RegisterTypeLibrary()
{
    std::wstring path = GetModulePath(instance_);
    handles::ComPtr<ITypeLib> library;
    HRESULT hr = ::LoadTypeLib(path.c_str(), library.Put());
    if (FAILED(hr)) return hr;
    std::wstring helpFolder = GetDirectoryPart(path);
    // RegisterTypeLib takes non-const strings, hence &path[0]. A path with no directory part
    // passes no help folder.
    return ::RegisterTypeLib(library.Get(), &path[0], helpFolder.empty() ? nullptr : &helpFolder[0]);
}

HRESULT ComModule::UnregisterTypeLibrary()
{
    handles::ComPtr<ITypeLib> library;
    HRESULT hr = ::LoadTypeLib(GetModulePath(instance_).c_str(), library.Put());
    if (FAILED(hr)) return hr;
    TLIBATTR* attributes = nullptr;
    hr = library->GetLibAttr(&attributes);
    if (FAILED(hr)) return hr;
    // The attributes are copied before ReleaseTLibAttr frees them, because UnRegisterTypeLib needs
    // their fields afterwards.
    const TLIBATTR copy = *attributes;
    library->ReleaseTLibAttr(attributes);
    hr = ::UnRegisterTypeLib(copy.guid, copy.wMajorVerNum, copy.wMinorVerNum, copy.lcid, copy.syskind);
    // A library that is not registered is what unregistering asks for.
    return hr == TYPE_E_REGISTRYACCESS ? S_OK : hr;
}

HRESULT ComModule::RegisterServer(UINT moduleScript)
{
    // The previous locale comes back when the scope ends, whatever step fails.
    SystemLocaleScope locale;
    HRESULT hr = UpdateRegistryFromResource(moduleScript, true);
    for (Served& served : classes_) {
        // hr is checked before each class's script, so the first failure stops the loop, and the
        // type library is registered only after every script succeeded.
        if (FAILED(hr)) break;
        hr = UpdateRegistryFromResource(served.entry.registryScript, true);
    }
    if (SUCCEEDED(hr)) hr = RegisterTypeLibrary();
    return hr;
}

HRESULT ComModule::UnregisterServer(UINT moduleScript)
{
    SystemLocaleScope locale;
    HRESULT hr = S_OK;
    for (Served& served : classes_) {
        if (FAILED(hr)) break;
        hr = UpdateRegistryFromResource(served.entry.registryScript, false);
    }
    if (SUCCEEDED(hr)) hr = UnregisterTypeLibrary();
    if (SUCCEEDED(hr)) hr = UpdateRegistryFromResource(moduleScript, false);
    return hr;
}

} // namespace fw
