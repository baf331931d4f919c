/*
 * Builds the DLL's single module object over a one-entry class table that creates CRavoShellExt,
 * and gives the registrar the APPID and FILETYPE values for its registry scripts; TheModule makes
 * that object on its first call.
 */
#include "RavoShellModule.h"

#include "framework/ComObject.h"
#include "framework/Registrar.h"
#include "RavoShellExt.h"
#include "resource.h"
#include "ResourceProvider.h"

namespace ravoshell {

namespace {

const fw::ClassEntry kClasses[] = {
    {&CLSID_RavoShellExt, &fw::CreateComObject<CRavoShellExt>, IDR_SHELL_CLASS_SCRIPT},
};

const wchar_t kFileTypeSuffix[] = L".file";

} // namespace

CRavoShellModule::CRavoShellModule() : fw::ComModule(kClasses, sizeof(kClasses) / sizeof(kClasses[0])) {}

HRESULT CRavoShellModule::AddCommonRGSReplacements(fw::Registrar& registrar)
{
    registrar.AddReplacement(L"APPID", kApplicationIdText);
    const std::wstring programName = IResourceProvider::Instance().GetString(IDS_PROGRAM_NAME);
    // An empty program name fails registration, after APPID has already been added.
    if (programName.empty()) return E_FAIL;
    registrar.AddReplacement(L"FILETYPE", programName + kFileTypeSuffix);
    return S_OK;
}

CRavoShellModule& TheModule()
{
    static CRavoShellModule module;
    return module;
}

} // namespace ravoshell
