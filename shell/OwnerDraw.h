// What the owner-drawn items are measured with: a memory device context holding the menu font.
#pragma once

#include "Handles.h"

#include <windows.h>

#include <string>

namespace ravoshell {

const int kMenuIconSize = 16;
const int kMenuExtraWidth = 16;

struct MemoryDCTraits {
    using Type = HDC;
    static Type Empty() noexcept { return nullptr; }
    static void Close(Type dc) noexcept { ::DeleteDC(dc); }
};

class MenuFontDC {
public:
    MenuFontDC();
    ~MenuFontDC();
    MenuFontDC(const MenuFontDC&) = delete;
    MenuFontDC& operator=(const MenuFontDC&) = delete;

    int TextWidth(const std::wstring& text) const;

private:
    handles::Owned<MemoryDCTraits> dc_;
    handles::Font font_;
    HGDIOBJ previous_ = nullptr;
};

} // namespace ravoshell
