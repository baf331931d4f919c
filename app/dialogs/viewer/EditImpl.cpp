/*
 * Turns key releases and wheel turns in the viewer pane into WM_VSCROLL requests to the parent
 * window, and stops accepting dropped files when the pane is destroyed.
 */
#include "EditImpl.h"

#include <shellapi.h>

namespace viewer {

int EditImpl::ScrollCodeOfKey(WPARAM virtualKey)
{
    switch (virtualKey) {
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_END: return SB_BOTTOM;
    case VK_HOME: return SB_TOP;
    case VK_UP: return SB_LINEUP;
    case VK_DOWN: return SB_LINEDOWN;
    default: return -1;
    }
}

LRESULT EditImpl::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled)
{
    ::DragAcceptFiles(m_hWnd, FALSE);
    // Left unhandled so that default WM_DESTROY processing still runs.
    handled = FALSE;
    return 0;
}

LRESULT EditImpl::OnKeyUp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL&)
{
    // The edit control handles the key first; the scroll request follows.
    const LRESULT result = DefWindowProc(msg, wParam, lParam);
    const int code = ScrollCodeOfKey(wParam);
    if (code >= 0) ::SendMessageW(::GetParent(m_hWnd), WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    return result;
}

LRESULT EditImpl::OnMouseWheel(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    const short delta = static_cast<short>(HIWORD(wParam));
    // A zero delta is passed on to default handling.
    if (delta == 0) {
        handled = FALSE;
        return 0;
    }
    ::SendMessageW(::GetParent(m_hWnd), WM_VSCROLL, MAKEWPARAM(delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0), 0);
    return 0;
}

} // namespace viewer
