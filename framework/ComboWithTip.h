// An extended combo box whose empty edit shows a grey hint while the edit does not have the
// focus (a field that may stay empty, such as a size to type or choose).
#pragma once

#include "ComboBoxEx.h"
#include "WindowImpl.h"

#include <windows.h>

#include <memory>
#include <string>

// Draws a hint into an empty edit that does not have the focus. A subclass of the edit.
template <class TBase = fw::CWindow>
class Facility_EmptyTip : public fw::CWindowImplBaseT<TBase, fw::NullTraits> {
public:
    Facility_EmptyTip() : hintColor_(::GetSysColor(COLOR_GRAYTEXT)) {}

    void SetHint(const std::wstring& hint) { hint_ = hint; }
    const std::wstring& GetHint() const { return hint_; }
    // The edit is empty and another window has the focus.
    bool IsHintShown() const
    {
        return ::GetWindowTextLengthW(this->m_hWnd) == 0 && ::GetFocus() != this->m_hWnd;
    }

    FW_BEGIN_MSG_MAP(Facility_EmptyTip)
        FW_MESSAGE_HANDLER(WM_PAINT, OnPaint)
        FW_MESSAGE_HANDLER(WM_PRINTCLIENT, OnPrintClient)
        FW_MESSAGE_HANDLER(WM_SETFOCUS, OnFocusChange)
        FW_MESSAGE_HANDLER(WM_KILLFOCUS, OnFocusChange)
    FW_END_MSG_MAP()

private:
    LRESULT OnPaint(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (!IsHintShown()) {
            handled = FALSE;
            return 0;
        }
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(this->m_hWnd, &paint);
        PaintHint(dc);
        ::EndPaint(this->m_hWnd, &paint);
        return 0;
    }
    LRESULT OnPrintClient(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (!IsHintShown()) {
            handled = FALSE;
            return 0;
        }
        PaintHint(reinterpret_cast<HDC>(wParam));
        return 0;
    }
    LRESULT OnFocusChange(UINT, WPARAM, LPARAM, BOOL& handled)
    {
        if (::GetWindowTextLengthW(this->m_hWnd) == 0 && ::GetFocus() != this->m_hWnd)
            ::InvalidateRect(this->m_hWnd, nullptr, TRUE);
        handled = FALSE;
        return 0;
    }

    void PaintHint(HDC dc)
    {
        RECT rect{};
        ::GetClientRect(this->m_hWnd, &rect);
        HWND parent = ::GetParent(this->m_hWnd);
        UINT colorMessage = ::IsWindowEnabled(this->m_hWnd) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
        auto brush = reinterpret_cast<HBRUSH>(
            ::SendMessageW(parent, colorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(this->m_hWnd)));
        if (brush) {
            ::FillRect(dc, &rect, brush);
        } else {
            COLORREF previous = ::SetBkColor(dc, RGB(255, 255, 255));
            ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
            ::SetBkColor(dc, previous);
        }
        int saved = ::SaveDC(dc);
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(this->m_hWnd, WM_GETFONT, 0, 0)));
        ::SetTextColor(dc, hintColor_);
        ::SetBkMode(dc, TRANSPARENT);
        ::DrawTextW(dc, hint_.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        ::RestoreDC(dc, saved);
    }

    std::wstring hint_;
    COLORREF hintColor_;
};

class ComboWithTip : public fw::CWindowImpl<ComboWithTip, fw::CComboBoxEx, fw::WinTraits<0x56000000, 0>> {
public:
    FW_DECLARE_WND_SUPERCLASS(nullptr, WC_COMBOBOXEXW)

    // The inner combo box: an EN_CHANGE of the edit goes back to the edit, not to the combo.
    class ChildCombo : public fw::CSubclassImpl<ChildCombo> {
    public:
        FW_BEGIN_MSG_MAP(ChildCombo)
            FW_COMMAND_CODE_HANDLER(EN_CHANGE, OnEditChange)
        FW_END_MSG_MAP()
    private:
        LRESULT OnEditChange(WORD notifyCode, WORD id, HWND control, BOOL& handled);
    };

    ComboWithTip();
    ~ComboWithTip() override;

    // Creates the window (styles 0x56000042) with the default GUI font.
    HWND Create(HWND parent, const RECT& rect);
    // Replaces the hint; an empty edit shows it at once.
    void SetTipText(const std::wstring& text);
    // Appends an entry with a text; its index.
    int AddString(const std::wstring& text);
    // The control's text, at most 259 characters.
    std::wstring GetText() const;
    HWND GetEditWindow() const { return edit_ ? edit_->m_hWnd : nullptr; }

    FW_BEGIN_MSG_MAP(ComboWithTip)
        FW_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    FW_END_MSG_MAP()

private:
    LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void InvalidateEmptyEdit();

    std::unique_ptr<Facility_EmptyTip<>> edit_;
    std::unique_ptr<ChildCombo> childCombo_;
    std::wstring tip_;
};
