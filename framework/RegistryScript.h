// Registry scripts, as an in-process server keeps them in its REGISTRY resources:
//
//   HKCR
//   {
//       NoRemove CLSID
//       {
//           ForceRemove {...} = s 'Some Class'
//           {
//               val AppID = s '%APPID%'
//               InprocServer32 = s '%Module%' { val ThreadingModel = s 'Apartment' }
//           }
//       }
//   }
//
// Words, names and values are separated by white space; a quoted text ('...', with '' for a
// quote) may hold any character. %NAME% is replaced by the value given for NAME (without regard
// to case); %% stands for one %. Values: s (a text) and d (a number, decimal or 0x hexadecimal).
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace fw {

struct ScriptValue {
    std::wstring name;   // empty: the key's default value
    DWORD type = REG_SZ;
    std::wstring text;
    DWORD number = 0;
};

struct ScriptKey {
    // NoRemove: created when missing, never deleted. ForceRemove: deleted with everything
    // below it before it is created, and deleted whole when unregistered. Plain: created, and
    // deleted when unregistering leaves nothing below it.
    enum class Removal { Plain, NoRemove, ForceRemove };

    std::wstring name;
    Removal removal = Removal::Plain;
    std::vector<ScriptValue> values;
    std::vector<ScriptKey> children;
};

struct ScriptRoot {
    HKEY root = nullptr;
    std::vector<ScriptKey> keys;
};

// Replacement names are compared without regard to case.
struct NoCaseLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const { return ::_wcsicmp(a.c_str(), b.c_str()) < 0; }
};
using ScriptReplacements = std::map<std::wstring, std::wstring, NoCaseLess>;

// False (and nothing in out) for a script that breaks the grammar or names an unknown replacement.
bool ParseRegistryScript(const std::wstring& script, const ScriptReplacements& replacements,
                         std::vector<ScriptRoot>& out);

} // namespace fw
