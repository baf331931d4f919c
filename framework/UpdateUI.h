// Update-UI state: the enabled and checked states of command ids, kept in a table and written
// into the user interface elements that show them. Menu items get their states whenever a
// popup opens (WM_INITMENUPOPUP, through the table's message map); tool-bar buttons when the
// owner writes the changed states (typically from an idle handler).
//
// The table grows at run time: ids are registered with the kind of element that shows them.
// A state change marks the id as changed only when the new state differs from the stored one.
#pragma once

#include <windows.h>

#include <map>
#include <vector>

namespace fw {

// Kinds of elements that show an id.
enum : WORD {
    UPDUI_MENUPOPUP = 0x0001,
    UPDUI_MENUBAR = 0x0002,
    UPDUI_CHILDWINDOW = 0x0004,
    UPDUI_TOOLBAR = 0x0008,
};

class CUpdateUIBase {
public:
    CUpdateUIBase() = default;
    CUpdateUIBase(const CUpdateUIBase&) = delete;
    CUpdateUIBase& operator=(const CUpdateUIBase&) = delete;
    ~CUpdateUIBase() = default;

    // Registers an id shown by elements of the given kinds; its state starts enabled and
    // unchecked. False, keeping the first registration, when the id is registered already.
    bool UIAddUpdateElement(UINT id, WORD kinds);
    // False when the id was not registered.
    bool UIRemoveUpdateElement(UINT id);
    bool UIHasElement(UINT id) const { return elements_.count(id) != 0; }

    // False for an id that is not registered.
    bool UIEnable(UINT id, bool enable);
    bool UISetCheck(UINT id, bool check);
    bool UIIsEnabled(UINT id) const;
    bool UIIsChecked(UINT id) const;
    bool UIIsChanged(UINT id) const;

    // Tool bars whose buttons show the ids registered as UPDUI_TOOLBAR.
    bool UIAddToolBar(HWND toolBar);
    bool UIRemoveToolBar(HWND toolBar);
    // Writes the changed states of tool-bar ids into the tool bars (enabled, checked, never
    // indeterminate, never pressed) and clears their marks; with force, every id.
    void UIUpdateToolBar(bool force = false);

    // Writes the states of every popup-menu id into a menu, by command, so that submenus
    // are reached too. Whether the states changed plays no part.
    void UIUpdateMenu(HMENU menu) const;

    // WM_INITMENUPOPUP: the states go into the opening popup; the message goes on.
    BOOL ProcessWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD mapId = 0);

private:
    struct Element {
        WORD kinds = 0;
        bool enabled = true;
        bool checked = false;
        bool changed = false;
    };
    std::map<UINT, Element> elements_;
    std::vector<HWND> toolBars_;
};

// The table of one window class; the class chains its message map to it.
template <class T>
class CDynamicUpdateUI : public CUpdateUIBase {
};

} // namespace fw
