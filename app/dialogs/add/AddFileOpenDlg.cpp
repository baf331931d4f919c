/*
 * Subclasses the parent of a child template inside a common open dialog, making it resizable with
 * a foldable options area. Attach measures the fold and the child, hides the dialog's own size
 * box, adds a grip and registers the standard controls with a DialogResizer. On each WM_SIZE,
 * Layout resizes the shell view, moves the grip, runs the resizer and then sizes the child. On
 * first show the minimum track size is computed and the dialog may start folded; the help button
 * toggles folding through SetExpanded, which moves the window and shifts the design sizes by the
 * fold height.
 */
#include "AddFileOpenDlg.h"

#include "CommonOpenSaveDlg.h"
#include "foundation/ResourceStrings.h"
#include "resource.h"

#include <commdlg.h>
#include <commctrl.h>
#include <dlgs.h>

#include <string>

namespace {

const UINT kGripId = 0xE801;

std::wstring ClassOf(HWND window)
{
    // Class names are cut at 63 characters, more than the names compared here need.
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// Searches depth-first, so a list view nested at any depth below the window counts.
bool HoldsListView(HWND window)
{
    if (ClassOf(window) == L"SysListView32") return true;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (HoldsListView(child)) return true;
    return false;
}

RECT RectInClient(HWND parent, HWND child)
{
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int HeightOf(const RECT& rect) { return rect.bottom - rect.top; }

} // namespace

// Folding only lifts the bottom. Expanding lowers it and, past the work area, shifts the window up
// by the excess: bottom 900 plus fold 200 gives 1100 against a work bottom of 1000, so the window
// moves up 100. If the top then falls below 0, the window is clamped to top 0 and bottom
// work.bottom.
RECT FoldWindowRect(RECT window, const RECT& work, int foldHeight, bool expand)
{
    if (!expand) {
        window.bottom -= foldHeight;
        return window;
    }
    window.bottom += foldHeight;
    if (window.bottom > work.bottom) {
        ::OffsetRect(&window, 0, -(window.bottom - work.bottom));
        if (window.top < 0) {
            window.top = 0;
            window.bottom = work.bottom;
        }
    }
    return window;
}

// The window height minus the bar's window height, plus the bar's frame and the bottom of the last
// kept button: 500 - 300 + 4 + 200 = 404.
int PlacesBarMinimumHeight(int windowHeight, int barWindowHeight, int barFrameHeight, int keptButtonBottom)
{
    return windowHeight - barWindowHeight + barFrameHeight + keptButtonBottom;
}

AddFileOpenDlg::AddFileOpenDlg(HWND child, dialogs::DialogResizer& childLayout, bool narrowAtStart)
    : child_(child), childLayout_(childLayout), narrowAtStart_(narrowAtStart)
{
}

AddFileOpenDlg::~AddFileOpenDlg()
{
    // The window may live on after the dialog object (a common dialog that failed late): it
    // goes on without this layout.
    if (m_hWnd) UnsubclassWindow();
}

bool AddFileOpenDlg::Attach()
{
    HWND parent = ::GetParent(child_);
    // Fails when the child has no parent or subclassing fails; nothing else is set up then.
    if (!parent || !SubclassWindow(parent)) return false;

    RECT fold{};
    ::GetWindowRect(::GetDlgItem(child_, IDC_ADD_FOLD_HEIGHT), &fold);
    // The height of the marker control in the child template is how far the window folds.
    foldHeight_ = HeightOf(fold);
    RECT childRect{};
    ::GetWindowRect(child_, &childRect);
    // The child's initial width becomes the minimum width in ComputeMinTrackSize.
    childMinWidth_ = childRect.right - childRect.left;

    // The common dialog's own grip would sit over the options; this layout brings its own.
    for (HWND sibling = ::GetWindow(parent, GW_CHILD); sibling; sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
        if (ClassOf(sibling) == L"ScrollBar") {
            ::ShowWindow(sibling, SW_HIDE);
            break;
        }
    }
    RECT client{};
    ::GetClientRect(parent, &client);
    // Created without WS_VISIBLE at the size of the client area, so the bottom-right alignment
    // puts it in the corner. SetExpanded shows it only while folded, and Layout keeps it in the
    // corner afterwards.
    grip_ = ::CreateWindowExW(0, L"SCROLLBAR", nullptr,
                              WS_CHILD | WS_CLIPSIBLINGS | SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN | SBS_SIZEGRIP,
                              0, 0, client.right, client.bottom, parent, reinterpret_cast<HMENU>(kGripId), nullptr,
                              nullptr);
    ::SetWindowPos(child_, grip_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    dialogs::DialogResizer::Options options;
    options.sizeGrip = false;
    // The resizer neither draws a grip nor keeps a minimum; the minimum comes from OnGetMinMaxInfo
    // instead.
    options.keepMinimum = false;
    using R = dialogs::DialogResizer;
    layout_.Init(parent,
                 {{ctl1, R::SizeY},
                  {stc3, R::MoveY},
                  {cmb13, R::SizeX | R::MoveY},
                  {stc2, R::MoveY},
                  {cmb1, R::SizeX | R::MoveY},
                  {IDOK, R::MoveX | R::MoveY},
                  {IDCANCEL, R::MoveX | R::MoveY},
                  {pshHelp, R::MoveX | R::MoveY}},
                 options);
    ::SetWindowLongPtrW(parent, GWL_EXSTYLE, ::GetWindowLongPtrW(parent, GWL_EXSTYLE) | WS_EX_DLGMODALFRAME);
    // Focus starts in the file name combo when it exists.
    if (HWND name = ::GetDlgItem(parent, cmb13)) ::SetFocus(name);
    return true;
}

void AddFileOpenDlg::LayOut()
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Redoes the layout at the current client size without waiting for a WM_SIZE.
    Layout(client.right, client.bottom);
}

LRESULT AddFileOpenDlg::OnSize(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    Layout(LOWORD(lParam), HIWORD(lParam));
    return 0;
}

void AddFileOpenDlg::FindShellView()
{
    HWND found = nullptr;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (child != child_ && HoldsListView(child)) found = child;
    if (!found) return;
    shellView_ = found;
    // The base rectangle is taken once, at the first find, so a replaced shell view is sized from
    // the original design.
    if (IsEmptyRect(shellViewBase_)) shellViewBase_ = RectInClient(m_hWnd, shellView_);
}

void AddFileOpenDlg::Layout(int width, int height)
{
    if (!shellView_ || !::IsWindow(shellView_)) FindShellView();
    const SIZE design = layout_.GetDesignSize();
    if (shellView_) {
        const RECT& base = shellViewBase_;
        ::SetWindowPos(shellView_, nullptr, 0, 0, base.right + width - design.cx - base.left,
                       base.bottom + height - base.top - design.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (grip_) {
        RECT grip = RectInClient(m_hWnd, grip_);
        ::SetWindowPos(grip_, nullptr, width - (grip.right - grip.left), height - HeightOf(grip), 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    layout_.Layout();
    RECT childClient{};
    ::GetClientRect(child_, &childClient);
    // At an unchanged size SetWindowPos sends no WM_SIZE, so one is sent directly to let the
    // child's layout run.
    if (childClient.right == width && childClient.bottom == height)
        ::SendMessageW(child_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    else
        ::SetWindowPos(child_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void AddFileOpenDlg::ComputeMinTrackSize()
{
    HWND bar = ::GetDlgItem(m_hWnd, ctl1);
    if (!bar) return;
    int count = static_cast<int>(::SendMessageW(bar, TB_BUTTONCOUNT, 0, 0));
    // At most four places-bar buttons count toward the minimum height.
    if (count > 4) count = 4;
    RECT barWindow{}, barClient{}, window{};
    ::GetWindowRect(bar, &barWindow);
    ::GetClientRect(bar, &barClient);
    ::GetWindowRect(m_hWnd, &window);
    RECT button{};
    if (count > 0) ::SendMessageW(bar, TB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&button));
    minTrack_.y = PlacesBarMinimumHeight(HeightOf(window), HeightOf(barWindow), HeightOf(barWindow) - barClient.bottom,
                                         count > 0 ? button.bottom : 0);
    // Adds a frame on each side to the child's width.
    minTrack_.x = childMinWidth_ + 2 * ::GetSystemMetrics(SM_CXFRAME);
}

LRESULT AddFileOpenDlg::OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    handled = FALSE;   // passed on, so that the saved rectangle is applied after this
    // Only the first show of the window does this work.
    if (wParam != 1 || shown_) return 0;
    shown_ = true;
    ComputeMinTrackSize();
    if (narrowAtStart_) {
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, HeightOf(window) + foldHeight_,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetExpanded(false);
    }
    return 0;
}

LRESULT AddFileOpenDlg::OnGetMinMaxInfo(UINT message, WPARAM wParam, LPARAM lParam, BOOL&)
{
    DefWindowProc(message, wParam, lParam);
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    // Default processing fills the structure first; only the minimum track size is replaced, and
    // only once it has been computed, since -1 marks it unset.
    if (info && minTrack_.x != -1 && minTrack_.y != -1) info->ptMinTrackSize = minTrack_;
    return 0;
}

LRESULT AddFileOpenDlg::OnHelpButton(WORD, WORD, HWND, BOOL& handled)
{
    // Without a toggle the click goes on as a normal help button.
    if (!foldToggle_) {
        handled = FALSE;
        return 0;
    }
    foldToggle_();
    return 0;
}

void AddFileOpenDlg::SetExpanded(bool expand)
{
    // The caption names the next action: hide while expanded, show while folded.
    const std::wstring caption = LoadResourceString(expand ? IDS_ADD_HIDE_OPTIONS : IDS_ADD_SHOW_OPTIONS);
    ::SendMessageW(m_hWnd, CDM_SETCONTROLTEXT, pshHelp, reinterpret_cast<LPARAM>(caption.c_str()));

    RECT window{}, work{};
    ::GetWindowRect(m_hWnd, &window);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT target = FoldWindowRect(window, work, foldHeight_, expand);
    const int change = expand ? foldHeight_ : -foldHeight_;
    // Both resizers and the minimum height shift by the same amount, so the layout follows the new
    // fold state.
    layout_.AdjustDesignSize(0, change);
    childLayout_.AdjustDesignSize(0, change);
    if (minTrack_.y != -1) minTrack_.y += change;
    // While folded, the grip is shown and the options child is disabled; while expanded, the
    // reverse.
    if (grip_) ::ShowWindow(grip_, expand ? SW_HIDE : SW_SHOWNA);
    ::EnableWindow(child_, expand ? TRUE : FALSE);

    // When the size does not change no WM_SIZE would arrive, so one is sent to apply the shifted
    // design sizes.
    if (target.right - target.left == window.right - window.left && HeightOf(target) == HeightOf(window)) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        ::SendMessageW(m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    } else {
        ::SetWindowPos(m_hWnd, nullptr, target.left, target.top, target.right - target.left, HeightOf(target),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
