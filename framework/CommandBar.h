// The command bar: a menu shown as a flat tool bar whose buttons are the menu's top-level
// items, with popups drawn with images from a tool-bar resource.
//
// Two ways to create it:
//  - as the menu bar (OnCreate, the full creation): it takes over the keyboard navigation of
//    the menu for its top-level window: Alt and F10 highlight the first button, the arrow keys
//    move between buttons and popups, Enter and Down open a popup, mnemonic keys (with or
//    without Alt) open theirs, Escape leaves. It subclasses the top-level window and installs a
//    message hook for its thread to do so, present while that window is shown and enabled.
//  - as a plain popup owner (InitializeAsPopupOwner from the window's WM_CREATE): it only shows
//    popups at a point (TrackPopupMenu) and takes no part in the keyboard.
//
// While a popup with images is open its items are owner-drawn: the data word of each item
// holds a CommandBarItemRecord, which keeps the item's own data word and gives it back when
// the popup closes or the tracking returns. Commands chosen in a popup reach the command bar's
// window as WM_COMMAND.
#pragma once

#include "ToolBarCtrl.h"
#include "WindowImpl.h"

#include <commctrl.h>

#include <memory>
#include <string>

namespace fw {

constexpr DWORD kCommandBarItemMarker = 0x1313;

// What a popup item's data word points at while the command bar draws the item.
struct CommandBarItemRecord {
    DWORD marker = kCommandBarItemMarker;
    UINT type = 0;               // the item's own type, without MFT_OWNERDRAW
    UINT state = 0;              // the state when the popup opened
    int image = -1;              // position in the command bar's images; -1 for none
    ULONG_PTR previousData = 0;  // the item's own data word
    std::wstring text;
};

class CCommandBarCtrlBase : public CToolBarCtrl {
public:
    CCommandBarCtrlBase(HWND hwnd = nullptr) noexcept : CToolBarCtrl(hwnd) {}
};

namespace detail {

// What the engine needs of the window class that uses it.
class CommandBarWindow {
public:
    virtual HWND CommandBarHandle() const = 0;
    virtual LRESULT CommandBarDefault(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
protected:
    ~CommandBarWindow() = default;
};

// The workings of a command bar, apart from the window class.
class CommandBarEngine {
public:
    explicit CommandBarEngine(CommandBarWindow& window);
    ~CommandBarEngine();
    CommandBarEngine(const CommandBarEngine&) = delete;
    CommandBarEngine& operator=(const CommandBarEngine&) = delete;

    // WM_CREATE: the window's own creation, then the command bar's settings; with menuBar, the
    // keyboard handling too. The result of the window's own creation.
    LRESULT Create(WPARAM wParam, LPARAM lParam, bool menuBar);
    // Every other message; true when it was handled (result set).
    bool ProcessMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    bool AttachMenu(HMENU menu);
    HMENU GetMenu() const { return menu_; }
    bool LoadImages(HINSTANCE instance, UINT resourceId);
    int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, const RECT* exclude);

    bool IsMenuBar() const { return menuBar_; }
    HWND Handle() const { return window_.CommandBarHandle(); }
    HWND Frame() const { return frame_; }
    HMENU GetButtonPopup(int index) const;
    std::wstring GetButtonText(int index) const;
    int ImageOf(UINT id) const;
    bool IsKeyboardMode() const { return keyboardMode_; }

    // Used by the thread's hooks and the top-level window's subclass.
    bool FilterThreadMessage(MSG& msg);
    bool FilterMenuMessage(const MSG& msg);
    bool OnKeyMenu(LPARAM key);
    void LeaveKeyboardMode();
    // Whether keys can reach the bar's top-level window now (shown and enabled).
    bool TakesKeys() const;
    // The top-level window was shown, hidden, enabled or disabled.
    void OnFrameStateChanged();

private:
    struct Impl;
    CommandBarWindow& window_;
    std::unique_ptr<Impl> impl_;
    HMENU menu_ = nullptr;
    HWND frame_ = nullptr;
    bool menuBar_ = false;
    bool keyboardMode_ = false;
};

// The command bars of the calling thread, for the frame's chevron menus.
CommandBarEngine* FindCommandBar(HWND bar);
CommandBarEngine* FindMenuBarOfFrame(HWND frame);

} // namespace detail

template <class T, class TBase = CCommandBarCtrlBase, class TTraits = ControlWinTraits>
class CCommandBarCtrlImpl : public CWindowImpl<T, TBase, TTraits>, private detail::CommandBarWindow {
public:
    FW_DECLARE_WND_SUPERCLASS(nullptr, TOOLBARCLASSNAMEW)

    CCommandBarCtrlImpl() : engine_(*this) {}

    // The menu whose top-level items the bar shows (menu bar) or whose popups it tracks. The
    // command bar destroys the menu when it goes.
    BOOL AttachMenu(HMENU menu) { return engine_.AttachMenu(menu) ? TRUE : FALSE; }
    HMENU GetMenu() const { return engine_.GetMenu(); }
    // Images for popup items from the tool-bar resource and the bitmap with the id in the
    // resource instance. FALSE when either is missing: popups then have no images.
    BOOL LoadImages(UINT resourceId)
    {
        return engine_.LoadImages(GetModule().GetResourceInstance(), resourceId) ? TRUE : FALSE;
    }
    // Shows a popup at the screen point, with this window as owner; returns what
    // TrackPopupMenuEx returns (0 at once when the handle is not a menu). The chosen item's
    // command arrives afterwards as WM_COMMAND.
    int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, const RECT* exclude = nullptr)
    {
        return engine_.TrackPopupMenu(menu, flags, x, y, exclude);
    }

    // The full creation of a menu bar; a class's WM_CREATE handler calls it.
    LRESULT OnCreate(UINT, WPARAM wParam, LPARAM lParam, BOOL&) { return engine_.Create(wParam, lParam, true); }
    // The creation of a plain popup owner.
    LRESULT InitializeAsPopupOwner(WPARAM wParam, LPARAM lParam) { return engine_.Create(wParam, lParam, false); }

    BOOL ProcessWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId = 0)
    {
        if (mapId != 0) return FALSE;
        if (msg == WM_CREATE) {
            result = engine_.Create(wParam, lParam, true);
            return TRUE;
        }
        return engine_.ProcessMessage(msg, wParam, lParam, result) ? TRUE : FALSE;
    }

protected:
    detail::CommandBarEngine& Engine() { return engine_; }

private:
    HWND CommandBarHandle() const override { return this->m_hWnd; }
    LRESULT CommandBarDefault(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return this->DefWindowProc(msg, wParam, lParam);
    }

    detail::CommandBarEngine engine_;
};

} // namespace fw
