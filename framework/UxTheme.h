// The theme library, loaded when asked and freed again: nothing happens where it or the
// function is missing.
#pragma once

#include <windows.h>

// Gives the window the look of the named sub-application ("explorer").
void UxSetWindowTheme(HWND window, const wchar_t* subAppName);
// Themed dialog background (ETDT_... flags).
void UxEnableThemeDialogTexture(HWND window, DWORD flags);
