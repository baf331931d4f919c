/*
 * Keeps the enabled and checked states of registered command ids in elements_, and copies them
 * into tool bars and menus. UIEnable and UISetCheck only mark entries as changed. UIUpdateToolBar
 * writes the marked entries to every tool bar in toolBars_ and clears the marks. Menus are written
 * in full on WM_INITMENUPOPUP, seen through ProcessWindowMessage.
 */
#include "UpdateUI.h"

#include <commctrl.h>

#include <algorithm>

namespace fw {

bool CUpdateUIBase::UIAddUpdateElement(UINT id, WORD kinds)
{
    Element element;
    element.kinds = kinds;
    // emplace does not overwrite, so a second registration leaves the first kinds and states in
    // place.
    return elements_.emplace(id, element).second;
}

bool CUpdateUIBase::UIRemoveUpdateElement(UINT id)
{
    return elements_.erase(id) != 0;
}

bool CUpdateUIBase::UIEnable(UINT id, bool enable)
{
    auto found = elements_.find(id);
    if (found == elements_.end()) return false;
    // Setting the stored value again leaves changed alone, so no redundant tool-bar update
    // follows.
    if (found->second.enabled != enable) {
        found->second.enabled = enable;
        found->second.changed = true;
    }
    return true;
}

bool CUpdateUIBase::UISetCheck(UINT id, bool check)
{
    auto found = elements_.find(id);
    if (found == elements_.end()) return false;
    if (found->second.checked != check) {
        found->second.checked = check;
        found->second.changed = true;
    }
    return true;
}

bool CUpdateUIBase::UIIsEnabled(UINT id) const
{
    auto found = elements_.find(id);
    return found != elements_.end() && found->second.enabled;
}

bool CUpdateUIBase::UIIsChecked(UINT id) const
{
    auto found = elements_.find(id);
    return found != elements_.end() && found->second.checked;
}

bool CUpdateUIBase::UIIsChanged(UINT id) const
{
    auto found = elements_.find(id);
    return found != elements_.end() && found->second.changed;
}

bool CUpdateUIBase::UIAddToolBar(HWND toolBar)
{
    if (!toolBar || std::find(toolBars_.begin(), toolBars_.end(), toolBar) != toolBars_.end()) return false;
    toolBars_.push_back(toolBar);
    return true;
}

bool CUpdateUIBase::UIRemoveToolBar(HWND toolBar)
{
    auto found = std::find(toolBars_.begin(), toolBars_.end(), toolBar);
    if (found == toolBars_.end()) return false;
    toolBars_.erase(found);
    return true;
}

void CUpdateUIBase::UIUpdateToolBar(bool force)
{
    for (auto& entry : elements_) {
        Element& element = entry.second;
        // Only tool-bar ids are written, and only when marked or forced.
        if (!(element.kinds & UPDUI_TOOLBAR) || !(element.changed || force)) continue;
        for (HWND toolBar : toolBars_) {
            // Destroyed tool bars are skipped but stay in the list until UIRemoveToolBar.
            if (!::IsWindow(toolBar)) continue;
            WPARAM id = entry.first;
            ::SendMessageW(toolBar, TB_ENABLEBUTTON, id, MAKELPARAM(element.enabled ? TRUE : FALSE, 0));
            ::SendMessageW(toolBar, TB_CHECKBUTTON, id, MAKELPARAM(element.checked ? TRUE : FALSE, 0));
            ::SendMessageW(toolBar, TB_INDETERMINATE, id, MAKELPARAM(FALSE, 0));
            ::SendMessageW(toolBar, TB_PRESSBUTTON, id, MAKELPARAM(FALSE, 0));
        }
        // The mark is cleared even with no live tool bar, so those states are not written again
        // later without force.
        element.changed = false;
    }
}

void CUpdateUIBase::UIUpdateMenu(HMENU menu) const
{
    if (!::IsMenu(menu)) return;
    for (const auto& entry : elements_) {
        const Element& element = entry.second;
        if (!(element.kinds & (UPDUI_MENUPOPUP | UPDUI_MENUBAR))) continue;
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE;
        // FALSE looks the item up by command id, which also searches submenus. Ids missing from
        // this menu are skipped.
        if (!::GetMenuItemInfoW(menu, entry.first, FALSE, &info)) continue;
        // The old disabled and checked bits are cleared first, so a re-enabled or unchecked id
        // loses them.
        info.fState &= ~(MFS_DISABLED | MFS_GRAYED | MFS_CHECKED);
        if (!element.enabled) info.fState |= MFS_DISABLED | MFS_GRAYED;
        if (element.checked) info.fState |= MFS_CHECKED;
        ::SetMenuItemInfoW(menu, entry.first, FALSE, &info);
    }
}

BOOL CUpdateUIBase::ProcessWindowMessage(HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT&, DWORD mapId)
{
    // Only the default map reacts. FALSE tells the caller the message was not handled, so other
    // handlers still see it.
    if (mapId == 0 && msg == WM_INITMENUPOPUP) UIUpdateMenu(reinterpret_cast<HMENU>(wParam));
    return FALSE;
}

} // namespace fw
