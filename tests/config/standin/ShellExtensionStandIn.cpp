// Stands in for the shell extension in the tests of its switch: a library named RavoShell.dll
// that registers and unregisters the extension's class key as the real one does, and answers
// DllInstall, which regsvr32 calls for "-i".
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

const wchar_t kClassKey[] = L"CLSID\\{4C2B8E10-5D3A-4F7B-9E61-0A8C2D4B6F13}";
HMODULE g_module = nullptr;

HRESULT Result(LONG status)
{
    return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(status);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) g_module = instance;
    return TRUE;
}

extern "C" HRESULT __stdcall DllRegisterServer()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(g_module, path, MAX_PATH);
    const std::wstring server = std::wstring(kClassKey) + L"\\InprocServer32";
    HKEY key = nullptr;
    LONG status = ::RegCreateKeyExW(HKEY_CLASSES_ROOT, server.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                    nullptr);
    if (status != ERROR_SUCCESS) return Result(status);
    status = ::RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path),
                              static_cast<DWORD>((wcslen(path) + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
    return Result(status);
}

extern "C" HRESULT __stdcall DllUnregisterServer()
{
    const LONG status = ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kClassKey);
    return status == ERROR_FILE_NOT_FOUND ? S_OK : Result(status);
}

extern "C" HRESULT __stdcall DllInstall(BOOL, LPCWSTR)
{
    return S_OK;
}
