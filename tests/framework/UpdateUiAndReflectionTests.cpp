// The update-UI table (states of menu items and tool-bar buttons) and the reflection and
// forwarding of notifications.
#include <gtest/gtest.h>

#include "framework/Reflection.h"
#include "framework/UpdateUI.h"
#include "framework/WindowImpl.h"

#include <commctrl.h>

#include <vector>

namespace {

// --- Update-UI --------------------------------------------------------------------------------

TEST(UpdateUi, TheTableKeepsTheFirstRegistrationAndMarksOnlyRealChanges)
{
    // A bare table with no window, so registration, state queries and the changed mark are checked
    // on their own.
    fw::CUpdateUIBase table;
    EXPECT_TRUE(table.UIAddUpdateElement(10, fw::UPDUI_MENUPOPUP));
    // A second registration of an id already present is refused, so the menu-popup type from the
    // first one stands.
    EXPECT_FALSE(table.UIAddUpdateElement(10, fw::UPDUI_TOOLBAR));
    EXPECT_TRUE(table.UIIsEnabled(10));
    EXPECT_FALSE(table.UIIsChecked(10));

    EXPECT_TRUE(table.UIEnable(10, true));   // as it was: no change
    // Setting a state to the value it already holds leaves the changed mark clear, while the check
    // that follows flips a state and sets it.
    EXPECT_FALSE(table.UIIsChanged(10));
    EXPECT_TRUE(table.UISetCheck(10, true));
    EXPECT_TRUE(table.UIIsChanged(10));
    EXPECT_FALSE(table.UIEnable(11, false));   // not registered

    // Removal drops the entry with its states, so a second removal finds nothing and re-adding
    // gives unchecked even though id 10 was checked.
    EXPECT_TRUE(table.UIRemoveUpdateElement(10));
    EXPECT_FALSE(table.UIRemoveUpdateElement(10));
    EXPECT_TRUE(table.UIAddUpdateElement(10, fw::UPDUI_TOOLBAR));   // starts afresh
    EXPECT_FALSE(table.UIIsChecked(10));
}

// A window whose popups take their states from the table.
class PopupOwner : public fw::CWindowImpl<PopupOwner, fw::CWindow, fw::WinTraits<WS_POPUP>>,
                   public fw::CDynamicUpdateUI<PopupOwner> {
public:
    FW_DECLARE_WND_CLASS(L"RavoFrameworkPopupOwner")
    FW_BEGIN_MSG_MAP(PopupOwner)
        FW_CHAIN_MSG_MAP(fw::CDynamicUpdateUI<PopupOwner>)
    FW_END_MSG_MAP()
};

// The popup holds items 1 to 3 and a submenu with item 4; only ids 1, 2 and 4 are registered, and
// the menu's own flags disagree with the table.
TEST(UpdateUi, AnOpeningPopupGetsTheStatesOfItsItemsAndOfItsSubmenus)
{
    PopupOwner owner;
    ASSERT_TRUE(owner.Create(nullptr));
    HMENU popup = ::CreatePopupMenu();
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuW(popup, MF_STRING, 1, L"one");
    ::AppendMenuW(popup, MF_STRING | MF_GRAYED, 2, L"two");
    ::AppendMenuW(popup, MF_STRING | MF_CHECKED, 3, L"three (not registered)");
    ::AppendMenuW(sub, MF_STRING, 4, L"four");
    ::AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"sub");
    owner.UIAddUpdateElement(1, fw::UPDUI_MENUPOPUP);
    owner.UIAddUpdateElement(2, fw::UPDUI_MENUPOPUP);
    owner.UIAddUpdateElement(4, fw::UPDUI_MENUPOPUP);
    owner.UIEnable(1, false);
    owner.UISetCheck(1, true);
    owner.UISetCheck(4, true);
    // Item 2 is enabled in the table, though the menu has it greyed.

