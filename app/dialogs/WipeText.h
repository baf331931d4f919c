// Overwrites a text's characters before it is released, for passwords.
#pragma once

#include <windows.h>

#include <string>

namespace dialogs {

inline void WipeText(std::wstring& text)
{
    if (!text.empty()) ::SecureZeroMemory(&text[0], text.size() * sizeof(wchar_t));
    text.clear();
}

} // namespace dialogs
