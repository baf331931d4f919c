// A thin wrapper over a tab control ("SysTabControl32"). Owns nothing.
#pragma once

#include "Window.h"

#include <commctrl.h>

#include <string>

namespace fw {

template <class TBase = CWindow>
class CTabCtrlT : public TBase {
public:
    CTabCtrlT(HWND hwnd = nullptr) noexcept : TBase(hwnd) {}
    CTabCtrlT& operator=(HWND hwnd) noexcept { this->m_hWnd = hwnd; return *this; }

    static const wchar_t* GetWndClassName() { return WC_TABCONTROLW; }

    // The new tab's index, -1 on failure.
    int InsertItem(int index, const std::wstring& text)
    {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(text.c_str());
        return static_cast<int>(this->SendMessage(TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item)));
    }
    int GetItemCount() const { return static_cast<int>(this->SendMessage(TCM_GETITEMCOUNT)); }
    // At most 255 characters.
    std::wstring GetItemText(int index) const
    {
        wchar_t text[256] = L"";
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 256;
        if (!this->SendMessage(TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) return std::wstring();
        return text;
    }
    // larger: the window rectangle around the display area in rect; otherwise the display area
    // inside the window rectangle in rect.
    void AdjustRect(bool larger, RECT* rect) const
    {
        this->SendMessage(TCM_ADJUSTRECT, larger ? TRUE : FALSE, reinterpret_cast<LPARAM>(rect));
    }
};

using CTabCtrl = CTabCtrlT<CWindow>;

} // namespace fw