    ::SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    // Id 1 is disabled and checked in the table, and after WM_INITMENUPOPUP both show up as menu
    // flags.
    EXPECT_EQ(static_cast<UINT>(MF_GRAYED | MF_CHECKED), ::GetMenuState(popup, 1, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED));
    // The grey flag given by AppendMenuW is cleared, since the table holds id 2 enabled.
    EXPECT_EQ(0u, ::GetMenuState(popup, 2, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    // Id 3 is not in the table, so its menu check is left as it was.
    EXPECT_EQ(static_cast<UINT>(MF_CHECKED), ::GetMenuState(popup, 3, MF_BYCOMMAND) & MF_CHECKED);
    // Items of the submenu get their states in the same pass, without a WM_INITMENUPOPUP of their
    // own.
    EXPECT_EQ(static_cast<UINT>(MF_CHECKED), ::GetMenuState(sub, 4, MF_BYCOMMAND) & MF_CHECKED);
    ::DestroyMenu(popup);
    owner.DestroyWindow();
}

TEST(UpdateUi, ToolBarsGetTheChangedStatesOnly)
{
    HWND parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 40, nullptr, nullptr, nullptr, nullptr);
    HWND toolBar = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 300, 30, parent,
                                     nullptr, nullptr, nullptr);
    ASSERT_TRUE(toolBar);
    ::SendMessageW(toolBar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBBUTTON buttons[2] = {};
    // Two enabled, unchecked buttons with command ids 7 and 8, matching the ids registered in the
    // table below.
    buttons[0].idCommand = 7;
    buttons[0].fsState = TBSTATE_ENABLED;
    buttons[1].idCommand = 8;
    buttons[1].fsState = TBSTATE_ENABLED;
    ::SendMessageW(toolBar, TB_ADDBUTTONSW, 2, reinterpret_cast<LPARAM>(buttons));

    fw::CUpdateUIBase table;
    table.UIAddToolBar(toolBar);
    table.UIAddUpdateElement(7, fw::UPDUI_TOOLBAR);
    table.UIAddUpdateElement(8, fw::UPDUI_TOOLBAR);
    table.UIEnable(7, false);
    table.UISetCheck(8, true);
    // A button changed behind the table's back keeps that state until its id changes.
    ::SendMessageW(toolBar, TB_CHECKBUTTON, 7, TRUE);
    // Id 7 changed through UIEnable, so its full table state is written, and the table's unchecked
    // replaces the check set directly on the button.
    table.UIUpdateToolBar();
    EXPECT_FALSE(::SendMessageW(toolBar, TB_ISBUTTONENABLED, 7, 0));
    EXPECT_FALSE(::SendMessageW(toolBar, TB_ISBUTTONCHECKED, 7, 0));   // written with its change
    EXPECT_TRUE(::SendMessageW(toolBar, TB_ISBUTTONCHECKED, 8, 0));
    // Writing an element to the tool bar clears its changed mark.
    EXPECT_FALSE(table.UIIsChanged(7));

    ::SendMessageW(toolBar, TB_ENABLEBUTTON, 7, TRUE);
    table.UIUpdateToolBar();   // nothing changed in the table
    EXPECT_TRUE(::SendMessageW(toolBar, TB_ISBUTTONENABLED, 7, 0));
    // With true every registered element is written whether changed or not, so button 7 is
    // disabled again.
    table.UIUpdateToolBar(true);
    EXPECT_FALSE(::SendMessageW(toolBar, TB_ISBUTTONENABLED, 7, 0));
    ::DestroyWindow(parent);
}

// --- Reflection and forwarding -----------------------------------------------------------------

class ReflectingParent : public fw::CWindowImpl<ReflectingParent, fw::CWindow, fw::WinTraits<WS_POPUP>> {
public:
    FW_DECLARE_WND_CLASS(L"RavoFrameworkReflectingParent")
    FW_BEGIN_MSG_MAP(ReflectingParent)
        FW_REFLECT_NOTIFY_CODE(NM_DBLCLK)
        FW_MESSAGE_HANDLER(WM_NOTIFY, OnOtherNotify)
    FW_END_MSG_MAP()
    LRESULT OnOtherNotify(UINT, WPARAM, LPARAM, BOOL&) { return 5; }
};

// Handles the reflected form of WM_NOTIFY; its 99 travels back as the result of the original send,
// which is how the test knows reflection reached it.
class ReflectedChild : public fw::CWindowImpl<ReflectedChild> {
public:
    FW_DECLARE_WND_CLASS(L"RavoFrameworkReflectedChild")
    std::vector<UINT> codes;
    FW_BEGIN_MSG_MAP(ReflectedChild)
        FW_MESSAGE_HANDLER(fw::OCM_NOTIFY, OnReflected)
    FW_END_MSG_MAP()
    LRESULT OnReflected(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        // lParam of the reflected message carries the NMHDR, so its code tells which notification
        // came back.
        codes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return 99;
    }
};

// Passes its children's notifications up to its own parent.
class Container : public fw::CWindowImpl<Container> {
public:
    FW_DECLARE_WND_CLASS(L"RavoFrameworkContainer")
    FW_BEGIN_MSG_MAP(Container)
        FW_FORWARD_NOTIFICATIONS()
    FW_END_MSG_MAP()
};

TEST(Reflection, ANotificationGoesBackToItsControlThroughAForwardingContainer)
{
    ReflectingParent parent;
    ASSERT_TRUE(parent.Create(nullptr));
    Container container;
    ASSERT_TRUE(container.Create(parent, nullptr, nullptr, 0, 0, 1));
    ReflectedChild child;
    // The last Create argument is the control id, which matches the idFrom of the notification
    // built below.
    ASSERT_TRUE(child.Create(container, nullptr, nullptr, 0, 0, 2));

    // hwndFrom names the child, the window the reflected message is expected to reach.
    NMHDR header{child.m_hWnd, 2, static_cast<UINT>(NM_DBLCLK)};
    // The child notifies its container, which forwards to the parent, which reflects.
    EXPECT_EQ(99, ::SendMessageW(container, WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&header)));
    header.code = static_cast<UINT>(NM_CLICK);   // not reflected: the parent's own handler
    EXPECT_EQ(5, ::SendMessageW(container, WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&header)));
    // Only the double click reached the child; the click ended in the parent's own WM_NOTIFY
    // handler.
    ASSERT_EQ(1u, child.codes.size());
    EXPECT_EQ(static_cast<UINT>(NM_DBLCLK), child.codes[0]);

    // A command from a control names the control in lParam; one from a menu names none.
    BOOL handled = TRUE;
    // With lParam zero the command names no control, so nothing is reflected: the result is 0 and
    // handled is cleared.
    EXPECT_EQ(0, fw::ReflectNotification(parent, WM_COMMAND, MAKEWPARAM(9, 0), 0, handled));
    EXPECT_FALSE(handled);
    // For a control's command the notifying window is read from lParam.
    EXPECT_EQ(child.m_hWnd, fw::NotifyingControl(parent, WM_COMMAND, MAKEWPARAM(2, BN_CLICKED),
                                                 reinterpret_cast<LPARAM>(child.m_hWnd)));
    parent.DestroyWindow();
}

} // namespace
