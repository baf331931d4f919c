/*
 * Supplies the system's answers behind IConfigPlatform, plus the switch that lets another
 * implementation replace them. GetConfigPlatform returns the installed platform when
 * SetConfigPlatform has set one; otherwise it returns a function-static SystemConfigPlatform made
 * on first call. Shell32 functions are looked up at run time, by ordinal or by name, so their
 * absence reads as false or null rather than as a load failure.
 */
#include "ConfigPlatform.h"

#include "PathUtils.h"

#include <shlobj.h>

namespace {

IConfigPlatform* g_platform = nullptr;

} // namespace

bool SystemConfigPlatform::IsAdministrator()
{
    // IsUserAnAdmin is exported by ordinal 680 only on the older systems.
    handles::ModuleHandle shell(::LoadLibraryW(L"shell32.dll"));
    if (!shell) return false;
    using IsUserAnAdminFunction = BOOL(WINAPI*)();
    auto function = reinterpret_cast<IsUserAnAdminFunction>(
        reinterpret_cast<void*>(::GetProcAddress(shell.Get(), MAKEINTRESOURCEA(680))));
    return function && function() == TRUE;
}

bool SystemConfigPlatform::IsVistaOrLater()
{
    return ::IsVistaOrLater();
}

std::wstring SystemConfigPlatform::GetProgramFolder()
{
    return GetModuleDirectory();
}

handles::ComPtr<IApplicationAssociationRegistration> SystemConfigPlatform::CreateAssociationRegistration()
{
    // Only the first call tries; later calls return the kept object, or the kept null after a
    // failed attempt.
    if (registrationTried_) return registration_;
    registrationTried_ = true;
    handles::ModuleHandle shell(::LoadLibraryW(L"shell32.dll"));
    if (!shell) return registration_;
    using CreateFunction = HRESULT(WINAPI*)(REFIID, void**);
    auto create = reinterpret_cast<CreateFunction>(
        reinterpret_cast<void*>(::GetProcAddress(shell.Get(), "SHCreateAssociationRegistration")));
    if (!create || FAILED(create(IID_IApplicationAssociationRegistration, reinterpret_cast<void**>(registration_.Put()))))
        registration_.Reset();
    return registration_;
}

IConfigPlatform& GetConfigPlatform()
{
    static SystemConfigPlatform system;
    return g_platform ? *g_platform : system;
}

IConfigPlatform* SetConfigPlatform(IConfigPlatform* platform)
{
    IConfigPlatform* previous = g_platform;
    g_platform = platform;
    return previous;
}
