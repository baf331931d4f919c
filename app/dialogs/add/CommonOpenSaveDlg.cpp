/*
 * The Open and Save dialogs share one hook procedure here. A dialog object registers the common
 * dialog's window in a process-wide map and swaps the hook in as that window's DWLP_DLGPROC,
 * keeping the procedure it replaced. For each message, OpenSaveDlgWndProc looks the object up and
 * then hands the message on to the kept procedure. On showing, the window gets its saved rectangle
 * or is centred; on destroying, its rectangle is saved, its entry erased and the kept procedure
 * restored. Minimum track sizes override what the kept procedure set, and file-name edits are
 * reported to the object.
 */
#include "CommonOpenSaveDlg.h"

#include "framework/HandlerErrors.h"
#include "framework/Window.h"

#include <dlgs.h>

#include <map>
#include <vector>

namespace {

// Plain pointers: an entry is removed when its window is destroyed, inside the common dialog's
// call, while the dialog object still exists; the object's destructor drops any it left.
std::map<HWND, CommonOpenSaveDlg*>& Registry()
{
    static std::map<HWND, CommonOpenSaveDlg*> registry;
    return registry;
}

LRESULT PassOn(CommonOpenSaveDlg* dialog, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC previous = dialog->GetPrevWndProc();
    // Without a kept procedure the message counts as unhandled (FALSE), the result a dialog
    // procedure gives for messages it does not process.
    return previous ? ::CallWindowProcW(previous, window, message, wParam, lParam) : FALSE;
}

// Gives the window its own dialog procedure back, where the hook is still in front of it: the
// messages that follow (WM_NCDESTROY among them) reach that procedure directly, also once the
// window has left the registry.
void RemoveHook(CommonOpenSaveDlg* dialog, HWND window)
{
    WNDPROC previous = dialog->GetPrevWndProc();
    if (!previous || !::IsWindow(window)) return;
    // The kept procedure is put back only while the hook is still the window's procedure, so a
    // procedure installed after it is not overwritten.
    if (::GetWindowLongPtrW(window, DWLP_DLGPROC) == reinterpret_cast<LONG_PTR>(GetOpenSaveDlgWndProc()))
        ::SetWindowLongPtrW(window, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(previous));
}

std::wstring ControlText(HWND control)
{
    const int length = ::GetWindowTextLengthW(control);
    // A negative length is treated as zero, and the extra character holds the terminator.
    std::vector<wchar_t> text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    ::GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
    return text.data();
}

void ApplySavedRect(HWND window, const RECT& saved)
{
    RECT rect = saved;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // The saved rectangle is fitted into the work area of the monitor nearest to it; if the
    // monitor's information cannot be read, the rectangle is used unchanged.
    if (::GetMonitorInfoW(::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor))
        rect = FitRectIntoWorkArea(rect, monitor.rcWork);
    ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Hook(CommonOpenSaveDlg* dialog, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SHOWWINDOW:
        // wParam 1 means the window is being shown. OnShow runs before GetSavedRect is read, so a
        // rectangle set in OnShow is the one applied.
        if (wParam == 1) {
            dialog->OnShow();
            const RECT saved = dialog->GetSavedRect();
            if (!IsEmptyRect(saved)) ApplySavedRect(window, saved);
            else fw::CWindow(window).CenterWindow(::GetWindow(window, GW_OWNER));
        }
        return PassOn(dialog, window, message, wParam, lParam);
    case WM_DESTROY: {
        RECT rect{};
        // The entry is erased before the hook is removed; from this point on FindCommonOpenSaveDlg
        // returns null for this window.
        if (::GetWindowRect(window, &rect)) dialog->SetSavedRect(rect);
        Registry().erase(window);
        RemoveHook(dialog, window);
        return PassOn(dialog, window, message, wParam, lParam);
    }
    case WM_GETMINMAXINFO: {
        // The kept procedure fills MINMAXINFO first, and only the dimensions that are not -1 are
        // then overwritten, so the imposed minimum wins over the dialog's own.
        const LRESULT result = PassOn(dialog, window, message, wParam, lParam);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        if (info && dialog->GetMinTrackWidth() != -1) info->ptMinTrackSize.x = dialog->GetMinTrackWidth();
        if (info && dialog->GetMinTrackHeight() != -1) info->ptMinTrackSize.y = dialog->GetMinTrackHeight();
        return result;
    }
    case WM_COMMAND: {
        // The Open dialog's file-name box is a combo box; a Save dialog may show a plain edit.
        const bool comboEdit = LOWORD(wParam) == cmb13 && HIWORD(wParam) == CBN_EDITCHANGE;
        const bool plainEdit = LOWORD(wParam) == edt1 && HIWORD(wParam) == EN_CHANGE;
        // The whole text is read from the control that sent the notification, so both kinds of box
        // report in the same way.
        if (comboEdit || plainEdit) dialog->OnFileNameChange(ControlText(::GetDlgItem(window, LOWORD(wParam))));
        return PassOn(dialog, window, message, wParam, lParam);
    }
    default:
        return PassOn(dialog, window, message, wParam, lParam);
    }
}

} // namespace

