/*
 * Reads interface texts and switches the resource module through the framework's module object, so
 * every reader uses the current one.
 */
#include "ResourceStrings.h"

#include "framework/Module.h"
#include "framework/StringResources.h"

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
