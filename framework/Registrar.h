// Writes and removes the registry keys of a registry script (RegistryScript.h), from a text or
// from a REGISTRY resource of a module. A script that does not parse changes nothing.
#pragma once

#include "RegistryScript.h"

#include <windows.h>

#include <string>

namespace fw {

class Registrar {
public:
    void AddReplacement(const std::wstring& name, const std::wstring& value) { replacements_[name] = value; }

    HRESULT StringRegister(const std::wstring& script) const;
    HRESULT StringUnregister(const std::wstring& script) const;
    // The resource holds the script as UTF-8 text.
    HRESULT ResourceRegister(HMODULE module, UINT id) const;
    HRESULT ResourceUnregister(HMODULE module, UINT id) const;

private:
    HRESULT Run(const std::wstring& script, bool doRegister) const;
    HRESULT RunResource(HMODULE module, UINT id, bool doRegister) const;

    ScriptReplacements replacements_;
};

} // namespace fw
