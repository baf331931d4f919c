// Masking and revealing the characters of password edits. The edits' own masking character is
// read the first time and kept, one per dialog kind, so it can be put back after revealing.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace dialogs {

class PasswordEditMask {
public:
    void Apply(std::initializer_list<HWND> edits, bool mask);

private:
    bool known_ = false;
    wchar_t maskChar_ = 0;
};

} // namespace dialogs