CommonOpenSaveDlg::~CommonOpenSaveDlg()
{
    auto& registry = Registry();
    // Every entry is checked because RegisterWindow may have tied this object to more than one
    // window; each of them is unhooked before it is erased.
    for (auto entry = registry.begin(); entry != registry.end();) {
        if (entry->second != this) {
            ++entry;
            continue;
        }
        RemoveHook(this, entry->first);
        entry = registry.erase(entry);
    }
}

void CommonOpenSaveDlg::RegisterWindow(HWND commonDialog)
{
    Registry()[commonDialog] = this;
}

void CommonOpenSaveDlg::InstallHook(HWND commonDialog)
{
    // SetWindowLongPtrW returns the procedure it replaced, and that becomes the one every message
    // is passed on to.
    const LONG_PTR previous = ::SetWindowLongPtrW(commonDialog, DWLP_DLGPROC,
                                                  reinterpret_cast<LONG_PTR>(GetOpenSaveDlgWndProc()));
    SetPrevWndProc(reinterpret_cast<WNDPROC>(previous));
}

CommonOpenSaveDlg* FindCommonOpenSaveDlg(HWND window)
{
    if (!::IsWindow(window)) return nullptr;
    auto& registry = Registry();
    auto entry = registry.find(window);
    return entry == registry.end() ? nullptr : entry->second;
}

DLGPROC GetOpenSaveDlgWndProc()
{
    return &OpenSaveDlgWndProc;
}

INT_PTR CALLBACK OpenSaveDlgWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CommonOpenSaveDlg* dialog = FindCommonOpenSaveDlg(window);
    // A window with no registered dialog gets 0, the dialog procedure's result for an unhandled
    // message.
    if (!dialog) return 0;
    try {
        return Hook(dialog, window, message, wParam, lParam);
    } catch (...) {
        fw::detail::ReportHandlerError(window, message);
        return PassOn(dialog, window, message, wParam, lParam);
    }
}

RECT FitRectIntoWorkArea(RECT rect, const RECT& work)
{
    // The size is clamped first, so the moves that follow keep the rectangle inside. Example: with
    // work area 0,0-1920,1040 and rect 100,900-700,1300, the height of 400 fits, but the bottom at
    // 1300 is past 1040, so the rect moves up by 260 to 100,640-700,1040.
    if (rect.right - rect.left > work.right - work.left) rect.right = rect.left + (work.right - work.left);
    if (rect.bottom - rect.top > work.bottom - work.top) rect.bottom = rect.top + (work.bottom - work.top);
    if (rect.left < work.left) ::OffsetRect(&rect, work.left - rect.left, 0);
    else if (rect.right > work.right) ::OffsetRect(&rect, work.right - rect.right, 0);
    if (rect.top < work.top) ::OffsetRect(&rect, 0, work.top - rect.top);
    else if (rect.bottom > work.bottom) ::OffsetRect(&rect, 0, work.bottom - rect.bottom);
    return rect;
}

std::wstring GetFileNameBoxText(HWND commonDialog)
{
    HWND box = ::GetDlgItem(commonDialog, cmb13);
    // The Open dialog's combo box is tried first, then the plain edit a Save dialog may show; with
    // neither present the text is empty.
    if (!box) box = ::GetDlgItem(commonDialog, edt1);
    return box ? ControlText(box) : std::wstring();
}
