// The identifiers of the shell extension: its class, its dispatch interface, its type library
// and its application id. The type library's source reads the texts; the code reads the GUIDs.
// The registry scripts (RavoShellModule.rgs, RavoShellExt.rgs) spell the same class and
// library ids, which the registration test compares with these.
#pragma once

#define RAVOSHELL_CLSID_TEXT 4C2B8E10-5D3A-4F7B-9E61-0A8C2D4B6F13
#define RAVOSHELL_IID_TEXT 8B3F6D21-9C47-4A15-B2E8-60D4A1F7C39E
#define RAVOSHELL_LIBID_TEXT 5E90A7C3-1B4D-4E28-8F6A-3D2C7B91E045
#define RAVOSHELL_LIB_MAJOR 1
#define RAVOSHELL_LIB_MINOR 0

#ifndef __WIDL__

#include <windows.h>

namespace ravoshell {

// {4C2B8E10-5D3A-4F7B-9E61-0A8C2D4B6F13}
inline const CLSID CLSID_RavoShellExt = {0x4c2b8e10, 0x5d3a, 0x4f7b, {0x9e, 0x61, 0x0a, 0x8c, 0x2d, 0x4b, 0x6f, 0x13}};
// {8B3F6D21-9C47-4A15-B2E8-60D4A1F7C39E}
inline const IID IID_IRavoShellExt = {0x8b3f6d21, 0x9c47, 0x4a15, {0xb2, 0xe8, 0x60, 0xd4, 0xa1, 0xf7, 0xc3, 0x9e}};
// {5E90A7C3-1B4D-4E28-8F6A-3D2C7B91E045}
inline const GUID LIBID_RavoShellLib = {0x5e90a7c3, 0x1b4d, 0x4e28, {0x8f, 0x6a, 0x3d, 0x2c, 0x7b, 0x91, 0xe0, 0x45}};

const wchar_t kClassIdText[] = L"{4C2B8E10-5D3A-4F7B-9E61-0A8C2D4B6F13}";
const wchar_t kLibraryIdText[] = L"{5E90A7C3-1B4D-4E28-8F6A-3D2C7B91E045}";
// The application id, given to the registry scripts as the replacement APPID.
const wchar_t kApplicationIdText[] = L"{7A1D3C55-2E8F-4B06-A3C9-51E7B2D0F864}";

} // namespace ravoshell

#endif
