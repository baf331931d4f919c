// A thin wrapper over a tool bar ("ToolbarWindow32" of the common controls). Like CWindow it
// owns nothing.
#pragma once

#include "Window.h"

#include <commctrl.h>

#include <string>

namespace fw {

// Each method sends one tool-bar message to m_hWnd and casts the answer. Button indexes and
// command ids are different arguments: GetButton, DeleteButton and GetItemRect take positions,
// while the state, info and text methods take command ids.
template <class TBase = CWindow>
class CToolBarCtrlT : public TBase {
public:
    CToolBarCtrlT(HWND hwnd = nullptr) noexcept : TBase(hwnd) {}
    CToolBarCtrlT& operator=(HWND hwnd) noexcept { this->m_hWnd = hwnd; return *this; }

    static const wchar_t* GetWndClassName() { return TOOLBARCLASSNAMEW; }

    // A tool bar made with CreateWindowEx needs this sent once before any buttons are added, so
    // that it knows the TBBUTTON layout.
    void SetButtonStructSize() { this->SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON)); }
    int GetButtonCount() const { return static_cast<int>(this->SendMessage(TB_BUTTONCOUNT)); }
    BOOL GetButton(int index, TBBUTTON* button) const
    {
        return static_cast<BOOL>(this->SendMessage(TB_GETBUTTON, index, reinterpret_cast<LPARAM>(button)));
    }
    BOOL AddButtons(int count, const TBBUTTON* buttons)
    {
        return static_cast<BOOL>(this->SendMessage(TB_ADDBUTTONSW, count, reinterpret_cast<LPARAM>(buttons)));
    }
    BOOL InsertButton(int index, const TBBUTTON& button)
    {
        return static_cast<BOOL>(this->SendMessage(TB_INSERTBUTTONW, index, reinterpret_cast<LPARAM>(&button)));
    }
    BOOL DeleteButton(int index) { return static_cast<BOOL>(this->SendMessage(TB_DELETEBUTTON, index)); }
    // Turns a command id into the position that the index-based methods take; -1 when no button
    // has that id.
    int CommandToIndex(UINT id) const { return static_cast<int>(this->SendMessage(TB_COMMANDTOINDEX, id)); }

    BOOL GetItemRect(int index, RECT* rect) const
    {
        return static_cast<BOOL>(this->SendMessage(TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
    }
    // Unlike GetItemRect, this looks the button up by command id, not by position.
    BOOL GetRect(UINT id, RECT* rect) const
    {
        return static_cast<BOOL>(this->SendMessage(TB_GETRECT, id, reinterpret_cast<LPARAM>(rect)));
    }
    // TBIF_* mask in info->dwMask; cbSize is filled here. -1 when the button is not there.
    int GetButtonInfo(UINT id, TBBUTTONINFOW* info) const
    {
        // The control checks cbSize to know which layout it was given, so it is set on every call
        // and callers need only fill dwMask.
        info->cbSize = sizeof(TBBUTTONINFOW);
        return static_cast<int>(this->SendMessage(TB_GETBUTTONINFOW, id, reinterpret_cast<LPARAM>(info)));
    }
    BOOL SetButtonInfo(UINT id, TBBUTTONINFOW* info)
    {
        info->cbSize = sizeof(TBBUTTONINFOW);
        return static_cast<BOOL>(this->SendMessage(TB_SETBUTTONINFOW, id, reinterpret_cast<LPARAM>(info)));
    }
    std::wstring GetButtonText(UINT id) const
    {
        // With a null buffer the answer is the length without the terminator, or -1 for an unknown
        // id. Both that and an empty text end up as an empty string.
        LRESULT length = this->SendMessage(TB_GETBUTTONTEXTW, id, 0);
        if (length <= 0) return std::wstring();
        // One unit more for the terminator the control writes. For a length of 4, five units are
        // allocated, then resized back to 4 so the string holds no trailing NUL.
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        this->SendMessage(TB_GETBUTTONTEXTW, id, reinterpret_cast<LPARAM>(&text[0]));
        text.resize(static_cast<size_t>(length));
        return text;
    }

    // The flag travels in the low word of lParam; the high word must be zero.
    BOOL EnableButton(UINT id, bool enable = true) { return static_cast<BOOL>(this->SendMessage(TB_ENABLEBUTTON, id, MAKELPARAM(enable ? 1 : 0, 0))); }
    BOOL CheckButton(UINT id, bool check = true) { return static_cast<BOOL>(this->SendMessage(TB_CHECKBUTTON, id, MAKELPARAM(check ? 1 : 0, 0))); }
    BOOL PressButton(UINT id, bool press = true) { return static_cast<BOOL>(this->SendMessage(TB_PRESSBUTTON, id, MAKELPARAM(press ? 1 : 0, 0))); }
    BOOL Indeterminate(UINT id, bool on = true) { return static_cast<BOOL>(this->SendMessage(TB_INDETERMINATE, id, MAKELPARAM(on ? 1 : 0, 0))); }
    bool IsButtonEnabled(UINT id) const { return this->SendMessage(TB_ISBUTTONENABLED, id) != 0; }
    bool IsButtonChecked(UINT id) const { return this->SendMessage(TB_ISBUTTONCHECKED, id) != 0; }
    bool IsButtonPressed(UINT id) const { return this->SendMessage(TB_ISBUTTONPRESSED, id) != 0; }
    bool IsButtonHidden(UINT id) const { return this->SendMessage(TB_ISBUTTONHIDDEN, id) != 0; }
    // TBSTATE_* bits of the button, or -1 for an unknown id.
    int GetState(UINT id) const { return static_cast<int>(this->SendMessage(TB_GETSTATE, id)); }

    int GetHotItem() const { return static_cast<int>(this->SendMessage(TB_GETHOTITEM)); }
    int SetHotItem(int index) { return static_cast<int>(this->SendMessage(TB_SETHOTITEM, index)); }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(this->SendMessage(TB_GETEXTENDEDSTYLE)); }
    // wParam 0 means no mask, so the given style replaces every extended style; the previous set
    // comes back.
    DWORD SetExtendedStyle(DWORD style) { return static_cast<DWORD>(this->SendMessage(TB_SETEXTENDEDSTYLE, 0, style)); }
    // Takes effect for images added afterwards, so it is called before AddButtons.
    BOOL SetBitmapSize(int cx, int cy) { return static_cast<BOOL>(this->SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(cx, cy))); }
    BOOL SetButtonSize(int cx, int cy) { return static_cast<BOOL>(this->SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(cx, cy))); }
    // The previous list is returned. The tool bar does not destroy image lists, so the caller
    // keeps ownership of both.
    HIMAGELIST SetImageList(HIMAGELIST list) { return reinterpret_cast<HIMAGELIST>(this->SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list))); }
    HIMAGELIST SetDisabledImageList(HIMAGELIST list) { return reinterpret_cast<HIMAGELIST>(this->SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(list))); }
    HIMAGELIST GetImageList() const { return reinterpret_cast<HIMAGELIST>(this->SendMessage(TB_GETIMAGELIST)); }
    // Appends NUL-separated texts that end with a double NUL; the index of the first one.
    int AddStrings(const wchar_t* texts) { return static_cast<int>(this->SendMessage(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(texts))); }
    // Changes only the window that receives the tool bar's notifications, not its parent window;
    // the previous receiver comes back.
    HWND SetNotifyWindow(HWND receiver) { return reinterpret_cast<HWND>(this->SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(receiver))); }
    HWND GetToolTips() const { return reinterpret_cast<HWND>(this->SendMessage(TB_GETTOOLTIPS)); }
    void AutoSize() { this->SendMessage(TB_AUTOSIZE); }
    BOOL GetMaxSize(SIZE* size) const { return static_cast<BOOL>(this->SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(size))); }
    // The point is in client coordinates. A negative answer means no ordinary button lies under
    // it.
    int HitTest(POINT* point) const { return static_cast<int>(this->SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(point))); }
};

using CToolBarCtrl = CToolBarCtrlT<CWindow>;

} // namespace fw
