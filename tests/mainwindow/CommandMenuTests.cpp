// The command menu over the resource library's menus: items bound to commands, run only while
// their enable callback allows, states refreshed whenever a popup opens, the command range,
// items inserted and removed, and bindings that survive every showing with images.
#include <gtest/gtest.h>

#include "framework/FrameWindow.h"
#include "mainwindow/CommandMenu.h"
#include "MainWindowTestSupport.h"
#include "MenuScript.h"
#include "resource.h"
#include "WindowTestSupport.h"

#include <memory>
#include <vector>

using namespace mainwindowtest;

namespace {

class HostFrame : public fw::CFrameWindowImpl<HostFrame> {
public:
    FW_DECLARE_FRAME_WND_CLASS(L"RavoCommandMenuTestFrame", IDR_MAINFRAME)
    FW_BEGIN_MSG_MAP(HostFrame)
        FW_CHAIN_MSG_MAP(fw::CFrameWindowImpl<HostFrame>)
    FW_END_MSG_MAP()
};

UINT StateOf(HMENU menu, UINT id)
{
    return ::GetMenuState(menu, id, MF_BYCOMMAND);
}

class CommandMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RECT rect{40, 40, 640, 440};
        ASSERT_TRUE(frame_.CreateEx(nullptr, &rect));
        frame_.ShowWindow(SW_SHOWNORMAL);
        menuBar_.reset(new CommandMenu(frame_, frame_.GetMenu(), IDR_MENU_IMAGES));
        ::SetMenu(frame_, nullptr);
        ASSERT_TRUE(menuBar_->IsWindow());
        menu_ = menuBar_->GetMenuHandle();
    }
    void TearDown() override
    {
        menuBar_.reset();
        if (frame_.IsWindow()) frame_.DestroyWindow();
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    void Command(UINT id) { menuBar_->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    HMENU Popup(const wchar_t* name)
    {
        for (int i = 0; i < ::GetMenuItemCount(menu_); ++i) {
            wchar_t text[64] = L"";
            ::GetMenuStringW(menu_, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            if (std::wstring(text) == name) return ::GetSubMenu(menu_, i);
        }
        return nullptr;
    }

    HostFrame frame_;
    std::unique_ptr<CommandMenu> menuBar_;
    HMENU menu_ = nullptr;
};

TEST_F(CommandMenuTest, ACommandRunsOnlyWhileItsEnableCallbackAllows)
{
    int runs = 0;
    bool enabled = true;
    menuBar_->AddItem(ID_ARCHIVE_CLOSE, [&] { ++runs; }, {}, [&] { return enabled; });
    Command(ID_ARCHIVE_CLOSE);
    EXPECT_EQ(1, runs);

    // Asked again at the command: a menu that still shows the item enabled plays no part.
    enabled = false;
    Command(ID_ARCHIVE_CLOSE);
    EXPECT_EQ(1, runs);

    // Id 0 and ids without binding do nothing; binding again replaces the callbacks.
    Command(0);
    Command(ID_ARCHIVE_OPEN);
    int replaced = 0;
    menuBar_->AddItem(ID_ARCHIVE_CLOSE, [&] { ++replaced; }, {}, {});
    Command(ID_ARCHIVE_CLOSE);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(1, replaced);

    // An id that the menu lacks is kept, but no command reaches it.
    int lost = 0;
    menuBar_->AddItem(4242, [&] { ++lost; }, {}, {});
    Command(4242);
    EXPECT_EQ(0, lost);
}

TEST_F(CommandMenuTest, TheRecentRangeGoesToItsHandlerOnceItIsSet)
{
    int bound = 0;
    std::vector<UINT> ranged;
    menuBar_->AddItem(ID_FILE_RECENT_FIRST, [&] { ++bound; }, {}, {});
    Command(ID_FILE_RECENT_FIRST);
    EXPECT_EQ(1, bound);

    menuBar_->SetCommandRange(ID_FILE_RECENT_FIRST, ID_FILE_RECENT_LAST, [&](UINT id) { ranged.push_back(id); });
    Command(ID_FILE_RECENT_FIRST);
    Command(ID_FILE_RECENT_FIRST + 3);
    Command(ID_FILE_RECENT_LAST);
    Command(ID_FILE_RECENT_LAST + 1);
    EXPECT_EQ(1, bound);
    EXPECT_EQ((std::vector<UINT>{ID_FILE_RECENT_FIRST, ID_FILE_RECENT_FIRST + 3, ID_FILE_RECENT_LAST}), ranged);
}

TEST_F(CommandMenuTest, OpeningAnyPopupRefreshesTheStatesOfAllItems)
{
    bool open = false;
    int toolbarView = 2;
    bool statusBar = true;
    auto noop = [] {};
    menuBar_->AddItem(ID_ARCHIVE_NEW, noop, {}, {});
    menuBar_->AddItem(ID_ARCHIVE_CLOSE, noop, {}, [&] { return open; });
    menuBar_->AddItem(ID_VIEW_STATUS_BAR, noop, [&] { return statusBar; }, {});
    const UINT toolbarItems[] = {ID_TOOLBAR_HIDDEN, ID_TOOLBAR_LARGE, ID_TOOLBAR_SMALL, ID_TOOLBAR_CLASSIC};
    for (int view = 0; view < 4; ++view)
        menuBar_->AddItem(toolbarItems[view], noop, [&toolbarView, view] { return toolbarView == view; }, {});

    HMENU file = Popup(L"&File");
    HMENU view = Popup(L"&View");
    ASSERT_TRUE(file && view);
    ::SendMessageW(*menuBar_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    EXPECT_TRUE(StateOf(menu_, ID_ARCHIVE_CLOSE) & MF_GRAYED);
    EXPECT_FALSE(StateOf(menu_, ID_ARCHIVE_NEW) & MF_GRAYED);   // no callback: as the resource has it

    // The states were taken for every item when the File popup opened; the View popup shows
    // them when it opens, the tool-bar submenu included.
    toolbarView = 1;
    statusBar = false;
    open = true;
    ::SendMessageW(*menuBar_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(view), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i == 1, (StateOf(menu_, toolbarItems[i]) & MF_CHECKED) != 0) << i;
    EXPECT_FALSE(StateOf(menu_, ID_VIEW_STATUS_BAR) & MF_CHECKED);
    EXPECT_TRUE(StateOf(menu_, ID_ARCHIVE_CLOSE) & MF_GRAYED);   // in File, which has not opened since
    ::SendMessageW(*menuBar_, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    EXPECT_FALSE(StateOf(menu_, ID_ARCHIVE_CLOSE) & MF_GRAYED);
}

TEST_F(CommandMenuTest, ItemsChosenInThePopupsOfTheMenuBarRunEachTime)
{
    int news = 0, exits = 0;
    menuBar_->AddItem(ID_ARCHIVE_NEW, [&] { ++news; }, {}, {});
    menuBar_->AddItem(ID_APP_EXIT, [&] { ++exits; }, {}, {});
    MenuScript script;
    ASSERT_TRUE(script.SubclassWindow(*menuBar_));
    for (int showing = 1; showing <= 2; ++showing) {
        // Opened with Alt+F, the first item is selected; Enter chooses it.
        script.Reset({[&] { wintest::PostKey(frame_, VK_RETURN); }});
        ::PostMessageW(frame_, WM_SYSCHAR, L'f', 1 << 29);
        ASSERT_TRUE(wintest::PumpUntil([&] { return news == showing; }));
        // Drawn with images, the bound data word is back once the popup has closed.
        EXPECT_EQ(Popup(L"&File"), script.opened.front());
    }
    // An item chosen by its mnemonic in a popup drawn with images.
    script.Reset({[&] { ::PostMessageW(frame_, WM_CHAR, L'x', 1); }});
    ::PostMessageW(frame_, WM_SYSCHAR, L'f', 1 << 29);
    ASSERT_TRUE(wintest::PumpUntil([&] { return exits == 1; }));
    script.UnsubclassWindow();
}

TEST(CommandMenuPopup, InsertsAndRemovesItemsOfItsFirstSubmenuAndTracksThem)
{
    TestParent parent;
    CommandMenu menu(parent, IDR_VIEW_MENU);
    HMENU popup = ::GetSubMenu(menu.GetMenuHandle(), 0);
    ASSERT_TRUE(popup);
    int count = ::GetMenuItemCount(popup);

    int runs = 0;
    EXPECT_EQ(32854u, menu.InsertItem(0, 32854, L"Inserted", [&] { ++runs; }, {}, {}));
    EXPECT_EQ(0xFFFFFFFFu, menu.InsertItem(1, 32854, L"Twice", [&] { ++runs; }, {}, {}));
    EXPECT_EQ(count + 1, ::GetMenuItemCount(popup));
    EXPECT_EQ(32854u, ::GetMenuItemID(popup, 0));

    MenuScript script;
    ASSERT_TRUE(script.SubclassWindow(menu));
    for (int showing = 1; showing <= 2; ++showing) {
        script.Reset({[&] {
            wintest::PostKey(menu, VK_DOWN);
            wintest::PostKey(menu, VK_RETURN);
        }});
        POINT point{200, 200};
        menu.TrackPopup(TPM_RIGHTBUTTON | TPM_VERTICAL, point.x, point.y);
        ASSERT_TRUE(wintest::PumpUntil([&] { return runs == showing; }));
    }
    script.UnsubclassWindow();

    menu.RemoveItem(32854);
    EXPECT_EQ(count, ::GetMenuItemCount(popup));
    menu.SendMessage(WM_COMMAND, 32854);
    EXPECT_EQ(2, runs);
    EXPECT_EQ(32854u, menu.InsertItem(0, 32854, L"Again", [] {}, {}, {}));
}

TEST(CommandMenuPopup, AMenuThatCannotBeLoadedShowsNothing)
{
    TestParent parent;
    CommandMenu menu(parent, 4242);
    EXPECT_FALSE(menu.GetMenuHandle());
    EXPECT_EQ(0, menu.TrackPopup(TPM_VERTICAL, 10, 10));
    EXPECT_EQ(0xFFFFFFFFu, menu.InsertItem(0, 5, L"x", [] {}, {}, {}));
    int runs = 0;
    menu.AddItem(5, [&] { ++runs; }, {}, {});
    menu.SendMessage(WM_COMMAND, 5);
    EXPECT_EQ(0, runs);
}

} // namespace
