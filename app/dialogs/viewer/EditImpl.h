// The viewer's text pane: the system's edit control, read-only and multi-line, holding one page.
// Scrolling is the viewer's own: the paging keys (on release) and the mouse wheel become
// scroll requests to the parent window.
#pragma once

#include "framework/WindowImpl.h"

namespace viewer {

class EditImpl
    : public fw::CWindowImpl<EditImpl, fw::CWindow, fw::WinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN>> {
public:
    FW_DECLARE_WND_SUPERCLASS(L"RavoViewerPane", L"EDIT")

    // The scroll request for a key released in the pane; -1 for keys that scroll nothing.
    static int ScrollCodeOfKey(WPARAM virtualKey);

    FW_BEGIN_MSG_MAP(EditImpl)
        FW_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
        FW_MESSAGE_HANDLER(WM_KEYUP, OnKeyUp)
        FW_MESSAGE_HANDLER(WM_MOUSEWHEEL, OnMouseWheel)
    FW_END_MSG_MAP()

private:
    LRESULT OnDestroy(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnKeyUp(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnMouseWheel(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
};

} // namespace viewer
