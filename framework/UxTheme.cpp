/*
 * Calls theme functions only when the theme library provides them. WithThemeFunction loads
 * uxtheme.dll and looks up the named export. It runs the call only when the export is found, then
 * frees the library again, on every use.
 */
#include "UxTheme.h"

namespace {

template <class Function>
bool WithThemeFunction(const char* name, Function call)
{
    // The library stays loaded only for the duration of this one call.
    HMODULE library = ::LoadLibraryW(L"uxtheme.dll");
    if (!library) return false;
    FARPROC function = ::GetProcAddress(library, name);
    if (function) call(function);
    ::FreeLibrary(library);
    // The answer says whether the export was found, not whether the call succeeded; both callers
    // ignore it.
    return function != nullptr;
}

} // namespace

void UxSetWindowTheme(HWND window, const wchar_t* subAppName)
{
    typedef HRESULT(WINAPI * SetWindowThemeFunction)(HWND, LPCWSTR, LPCWSTR);
    WithThemeFunction("SetWindowTheme", [&](FARPROC function) {
        reinterpret_cast<SetWindowThemeFunction>(reinterpret_cast<void*>(function))(window, subAppName, nullptr);
    });
}

void UxEnableThemeDialogTexture(HWND window, DWORD flags)
{
    typedef HRESULT(WINAPI * EnableTextureFunction)(HWND, DWORD);
    WithThemeFunction("EnableThemeDialogTexture", [&](FARPROC function) {
        reinterpret_cast<EnableTextureFunction>(reinterpret_cast<void*>(function))(window, flags);
    });
}
