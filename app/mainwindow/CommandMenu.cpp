/*
 * Attaches a menu to a toolbar-based command bar and sends its commands to callbacks. Each item's
 * Item object lives in items_ under its command id, and its address is written into the menu
 * item's data word. OnCommand acts only when that data word matches an Item still held in items_.
 * Ids inside the range from SetCommandRange go to a single handler instead. Before a popup opens,
 * OnInitMenuPopup asks each item's check and enable callbacks and writes their answers into the
 * update table, which OnIdle pushes to the bar.
 */
#include "CommandMenu.h"

#include "framework/Module.h"

#include <commctrl.h>

namespace {

constexpr DWORD kMenuBarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CCS_NODIVIDER |
                                CCS_NORESIZE | CCS_NOPARENTALIGN | TBSTYLE_FLAT | TBSTYLE_LIST;
constexpr DWORD kPopupOwnerStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;

} // namespace

// Menu-bar form: the caller's menu is attached but not owned, and imageId names the image
// resource.
CommandMenu::CommandMenu(HWND parent, HMENU menu, int imageId)
{
    Create(parent, nullptr, nullptr, kMenuBarStyle);
    AttachMenu(menu);
    LoadImages(static_cast<UINT>(imageId));
}

// Popup-owner form: the menu is loaded and owned, and the same id names the images. Loading comes
// before Create, because OnCreate picks popup-owner setup by checking ownedMenu_.
CommandMenu::CommandMenu(HWND parent, int menuId)
{
    ownedMenu_ = ::LoadMenuW(fw::GetModule().GetResourceInstance(), MAKEINTRESOURCEW(menuId));
    Create(parent, nullptr, nullptr, kPopupOwnerStyle);
    AttachMenu(ownedMenu_);
    LoadImages(static_cast<UINT>(menuId));
}

CommandMenu::~CommandMenu()
{
    if (IsWindow()) DestroyWindow();
    // Only the menu this object loaded is destroyed, and only while it is still a valid menu.
    if (ownedMenu_ && ::IsMenu(ownedMenu_)) ::DestroyMenu(ownedMenu_);
    ownedMenu_ = nullptr;
    rangeHandler_.clear();
    items_.clear();
}

void CommandMenu::AddItem(UINT id, boost::function<void()> execute, boost::function<bool()> check,
                          boost::function<bool()> enable)
{
    boost::shared_ptr<Item> item(new Item);
    item->execute = std::move(execute);
    item->enable = std::move(enable);
    item->check = std::move(check);
    // Only items with a check or enable callback get an update-table entry; plain items just run.
    bool stateful = item->check || item->enable;
    items_[id] = item;   // releases an item bound before under the id
    // The menu keeps only a raw pointer; the entry in items_ is what keeps the Item alive.
    Bind(id, item);
    if (stateful) UIAddUpdateElement(id, fw::UPDUI_MENUPOPUP);
}

void CommandMenu::Bind(UINT id, const boost::shared_ptr<Item>& item)
{
    HMENU menu = GetMenu();
    if (!menu) return;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_DATA;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(item.get());
    ::SetMenuItemInfoW(menu, id, FALSE, &info);
}

UINT CommandMenu::InsertItem(UINT position, UINT id, const std::wstring& text, boost::function<void()> execute,
                             boost::function<bool()> check, boost::function<bool()> enable)
{
    // 0xFFFFFFFF means refused: either the id is already bound or the insert into the first
    // submenu failed.
    if (items_.count(id)) return 0xFFFFFFFF;
    HMENU popup = GetMenu() ? ::GetSubMenu(GetMenu(), 0) : nullptr;
    if (!popup || !::InsertMenuW(popup, position, MF_BYPOSITION | MF_STRING, id, text.c_str())) return 0xFFFFFFFF;
    AddItem(id, std::move(execute), std::move(check), std::move(enable));
    return id;
}

void CommandMenu::RemoveItem(UINT id)
{
    HMENU popup = GetMenu() ? ::GetSubMenu(GetMenu(), 0) : nullptr;
    if (popup) ::DeleteMenu(popup, id, MF_BYCOMMAND);
    // The menu entry is deleted before the Item is freed.
    items_.erase(id);
}

int CommandMenu::TrackPopup(UINT flags, int x, int y)
{
    HMENU popup = GetMenu() ? ::GetSubMenu(GetMenu(), 0) : nullptr;
    if (!popup) return 0;
    // Returns 0 when the menu has no first submenu.
    return TrackPopupMenu(popup, flags, x, y);
}

void CommandMenu::SetCommandRange(UINT first, UINT last, boost::function<void(UINT)> handler)
{
    // The range is inclusive: first 100 and last 109 send ids 100 through 109 to the handler.
    rangeFirst_ = first;
    rangeLast_ = last;
    rangeHandler_ = std::move(handler);
}

BOOL CommandMenu::OnIdle()
{
    UIUpdateToolBar();
    return FALSE;
}

LRESULT CommandMenu::OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    // A popup owner takes no part in the keyboard handling of the menu bar.
    if (ownedMenu_ && ::IsMenu(ownedMenu_)) return InitializeAsPopupOwner(wParam, lParam);
    return CommandMenuBase::OnCreate(msg, wParam, lParam, handled);
}

LRESULT CommandMenu::OnCommandMessage(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    UINT id = LOWORD(wParam);
    // Ids in the range never reach OnCommand; with no handler set, they are dropped.
    if (id >= rangeFirst_ && id <= rangeLast_) {
        if (rangeHandler_) {
            // Calling a copy keeps the handler alive even if it calls SetCommandRange itself.
            boost::function<void(UINT)> handler = rangeHandler_;
            handler(id);
        }
        return 0;
    }
    OnCommand(id);
    return 0;
}

void CommandMenu::OnCommand(UINT id)
{
    // Id 0 never dispatches.
    if (id == 0 || !GetMenu()) return;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE | MIIM_DATA;
    if (!::GetMenuItemInfoW(GetMenu(), id, FALSE, &info) || !info.dwItemData) return;
    // The data word is trusted only when it is one of this menu's bindings.
    auto bound = items_.find(id);
    boost::shared_ptr<Item> item;
    // First try the entry under this id; otherwise scan every item for the same address, keeping
    // the last match.
    if (bound != items_.end() && reinterpret_cast<ULONG_PTR>(bound->second.get()) == info.dwItemData) {
        item = bound->second;
    } else {
        for (const auto& entry : items_) {
            if (reinterpret_cast<ULONG_PTR>(entry.second.get()) == info.dwItemData) item = entry.second;
        }
    }
    if (!item) return;
    // An item whose enable callback answers false is not run, whatever state the menu shows.
    if (item->enable && !item->enable()) return;
    if (item->execute) item->execute();
}

LRESULT CommandMenu::OnInitMenuPopup(UINT, WPARAM, LPARAM, BOOL& handled)
{
    handled = FALSE;   // the update table writes the states, then the command bar draws
    // A callback may change the bindings; walk a copy.
    std::map<UINT, boost::shared_ptr<Item>> items = items_;
    for (const auto& entry : items) {
        // The check state is set before the enable state for each item.
        if (entry.second->check) UISetCheck(entry.first, entry.second->check());
        if (entry.second->enable) UIEnable(entry.first, entry.second->enable());
    }
    return 0;
}
