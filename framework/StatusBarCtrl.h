// A thin wrapper over a status bar ("msctls_statusbar32"). Owns nothing.
#pragma once

#include "Window.h"

#include <commctrl.h>

#include <string>

namespace fw {

template <class TBase = CWindow>
class CStatusBarCtrlT : public TBase {
public:
    CStatusBarCtrlT(HWND hwnd = nullptr) noexcept : TBase(hwnd) {}
    CStatusBarCtrlT& operator=(HWND hwnd) noexcept { this->m_hWnd = hwnd; return *this; }

    static const wchar_t* GetWndClassName() { return STATUSCLASSNAMEW; }

    // Part 0..254, or SB_SIMPLEID for the text of the simple mode; type SBT_* flags.
    BOOL SetText(int part, const wchar_t* text, int type = 0)
    {
        return static_cast<BOOL>(this->SendMessage(SB_SETTEXTW, static_cast<WPARAM>(part | type), reinterpret_cast<LPARAM>(text)));
    }
    // At most 1023 characters. Part SB_SIMPLEID: the text of the simple mode.
    std::wstring GetText(int part) const
    {
        wchar_t text[1024] = L"";
        LRESULT answer = this->SendMessage(SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text));
        // Some status bars answer the simple text only under part 0 while in simple mode.
        if (part == SB_SIMPLEID && answer == 0 && IsSimple()) this->SendMessage(SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
        text[1023] = L'\0';
        return text;
    }
    void SetSimple(bool simple = true) { this->SendMessage(SB_SIMPLE, simple ? TRUE : FALSE); }
    bool IsSimple() const { return this->SendMessage(SB_ISSIMPLE) != 0; }
    BOOL SetParts(int count, const int* rightEdges)
    {
        return static_cast<BOOL>(this->SendMessage(SB_SETPARTS, count, reinterpret_cast<LPARAM>(rightEdges)));
    }
};

using CStatusBarCtrl = CStatusBarCtrlT<CWindow>;

} // namespace fw
