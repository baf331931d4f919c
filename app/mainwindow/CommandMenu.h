// A menu whose items are bound to commands: the main window's menu bar, and the owner of
// every popup menu the program shows.
//
// Each bound item carries three callbacks: execute runs the command, enable says whether it
// may run now, check whether the item shows a check mark (an empty enable or check callback
// leaves that state as the menu resource has it). Every popup shows the current states as it
// opens, and a chosen item or an accelerator runs its command only when its enable callback
// allows it at that moment.
//
// The binding lives in the menu item's data word; the command bar keeps it while it draws a
// popup with images and gives it back afterwards, so bindings survive every showing.
#pragma once

#include "framework/CommandBar.h"
#include "framework/MessageLoop.h"
#include "framework/UpdateUI.h"
#include "framework/WindowImpl.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <map>
#include <string>

class CommandMenu
    : public fw::CCommandBarCtrlImpl<CommandMenu, fw::CCommandBarCtrlBase,
                                     fw::WinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>>,
      public fw::IIdleHandler,
      public fw::CDynamicUpdateUI<CommandMenu> {
public:
    struct Item {
        boost::function<void()> execute;
        boost::function<bool()> enable;   // empty: the menu never changes the enabled state
        boost::function<bool()> check;    // empty: the menu never changes the check mark
    };

    // The menu bar over a window's menu, with the popup images of the tool-bar resource and
    // bitmap imageId. It holds the menu from now on and destroys it with itself.
    CommandMenu(HWND parent, HMENU menu, int imageId);
    // A popup owner over the menu resource menuId, with the images of the tool-bar resource of
    // the same id (when there is one). Its first submenu is what TrackPopup shows.
    CommandMenu(HWND parent, int menuId);
    ~CommandMenu() override;

    // Binds an item of the menu (searching submenus); binding an id again replaces the
    // callbacks. An id the menu lacks is kept but no command reaches it.
    void AddItem(UINT id, boost::function<void()> execute, boost::function<bool()> check,
                 boost::function<bool()> enable);
    // Inserts a text item into the first submenu at the position and binds it; the id, or
    // 0xFFFFFFFF when the id is bound already or nothing was inserted.
    UINT InsertItem(UINT position, UINT id, const std::wstring& text, boost::function<void()> execute,
                    boost::function<bool()> check, boost::function<bool()> enable);
    // Deletes the item from the first submenu and drops its binding.
    void RemoveItem(UINT id);
    // Shows the first submenu at the screen point with the TrackPopupMenuEx flags; 0 when
    // there is no submenu. The chosen command runs afterwards from this window's queue.
    int TrackPopup(UINT flags, int x, int y);
    // Commands first to last (both included) go to the handler with their id instead of the
    // bound items.
    void SetCommandRange(UINT first, UINT last, boost::function<void(UINT)> handler);
    HMENU GetMenuHandle() const { return GetMenu(); }

    // Writes pending tool-bar states; a command menu has none.
    BOOL OnIdle() override;

    FW_BEGIN_MSG_MAP(CommandMenu)
        FW_MESSAGE_HANDLER(WM_CREATE, OnCreate)
        FW_MESSAGE_HANDLER(WM_COMMAND, OnCommandMessage)
        FW_MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenuPopup)
        FW_CHAIN_MSG_MAP(fw::CDynamicUpdateUI<CommandMenu>)
        FW_CHAIN_MSG_MAP(CommandMenuBase)
    FW_END_MSG_MAP()

private:
    using CommandMenuBase =
        fw::CCommandBarCtrlImpl<CommandMenu, fw::CCommandBarCtrlBase,
                                fw::WinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0>>;

    LRESULT OnCreate(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnCommandMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnInitMenuPopup(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled);
    void OnCommand(UINT id);
    void Bind(UINT id, const boost::shared_ptr<Item>& item);

    std::map<UINT, boost::shared_ptr<Item>> items_;
    UINT rangeFirst_ = 0xFFFFFFFF;
    UINT rangeLast_ = 0xFFFFFFFF;
    boost::function<void(UINT)> rangeHandler_;
    HMENU ownedMenu_ = nullptr;
};
