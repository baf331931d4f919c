// The command tool bar with the resource library's tool-bar resources: buttons with images,
// labels and tool tips, states refreshed when the message loop falls idle, real clicks,
// separators, rebuilding with other images and without labels, and a drop-down button.
#include <gtest/gtest.h>

#include "foundation/ResourceStrings.h"
#include "mainwindow/CommandMenu.h"
#include "mainwindow/CommandToolBarCtrl.h"
#include "MainWindowTestSupport.h"
#include "MenuScript.h"
#include "resource.h"
#include "WindowTestSupport.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

using namespace mainwindowtest;

namespace {

// Tests rely on the order of this array. Build adds the buttons in this order, and each button is
// expected at the same index and with the same image position as in the tool-bar resource. Only
// ID_ACTION_EXTRACT gets an enable callback.
const int kMainButtons[] = {ID_ARCHIVE_NEW, ID_ARCHIVE_OPEN, ID_ACTION_ADD, ID_ACTION_EXTRACT, ID_ACTION_VIEW,
                            ID_VIEW_NEXT_STYLE};

// Reads a label in two calls. The first call passes no buffer, so it returns the length without
// the terminator, or -1 for an id the tool bar lacks. The second call fills a buffer that has room
// for the terminator. Both a missing button and an empty label come back as an empty string.
std::wstring ButtonText(HWND toolBar, int id)
{
    LRESULT length = ::SendMessageW(toolBar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(id), 0);
    if (length <= 0) return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(toolBar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&text[0]));
    // This drops the terminator that the second call wrote into the extra character.
    text.resize(static_cast<size_t>(length));
    return text;
}

// Looks up the button by index, not by command id. Because the structure starts zeroed, an index
// past the end reads as idCommand 0.
TBBUTTON Button(HWND toolBar, int index)
{
    TBBUTTON button{};
    ::SendMessageW(toolBar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
    return button;
}

// Sends the bar the TTN_GETDISPINFOW request that its tool-tip control would send, then returns
// whatever the bar wrote into the fixed szText array. That array holds 80 characters, so at most
// 79 of text.
std::wstring ToolTip(const CommandToolBarCtrl& bar, UINT_PTR id)
{
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = bar.GetHwnd();
    info.hdr.idFrom = id;
    info.hdr.code = TTN_GETDISPINFOW;
    ::SendMessageW(bar.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    // For a real id the bar must ask the tool tip to keep the text (TTF_DI_SETITEM); id 0 is
    // exempt from that.
    EXPECT_TRUE(id == 0 || (info.uFlags & TTF_DI_SETITEM));
    return info.szText;
}

// Measures the icons of the normal image list: 24 for the large resources and 16 for the small
// ones.
int ImageWidth(HWND toolBar)
{
    int width = 0, height = 0;
    ::ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(::SendMessageW(toolBar, TB_GETIMAGELIST, 0, 0)), &width,
                            &height);
    return width;
}

// Presses a button with the mouse as a user would: down and up over it.
void Click(HWND toolBar, int id)
{
    RECT rect{};
    ::SendMessageW(toolBar, TB_GETRECT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&rect));
    // Clicks at the centre of the button's rectangle in tool-bar coordinates. Both messages are
    // posted, so the command only runs once the test pumps messages.
    LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::PostMessageW(toolBar, WM_LBUTTONDOWN, MK_LBUTTON, point);
    ::PostMessageW(toolBar, WM_LBUTTONUP, 0, point);
}

// parent_ is declared before bar_, so the bar is destroyed before its parent window.
class CommandToolBarTest : public ::testing::Test {
protected:
    // Extract's enable callback reads extractEnabled_ every time the states are refreshed. The
    // other buttons have no callback. The 560 by 80 size leaves room for all six labelled buttons,
    // so Click's centre points fall inside the window.
    void Build(bool labels)
    {
        bar_.reset(new CommandToolBarCtrl(parent_, IDR_TOOLBAR_LARGE, IDB_TOOLBAR_LARGE_DISABLED, labels));
        for (int id : kMainButtons) {
            bool isExtract = id == ID_ACTION_EXTRACT;
            // The id is captured by value, so each button records its own id in runs_.
            bar_->AddItem(id, [this, id] { runs_.push_back(id); }, {},
                          isExtract ? boost::function<bool()>([this] { return extractEnabled_; })
                                    : boost::function<bool()>());
        }
        ::MoveWindow(bar_->GetHwnd(), 0, 0, 560, 80, TRUE);
    }

    TestParent parent_;
    std::unique_ptr<CommandToolBarCtrl> bar_;
    // Commands in the order they ran, one entry per run.
    std::vector<int> runs_;
    bool extractEnabled_ = true;
};

