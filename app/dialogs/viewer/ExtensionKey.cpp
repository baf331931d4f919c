/*
 * Lower-cases, in place, the extension part of a name to form the settings key.
 */
#include "ExtensionKey.h"

#include "PathUtils.h"

#include <windows.h>

std::wstring ExtensionKey(const std::wstring& name)
{
    std::wstring key = GetExtensionPart(name);
    if (!key.empty()) ::CharLowerBuffW(&key[0], static_cast<DWORD>(key.size()));
    return key;
}
