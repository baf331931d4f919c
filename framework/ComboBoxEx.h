// A thin wrapper over an extended combo box ("ComboBoxEx32"). Owns nothing.
#pragma once

#include "Window.h"

#include <commctrl.h>

#include <string>

namespace fw {

// Wraps the handle of an extended combo box and turns each call into one SendMessage of the
// matching CBEM_ or CB_ message, casting the reply back to the type that message returns. Nothing
// is created or destroyed here: assigning an HWND only replaces the handle, and the window belongs
// to whoever made it. The convenience InsertItem always sets text, indent and data in the mask,
// and adds the image flags only for non-negative numbers; for example image 2 with selectedImage
// -1 sets CBEIF_IMAGE but not CBEIF_SELECTEDIMAGE. The text pointer is passed as is, so it must
// stay valid for the call.
template <class TBase = CWindow>
class CComboBoxExT : public TBase {
public:
    CComboBoxExT(HWND hwnd = nullptr) noexcept : TBase(hwnd) {}
    CComboBoxExT& operator=(HWND hwnd) noexcept { this->m_hWnd = hwnd; return *this; }

    static const wchar_t* GetWndClassName() { return WC_COMBOBOXEXW; }

    HWND GetComboCtrl() const { return reinterpret_cast<HWND>(this->SendMessage(CBEM_GETCOMBOCONTROL)); }
    HWND GetEditCtrl() const { return reinterpret_cast<HWND>(this->SendMessage(CBEM_GETEDITCONTROL)); }
    HIMAGELIST SetImageList(HIMAGELIST list) { return reinterpret_cast<HIMAGELIST>(this->SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list))); }
    DWORD SetExtendedStyle(DWORD mask, DWORD style) { return static_cast<DWORD>(this->SendMessage(CBEM_SETEXTENDEDSTYLE, mask, style)); }

    // index -1 appends; the index of the new item, or -1.
    int InsertItem(COMBOBOXEXITEMW* item) { return static_cast<int>(this->SendMessage(CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    int InsertItem(int index, const wchar_t* text, int image = -1, int selectedImage = -1, int indent = 0, LPARAM data = 0)
    {
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT | CBEIF_INDENT | CBEIF_LPARAM;
        if (image >= 0) item.mask |= CBEIF_IMAGE;
        if (selectedImage >= 0) item.mask |= CBEIF_SELECTEDIMAGE;
        item.iItem = index;
        item.pszText = const_cast<wchar_t*>(text);
        item.iImage = image;
        item.iSelectedImage = selectedImage;
        item.iIndent = indent;
        item.lParam = data;
        return InsertItem(&item);
    }
    int DeleteItem(int index) { return static_cast<int>(this->SendMessage(CBEM_DELETEITEM, index)); }
    BOOL GetItem(COMBOBOXEXITEMW* item) const { return static_cast<BOOL>(this->SendMessage(CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(const COMBOBOXEXITEMW* item) { return static_cast<BOOL>(this->SendMessage(CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }

    // The messages of the inner combo box, which the extended control passes on.
    int GetCount() const { return static_cast<int>(this->SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(this->SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) { return static_cast<int>(this->SendMessage(CB_SETCURSEL, index)); }
    void ResetContent() { this->SendMessage(CB_RESETCONTENT); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(this->SendMessage(CB_GETDROPPEDSTATE)); }
    BOOL ShowDropDown(bool show = true) { return static_cast<BOOL>(this->SendMessage(CB_SHOWDROPDOWN, show ? TRUE : FALSE)); }
};

using CComboBoxEx = CComboBoxExT<CWindow>;

} // namespace fw
