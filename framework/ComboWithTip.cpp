/*
 * Builds the hint combo box. Create makes the extended combo with the stock GUI font. On WM_CREATE
 * the default procedure makes the inner controls first, and then the inner edit is subclassed with
 * the hint painter and the inner combo with ChildCombo. The hint lives in tip_ and is copied to
 * the painter at creation and on each SetTipText, so a hint set before creation still shows.
 */
#include "ComboWithTip.h"

#include <commctrl.h>

namespace {

constexpr DWORD kCreatedStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | CBS_DROPDOWN |
                                CBS_AUTOHSCROLL;

} // namespace

LRESULT ComboWithTip::ChildCombo::OnEditChange(WORD, WORD, HWND control, BOOL& handled)
{
    const MSG* current = GetCurrentMessage();
    if (!control || !current) {
        handled = FALSE;
        return 0;
    }
    // Sends the edit's EN_CHANGE back to the edit with the wParam and lParam the combo received;
    // without a control handle or a current message the combo's default handling runs instead.
    return ::SendMessageW(control, WM_COMMAND, current->wParam, current->lParam);
}

ComboWithTip::ComboWithTip() = default;

ComboWithTip::~ComboWithTip()
{
    if (IsWindow()) DestroyWindow();
}

HWND ComboWithTip::Create(HWND parent, const RECT& rect)
{
    HWND hwnd = fw::CWindowImpl<ComboWithTip, fw::CComboBoxEx, fw::WinTraits<0x56000000, 0>>::Create(
        parent, &rect, nullptr, kCreatedStyle);
    if (hwnd) SetFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), true);
    return hwnd;
}

LRESULT ComboWithTip::OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
{
    LRESULT result = DefWindowProc(msg, wParam, lParam);
    // -1 means creation failed, and no subclass is attached.
    if (result == -1) return result;
    edit_.reset(new Facility_EmptyTip<>());
    edit_->SetHint(tip_);
    edit_->SubclassWindow(GetEditCtrl());
    InvalidateEmptyEdit();
    childCombo_.reset(new ChildCombo());
    childCombo_->SubclassWindow(GetComboCtrl());
    return result;
}

void ComboWithTip::InvalidateEmptyEdit()
{
    // Repaints only when the hint would be visible; an edit with text, or an empty tip, needs no
    // redraw.
    if (edit_ && edit_->m_hWnd && ::GetWindowTextLengthW(edit_->m_hWnd) == 0 && !tip_.empty())
        ::InvalidateRect(edit_->m_hWnd, nullptr, TRUE);
}

void ComboWithTip::SetTipText(const std::wstring& text)
{
    tip_ = text;
    if (IsWindow() && edit_) {
        edit_->SetHint(tip_);
        InvalidateEmptyEdit();
    }
}

int ComboWithTip::AddString(const std::wstring& text)
{
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT;
    item.iItem = -1;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    return InsertItem(&item);
}

std::wstring ComboWithTip::GetText() const
{
    return GetWindowText();
}
