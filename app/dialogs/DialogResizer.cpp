/*
 * Lays out a resizable dialog's children from their starting rectangles. Init records each listed
 * control's rectangle in client coordinates, along with the starting client size and window size.
 * Layout then offsets or stretches each rectangle by how much the client area has grown since
 * then. Init must run first, because Layout and LimitTrackSize do nothing while no dialog is set.
 * Controls are looked up by id on every layout, and the size grip is kept as an entry with id -1.
 */
#include "DialogResizer.h"

namespace dialogs {

namespace {
bool IsGroupBox(HWND window)
{
    // The 16-character buffer holds "Button"; a longer class name is cut short and then cannot
    // match.
    wchar_t name[16] = L"";
    ::GetClassNameW(window, name, 16);
    return _wcsicmp(name, L"Button") == 0 && (::GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// A dialog that clips its children would never paint the inside of a group box, which draws
// only its frame and title: a transparent group box is not clipped away.
void LetGroupBoxesShowTheDialog(HWND dialog)
{
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (IsGroupBox(child))
            ::SetWindowLongPtrW(child, GWL_EXSTYLE, ::GetWindowLongPtrW(child, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
}

RECT ChildRect(HWND dialog, HWND child)
{
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}
} // namespace

void DialogResizer::Init(HWND dialog, std::initializer_list<Rule> rules, Options options)
{
    dialog_ = dialog;
    keepMinimum_ = options.keepMinimum;
    ::SetWindowLongPtrW(dialog, GWL_STYLE, ::GetWindowLongPtrW(dialog, GWL_STYLE) | WS_CLIPCHILDREN);
    LetGroupBoxesShowTheDialog(dialog);

    RECT window{}, client{};
    ::GetWindowRect(dialog, &window);
    ::GetClientRect(dialog, &client);
    minimumWindow_ = SIZE{window.right - window.left, window.bottom - window.top};
    startClient_ = SIZE{client.right, client.bottom};

    int gripWidth = ::GetSystemMetrics(SM_CXVSCROLL), gripHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    grip_ = !options.sizeGrip ? nullptr : ::CreateWindowExW(0, L"SCROLLBAR", nullptr,
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN,
                              client.right - gripWidth, client.bottom - gripHeight, gripWidth, gripHeight, dialog,
                              nullptr, nullptr, nullptr);

    entries_.clear();
    for (const Rule& rule : rules) {
        HWND child = ::GetDlgItem(dialog, rule.id);
        // A listed id that has no control is dropped here and is never laid out.
        if (child) entries_.push_back(Entry{rule.id, rule.flags, ChildRect(dialog, child)});
    }
    if (grip_) entries_.push_back(Entry{-1, MoveX | MoveY, ChildRect(dialog, grip_)});
}

void DialogResizer::Layout()
{
    if (!dialog_) return;
    RECT client{};
    ::GetClientRect(dialog_, &client);
    // Example: a dialog that started at 400x300 and is now 500x340 gives dx 100 and dy 40; a MoveX
    // control at left 350 goes to 450, and a SizeX control widens by 100.
    int dx = client.right - startClient_.cx, dy = client.bottom - startClient_.cy;
    for (const Entry& entry : entries_) {
        HWND child = entry.id == -1 ? grip_ : ::GetDlgItem(dialog_, entry.id);
        if (!child) continue;
        RECT rect = entry.start;
        if (entry.flags & MoveX) ::OffsetRect(&rect, dx, 0);
        if (entry.flags & MoveY) ::OffsetRect(&rect, 0, dy);
        if (entry.flags & SizeX) rect.right += dx;
        if (entry.flags & SizeY) rect.bottom += dy;
        ::SetWindowPos(child, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::InvalidateRect(dialog_, nullptr, TRUE);
}

void DialogResizer::LimitTrackSize(MINMAXINFO* info) const
{
    if (!info || !dialog_ || !keepMinimum_) return;
    info->ptMinTrackSize.x = minimumWindow_.cx;
    info->ptMinTrackSize.y = minimumWindow_.cy;
}

} // namespace dialogs