TEST_F(CommandToolBarTest, ButtonsShowTheirImagesLabelsAndToolTips)
{
    Build(true);
    HWND toolBar = bar_->GetHwnd();
    EXPECT_EQ(parent_.m_hWnd, ::GetParent(toolBar));
    ASSERT_EQ(6, ::SendMessageW(toolBar, TB_BUTTONCOUNT, 0, 0));
    const wchar_t* labels[] = {L"New", L"Open", L"Add", L"Extract", L"View", L"Style"};
    for (int i = 0; i < 6; ++i) {
        TBBUTTON button = Button(toolBar, i);
        EXPECT_EQ(kMainButtons[i], button.idCommand);
        EXPECT_EQ(i, button.iBitmap);   // the position in the tool-bar resource
        EXPECT_EQ(labels[i], ButtonText(toolBar, kMainButtons[i]));
    }
    EXPECT_EQ(24, ImageWidth(toolBar));
    EXPECT_TRUE(::SendMessageW(toolBar, TB_GETIMAGELIST, 0, 0));
    EXPECT_TRUE(::SendMessageW(toolBar, TB_GETDISABLEDIMAGELIST, 0, 0));

    EXPECT_EQ(L"Create a new archive", ToolTip(*bar_, ID_ARCHIVE_NEW));
    // Id 0, as separators use, gives an empty tip.
    EXPECT_EQ(L"", ToolTip(*bar_, 0));
    // A string without line feed is the whole tool tip, cut to 79 characters.
    std::wstring longText = LoadResourceString(IDS_INVALID_FOLDER_NAME);
    ASSERT_GT(longText.size(), 79u);
    // A string id that no button uses still yields a tool tip, because the text is looked up by id
    // alone.
    EXPECT_EQ(longText.substr(0, 79), ToolTip(*bar_, IDS_INVALID_FOLDER_NAME));
    // The two static loaders read the same resource string: for ID_ADDRESS_UP it gives a tool tip
    // but an empty label.
    EXPECT_EQ(L"Go up one folder", CommandToolBarCtrl::LoadToolTipText(ID_ADDRESS_UP));
    EXPECT_EQ(L"", CommandToolBarCtrl::LoadButtonText(ID_ADDRESS_UP));
}

TEST_F(CommandToolBarTest, TheIdleRefreshDisablesAButtonThatThenSendsNoCommand)
{
    Build(true);
    HWND toolBar = bar_->GetHwnd();
    // The first click happens while the callback still allows Extract, so it runs.
    Click(toolBar, ID_ACTION_EXTRACT);
    ASSERT_TRUE(wintest::PumpUntil([&] { return runs_.size() == 1; }));
    EXPECT_EQ(ID_ACTION_EXTRACT, runs_.back());

    extractEnabled_ = false;
    EXPECT_TRUE(::SendMessageW(toolBar, TB_ISBUTTONENABLED, ID_ACTION_EXTRACT, 0));   // until the loop is idle
    // The idle pass asks each enable callback again and sets the button states from the answers.
    RunIdle();
    EXPECT_FALSE(::SendMessageW(toolBar, TB_ISBUTTONENABLED, ID_ACTION_EXTRACT, 0));
    // The click on the disabled button is posted before the one on Open. So by the time runs_
    // reaches two, the disabled click has already been handled, and PumpPending catches anything
    // late.
    Click(toolBar, ID_ACTION_EXTRACT);
    Click(toolBar, ID_ARCHIVE_OPEN);
    ASSERT_TRUE(wintest::PumpUntil([&] { return runs_.size() == 2; }));
    wintest::PumpPending();
    EXPECT_EQ((std::vector<int>{ID_ACTION_EXTRACT, ID_ARCHIVE_OPEN}), runs_);

    extractEnabled_ = true;
    RunIdle();
    EXPECT_TRUE(::SendMessageW(toolBar, TB_ISBUTTONENABLED, ID_ACTION_EXTRACT, 0));

    // A command for an id the tool bar does not have, or for 0, runs nothing.
    ::SendMessageW(bar_->m_hWnd, WM_COMMAND, MAKEWPARAM(4242, 0), 0);
    ::SendMessageW(bar_->m_hWnd, WM_COMMAND, 0, 0);
    EXPECT_EQ(2u, runs_.size());
}

