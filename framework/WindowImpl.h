// Window implementations: a window object with a message map, over a handle wrapper TBase
// (CWindow or a control wrapper derived from it). Three ways to connect an object to a
// window:
//   - Create a window of the object's own class (FW_DECLARE_WND_CLASS), or of a superclass
//     of an existing class (FW_DECLARE_WND_SUPERCLASS), whose behaviour it extends;
//   - SubclassWindow: take over an existing window, in front of its current procedure.
// Unhandled messages go to DefWindowProc: the base class's or the previous procedure.
#pragma once

#include "Module.h"
#include "Window.h"
#include "WindowClass.h"
#include "WindowRoot.h"

namespace fw {

template <DWORD Style, DWORD ExStyle = 0>
struct WinTraits {
    static DWORD GetStyle(DWORD style) { return style ? style : Style; }
    static DWORD GetExStyle(DWORD exStyle) { return exStyle ? exStyle : ExStyle; }
};

using NullTraits = WinTraits<0, 0>;
using ControlWinTraits = WinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0>;
using FrameWinTraits = WinTraits<WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                 WS_EX_APPWINDOW | WS_EX_WINDOWEDGE>;

template <class TBase = CWindow, class TTraits = ControlWinTraits>
class CWindowImplBaseT : public TBase, public detail::WindowRoot {
public:
    using Traits = TTraits;

    CWindowImplBaseT() = default;
    ~CWindowImplBaseT() override { DetachFromWindow(); }

    // Takes over an existing window; false when the object already has a window.
    BOOL SubclassWindow(HWND hwnd) { return SubclassHandle(hwnd) ? TRUE : FALSE; }
    // Gives the window back; returns it (null when the object had no subclassed window).
    HWND UnsubclassWindow() { return UnsubclassHandle(); }

    using detail::WindowRoot::DefWindowProc;

protected:
    HWND& HandleRef() override { return this->m_hWnd; }
};

template <class T, class TBase = CWindow, class TTraits = ControlWinTraits>
class CWindowImpl : public CWindowImplBaseT<TBase, TTraits> {
public:
    FW_DECLARE_WND_CLASS(nullptr)

    // Style and extended style 0 take the traits' values.
    HWND Create(HWND parent, const RECT* rect = nullptr, LPCWSTR name = nullptr, DWORD style = 0,
                DWORD exStyle = 0, UINT_PTR idOrMenu = 0, LPVOID createParam = nullptr)
    {
        return this->CreateWindowOfClass(T::GetWndClassInfo(), parent, rect, name, TTraits::GetStyle(style),
                                         TTraits::GetExStyle(exStyle), idOrMenu, createParam);
    }
};

// A subclass of an existing window that adds only a message map.
template <class T, class TBase = CWindow>
class CSubclassImpl : public CWindowImplBaseT<TBase, NullTraits> {
};

} // namespace fw
