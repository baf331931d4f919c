// The entry points of RavoShell.dll as an in-process server. No exception leaves them.
#include "GuardedCall.h"
#include "RavoShellModule.h"
#include "resource.h"

#include <windows.h>

using ravoshell::TheModule;

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    ::DisableThreadLibraryCalls(instance);
    try {
        return TheModule().Init(instance) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return GuardedCall([] { return TheModule().CanUnloadNow(); });
}

HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object)
{
    return GuardedCall([&] { return TheModule().GetClassObject(clsid, iid, object); });
}

HRESULT STDAPICALLTYPE DllRegisterServer()
{
    return GuardedCall([] { return TheModule().RegisterServer(IDR_SHELL_MODULE_SCRIPT); });
}

HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    return GuardedCall([] { return TheModule().UnregisterServer(IDR_SHELL_MODULE_SCRIPT); });
}

// regsvr32 -i calls it after registering; there is nothing further to install.
HRESULT STDAPICALLTYPE DllInstall(BOOL, LPCWSTR)
{
    return S_OK;
}

} // extern "C"