TEST_F(CommandToolBarTest, RebuildingKeepsOrderAndStatesWithTheNewImagesAndLabels)
{
    Build(true);
    // Id 0 with empty callbacks adds a separator rather than a command button.
    bar_->AddItem(0, {}, {}, {});   // a separator
    HWND toolBar = bar_->GetHwnd();
    ASSERT_EQ(7, ::SendMessageW(toolBar, TB_BUTTONCOUNT, 0, 0));
    EXPECT_TRUE(Button(toolBar, 6).fsStyle & TBSTYLE_SEP);

    extractEnabled_ = false;
    RunIdle();
    // LoadImages and SetShowText only record the new choice; the buttons keep their look until
    // RebuildButtons.
    bar_->LoadImages(IDR_TOOLBAR_SMALL, IDB_TOOLBAR_SMALL_DISABLED);
    bar_->SetShowText(false);
    EXPECT_EQ(L"New", ButtonText(toolBar, ID_ARCHIVE_NEW));   // labels change at the rebuild only
    bar_->RebuildButtons();

    // The separator survives the rebuild too, so there are still seven entries.
    ASSERT_EQ(7, ::SendMessageW(toolBar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(kMainButtons[i], Button(toolBar, i).idCommand);
        EXPECT_EQ(L"", ButtonText(toolBar, kMainButtons[i]));
    }
    EXPECT_EQ(16, ImageWidth(toolBar));
    // The disabled state set by the earlier idle pass is kept through the rebuild, with no new
    // idle pass.
    EXPECT_FALSE(::SendMessageW(toolBar, TB_ISBUTTONENABLED, ID_ACTION_EXTRACT, 0));

    bar_->SetShowText(true);
    bar_->RebuildButtons();
    EXPECT_EQ(L"Extract", ButtonText(toolBar, ID_ACTION_EXTRACT));
    Click(toolBar, ID_ACTION_VIEW);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !runs_.empty(); }));
    EXPECT_EQ(ID_ACTION_VIEW, runs_.back());
}

TEST_F(CommandToolBarTest, ADropDownButtonShowsItsMenuUnderItselfAndStaysPressedMeanwhile)
{
    // Built without labels, yet the drop-down's style below still includes BTNS_SHOWTEXT.
    bar_.reset(new CommandToolBarCtrl(parent_, IDR_ADDRESS_TOOLBAR, IDB_ADDRESS_TOOLBAR_DISABLED, false));
    // Shared ownership, because the tool bar keeps the menu for as long as the drop-down button
    // exists.
    boost::shared_ptr<CommandMenu> listModes(new CommandMenu(parent_, IDR_LIST_MODE_MENU));
    std::vector<UINT> chosen;
    for (UINT id : {ID_VIEW_DETAILS, ID_VIEW_ICONS, ID_VIEW_LIST, ID_VIEW_TILES})
        listModes->AddItem(id, [&chosen, id] { chosen.push_back(id); }, {}, {});
    bar_->AddItem(ID_ADDRESS_GO, [this] { runs_.push_back(ID_ADDRESS_GO); }, {}, {});
    // No command callback: a click only opens listModes.
    bar_->AddDropDownItem(ID_ADDRESS_VIEW_STYLE, listModes, {}, {});
    // The move to (100, 100) on screen makes the menu's position a real check against the button's
    // mapped rectangle.
    HWND toolBar = bar_->GetHwnd();
    ::MoveWindow(toolBar, 100, 100, 120, 30, TRUE);
    EXPECT_EQ(static_cast<BYTE>(TBSTYLE_DROPDOWN | BTNS_SHOWTEXT | BTNS_WHOLEDROPDOWN), Button(toolBar, 1).fsStyle);

    RECT button{};
    ::SendMessageW(toolBar, TB_GETRECT, ID_ADDRESS_VIEW_STYLE, reinterpret_cast<LPARAM>(&button));
    ::MapWindowPoints(toolBar, nullptr, reinterpret_cast<POINT*>(&button), 2);
    bool pressedWhileOpen = false;
    RECT menuRect{};
    MenuScript script;
    ASSERT_TRUE(script.SubclassWindow(*listModes));
    script.Reset({[&] {
        // This step runs while the menu is open, so it captures the pressed state and the menu's
        // rectangle at that moment.
        pressedWhileOpen = ::SendMessageW(toolBar, TB_ISBUTTONPRESSED, ID_ADDRESS_VIEW_STYLE, 0) != 0;
        // "#32768" is the system class of popup-menu windows.
        HWND menuWindow = ::FindWindowW(L"#32768", nullptr);
        if (menuWindow) ::GetWindowRect(menuWindow, &menuRect);
        // The two Down presses and Enter are expected to choose ID_VIEW_ICONS, the item checked
        // below.
        wintest::PostKey(*listModes, VK_DOWN);
        wintest::PostKey(*listModes, VK_DOWN);
        wintest::PostKey(*listModes, VK_RETURN);
    }});
    Click(toolBar, ID_ADDRESS_VIEW_STYLE);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !chosen.empty(); }));
    EXPECT_TRUE(pressedWhileOpen);
    // The button is released again once the menu has closed.
    EXPECT_FALSE(::SendMessageW(toolBar, TB_ISBUTTONPRESSED, ID_ADDRESS_VIEW_STYLE, 0));
    // The menu opens with its top-left corner at the button's bottom-left corner.
    EXPECT_EQ(button.left, menuRect.left);
    EXPECT_EQ(button.bottom, menuRect.top);
    EXPECT_EQ(std::vector<UINT>{ID_VIEW_ICONS}, chosen);
    EXPECT_TRUE(runs_.empty());   // the drop-down button sends no command of its own
    script.UnsubclassWindow();
}

} // namespace
