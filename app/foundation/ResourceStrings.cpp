#include "ResourceStrings.h"

#include "Module.h"
#include "StringResources.h"

std::wstring LoadResourceString(int id)
{
    std::wstring text;
    fw::ReadStringResource(GetResourceModule(), id, text);
    return text;
}

HMODULE SetResourceModule(HMODULE module)
{
    return fw::GetModule().SetResourceInstance(module);
}

HMODULE GetResourceModule()
{
    return fw::GetModule().GetResourceInstance();
}
