/*
 * Applies a parsed registry script to the registry. Run parses the text with the stored
 * replacements and walks each root's keys, creating them with RegisterKey or removing them with
 * UnregisterKey. It stops at the first failure, so keys handled before that failure stay as they
 * are. RunResource first reads a REGISTRY resource as UTF-8 text and converts it to the wide text
 * that Run takes. Throughout, a key or value that is already missing counts as removed, not as an
 * error.
 */
#include "Registrar.h"

#include "Handles.h"

namespace fw {

namespace {

HRESULT FromWin32(LONG code) { return code == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(code); }

// Either code means the key or value is absent, and removal treats that as already done.
bool IsMissing(LONG code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

LONG WriteValue(HKEY key, const ScriptValue& value)
{
    // An empty name stands for the key's default value, which the registry API addresses with a
    // null name.
    const wchar_t* name = value.name.empty() ? nullptr : value.name.c_str();
    if (value.type == REG_DWORD)
        return ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value.number), sizeof(DWORD));
    // The size counts the terminating null: a text of 5 characters is written as 6 wide
    // characters, 12 bytes.
    return ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                            static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t)));
}

LONG DeleteTree(HKEY parent, const std::wstring& name)
{
    LONG code = ::RegDeleteTreeW(parent, name.c_str());
    // Deleting a tree that is already absent succeeds, so a ForceRemove key that never existed
    // does not fail registration or unregistration.
    return IsMissing(code) ? ERROR_SUCCESS : code;
}

HRESULT RegisterKey(HKEY parent, const ScriptKey& key)
{
    // ForceRemove clears the old key and everything below it first, so afterwards the key holds
    // only what the script lists.
    if (key.removal == ScriptKey::Removal::ForceRemove) {
        LONG code = DeleteTree(parent, key.name);
        if (code != ERROR_SUCCESS) return FromWin32(code);
    }
    handles::RegKey opened;
    // RegCreateKeyExW also opens an existing key, so registering twice works and simply overwrites
    // the listed values.
    LONG code = ::RegCreateKeyExW(parent, key.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_READ | KEY_WRITE, nullptr, opened.Put(), nullptr);
    if (code != ERROR_SUCCESS) return FromWin32(code);
    for (const ScriptValue& value : key.values) {
        code = WriteValue(opened.Get(), value);
        if (code != ERROR_SUCCESS) return FromWin32(code);
    }
    // Children are created after the key's own values, depth first; the first failure anywhere
    // aborts the whole walk.
    for (const ScriptKey& child : key.children) {
        HRESULT hr = RegisterKey(opened.Get(), child);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

bool HasSubkeys(HKEY key)
{
    DWORD subkeys = 0;
    // A key whose information cannot be read counts as having subkeys, so it is kept rather than
    // deleted.
    return ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr) != ERROR_SUCCESS ||
           subkeys != 0;
}

HRESULT UnregisterKey(HKEY parent, const ScriptKey& key)
{
    // A ForceRemove key is deleted as a whole tree, without visiting its children one by one.
    if (key.removal == ScriptKey::Removal::ForceRemove) return FromWin32(DeleteTree(parent, key.name));
    handles::RegKey opened;
    LONG code = ::RegOpenKeyExW(parent, key.name.c_str(), 0, KEY_READ | KEY_WRITE, opened.Put());
    // A key that is already gone has nothing left to unregister.
    if (IsMissing(code)) return S_OK;
    if (code != ERROR_SUCCESS) return FromWin32(code);
    // Children are unregistered first, so a Plain key can be emptied by them before the subkey
    // check below decides whether it is deleted.
    for (const ScriptKey& child : key.children) {
        HRESULT hr = UnregisterKey(opened.Get(), child);
        if (FAILED(hr)) return hr;
    }
    // A NoRemove key itself stays; only the values the script names are deleted from it, and
    // missing values are skipped.
    if (key.removal == ScriptKey::Removal::NoRemove) {
        for (const ScriptValue& value : key.values) {
            code = ::RegDeleteValueW(opened.Get(), value.name.empty() ? nullptr : value.name.c_str());
            if (code != ERROR_SUCCESS && !IsMissing(code)) return FromWin32(code);
        }
        return S_OK;
    }
    // A key that still holds keys of others stays.
    if (HasSubkeys(opened.Get())) return S_OK;
    // The handle is closed first, because the key is then deleted by name through its parent's
    // handle.
    opened.Reset();
    code = ::RegDeleteKeyW(parent, key.name.c_str());
    return IsMissing(code) ? S_OK : FromWin32(code);
}

} // namespace

HRESULT Registrar::Run(const std::wstring& script, bool doRegister) const
{
    std::vector<ScriptRoot> roots;
    // A script that does not parse is rejected before any key is touched.
    if (!ParseRegistryScript(script, replacements_, roots)) return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    for (const ScriptRoot& root : roots) {
        for (const ScriptKey& key : root.keys) {
            // Roots are never removed; their keys are as the script says.
            HRESULT hr = doRegister ? RegisterKey(root.root, key) : UnregisterKey(root.root, key);
            if (FAILED(hr)) return hr;
        }
    }
    return S_OK;
}

HRESULT Registrar::StringRegister(const std::wstring& script) const { return Run(script, true); }

HRESULT Registrar::StringUnregister(const std::wstring& script) const { return Run(script, false); }

HRESULT Registrar::RunResource(HMODULE module, UINT id, bool doRegister) const
{
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"REGISTRY");
    // FindResourceW sets the last error when the resource is absent.
    if (!found) return HRESULT_FROM_WIN32(::GetLastError());
    HGLOBAL loaded = ::LoadResource(module, found);
    const char* bytes = loaded ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
    const int size = static_cast<int>(::SizeofResource(module, found));
    if (!bytes) return HRESULT_FROM_WIN32(::GetLastError());
    std::wstring script;
    // An empty resource leaves the script empty, which parses to no roots, so Run succeeds without
    // changing anything.
    if (size > 0) {
        // The first call only measures. With MB_ERR_INVALID_CHARS, bytes that are not valid UTF-8
        // make it return 0, which is reported as invalid data.
        const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, size, nullptr, 0);
        if (length <= 0) return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
        script.resize(static_cast<size_t>(length));
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, size, &script[0], length);
    }
    return Run(script, doRegister);
}

HRESULT Registrar::ResourceRegister(HMODULE module, UINT id) const { return RunResource(module, id, true); }

HRESULT Registrar::ResourceUnregister(HMODULE module, UINT id) const { return RunResource(module, id, false); }

} // namespace fw
