#include "ResourceStrings.h"

#include "Module.h"

std::wstring LoadResourceString(int id)
{
    HMODULE module = GetResourceModule();
    // Strings come in blocks of sixteen; block (id / 16) + 1 holds id as entry id % 16.
    auto block = static_cast<WORD>((static_cast<unsigned>(id) >> 4) + 1);
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(block), MAKEINTRESOURCEW(6) /* RT_STRING */);
    if (!found) return std::wstring();
    HGLOBAL loaded = ::LoadResource(module, found);
    if (!loaded) return std::wstring();
    auto* data = static_cast<const WCHAR*>(::LockResource(loaded));
    DWORD bytes = ::SizeofResource(module, found);
    if (!data) return std::wstring();

    const WCHAR* end = data + bytes / sizeof(WCHAR);
    const WCHAR* entry = data;
    for (unsigned skip = static_cast<unsigned>(id) & 15; skip > 0; --skip) {
        if (entry >= end) return std::wstring();
        entry += 1 + *entry;
    }
    if (entry >= end) return std::wstring();
    size_t length = *entry;
    if (length == 0 || entry + 1 + length > end) return std::wstring();
    return std::wstring(entry + 1, length);
}

HMODULE SetResourceModule(HMODULE module)
{
    return fw::GetModule().SetResourceInstance(module);
}

HMODULE GetResourceModule()
{
    return fw::GetModule().GetResourceInstance();
}
