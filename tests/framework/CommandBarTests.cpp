// The command bar: the menu bar's buttons, its popups drawn with images while the items keep
// their own data words, the keyboard (Alt, F10, arrows, Enter, mnemonics) and the mouse between
// buttons, and a plain popup owner that tracks at a point.
//
// A popup runs a modal loop on the test's thread; the tests drive it from the owner's
// WM_ENTERIDLE, which the loop sends each time it has nothing left to do.
#include <gtest/gtest.h>

#include "framework/CommandBar.h"
#include "framework/FrameWindow.h"
#include "framework/ToolBarResource.h"
#include "FrameworkTestResources.h"
#include "WindowTestSupport.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A flat list toolbar that neither resizes nor aligns itself to the parent, so the rectangle given
// in SetUp holds.
constexpr DWORD kMenuBarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CCS_NODIVIDER |
                                CCS_NORESIZE | CCS_NOPARENTALIGN | TBSTYLE_FLAT | TBSTYLE_LIST;
// The popup owner lacks the flat and list styles; it shows no buttons.
constexpr DWORD kPopupOwnerStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;

// The frame class brings IDR_TEST_FRAME, whose menu SetUp moves onto the command bar.
class HostFrame : public fw::CFrameWindowImpl<HostFrame> {
public:
    FW_DECLARE_FRAME_WND_CLASS(L"RavoFrameworkCommandBarHost", IDR_TEST_FRAME)
    FW_BEGIN_MSG_MAP(HostFrame)
        FW_CHAIN_MSG_MAP(fw::CFrameWindowImpl<HostFrame>)
    FW_END_MSG_MAP()
};

// Records what the menus do and runs the test's steps while a popup is open.
template <class T>
class Recording {
public:
    // Every menu handed to WM_INITMENUPOPUP, in order.
    std::vector<HMENU> opened;
    std::vector<UINT> commands;
    // Counts menu closings, which WM_MENUSELECT reports with flags 0xFFFF and no menu.
    int closed = 0;
    // Run one per WM_ENTERIDLE of a menu, so step n runs after popup input n has been handled;
    // nextStep must be reset when the steps are replaced.
    std::vector<std::function<void()>> steps;
    size_t nextStep = 0;

    LRESULT OnInitMenuPopup(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        opened.push_back(reinterpret_cast<HMENU>(wParam));
        // Leaving handled FALSE passes the message on to the chained command bar, which needs it
        // to prepare the popup's items.
        handled = FALSE;
        return 0;
    }
    LRESULT OnEnterIdle(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        if (wParam != MSGF_MENU) {
            handled = FALSE;
            return 0;
        }
        // A popup that the steps do not close is closed here, so a failing test cannot hang
        // in the menu's loop.
        if (nextStep < steps.size()) steps[nextStep++]();
        else ::EndMenu();
        handled = FALSE;
        return 0;
    }
    LRESULT OnMenuSelect(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
    {
        if (HIWORD(wParam) == 0xFFFF && lParam == 0) ++closed;
        handled = FALSE;
        return 0;
    }
    LRESULT OnCommand(UINT, WPARAM wParam, LPARAM, BOOL&)
    {
        commands.push_back(LOWORD(wParam));
        return 0;
    }
};

// The recording handlers see each message first and then chain to the command bar.
class MenuBar : public fw::CCommandBarCtrlImpl<MenuBar>, public Recording<MenuBar> {
public:
    FW_BEGIN_MSG_MAP(MenuBar)
        FW_MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenuPopup)
        FW_MESSAGE_HANDLER(WM_ENTERIDLE, OnEnterIdle)
        FW_MESSAGE_HANDLER(WM_MENUSELECT, OnMenuSelect)
        FW_MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        FW_CHAIN_MSG_MAP(fw::CCommandBarCtrlImpl<MenuBar>)
    FW_END_MSG_MAP()
    bool KeyboardMode() { return Engine().IsKeyboardMode(); }
};

class PopupOwner : public fw::CCommandBarCtrlImpl<PopupOwner>, public Recording<PopupOwner> {
public:
    FW_BEGIN_MSG_MAP(PopupOwner)
        FW_MESSAGE_HANDLER(WM_CREATE, OnCreate)
        FW_MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenuPopup)
        FW_MESSAGE_HANDLER(WM_ENTERIDLE, OnEnterIdle)
        FW_MESSAGE_HANDLER(WM_MENUSELECT, OnMenuSelect)
        FW_MESSAGE_HANDLER(WM_COMMAND, OnCommand)
        FW_CHAIN_MSG_MAP(fw::CCommandBarCtrlImpl<PopupOwner>)
    FW_END_MSG_MAP()
    LRESULT OnCreate(UINT, WPARAM wParam, LPARAM lParam, BOOL&) { return InitializeAsPopupOwner(wParam, lParam); }
};

struct ItemInfo {
    UINT type = 0;
    ULONG_PTR data = 0;
    std::wstring text;
};

// The text is read only from items that are not owner-drawn, since an owner-drawn item's data is
// the command bar's record.
ItemInfo Item(HMENU menu, UINT id)
{
    ItemInfo result;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    EXPECT_TRUE(::GetMenuItemInfoW(menu, id, FALSE, &info));
    result.type = info.fType;
    result.data = info.dwItemData;
    if (!(info.fType & MFT_OWNERDRAW)) {
        wchar_t text[100] = L"";
        ::GetMenuStringW(menu, id, text, 100, MF_BYCOMMAND);
        result.text = text;
    }
    return result;
}

// Sets only an item's data word, to check that the command bar gives it back after a popup.
void SetData(HMENU menu, UINT id, ULONG_PTR data)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_DATA;
    info.dwItemData = data;
    ASSERT_TRUE(::SetMenuItemInfoW(menu, id, FALSE, &info));
}

class CommandBarTest : public ::testing::Test {
protected:
    // Order matters: the frame's menu goes to the bar before it is removed from the frame, so the
    // menu shows only as buttons; the frame is brought to the foreground so posted keys reach it.
    void SetUp() override
    {
        // The mouse rests outside the frame, wherever an earlier program left it, and is put
        // back afterwards: the desktop outlives the program.
        ::GetCursorPos(&cursor_);
        ::SetCursorPos(5, 5);
        RECT rect{40, 40, 640, 440};
        ASSERT_TRUE(frame_.CreateEx(nullptr, &rect));
        frame_.ShowWindow(SW_SHOWNORMAL);
        menu_ = frame_.GetMenu();
        RECT barRect{0, 0, 500, 24};
        ASSERT_TRUE(bar_.Create(frame_, &barRect, nullptr, kMenuBarStyle));
        ASSERT_TRUE(bar_.AttachMenu(menu_));
        ::SetMenu(frame_, nullptr);
        ASSERT_TRUE(bar_.LoadImages(IDR_TEST_IMAGES));
        ::SetForegroundWindow(frame_);
        wintest::PumpPending();
    }
    void TearDown() override
    {
        if (frame_.IsWindow()) frame_.DestroyWindow();
        MSG msg;
        // Any WM_QUIT left behind by destroying the frame is removed, so it does not stay queued
        // for later tests.
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        ::SetCursorPos(cursor_.x, cursor_.y);
    }
    // The centre in the bar's client coordinates, as the button messages expect.
    POINT ButtonCenter(int index)
    {
        RECT rect{};
        bar_.GetItemRect(index, &rect);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // Posted rather than sent, so the popup opens, and its modal loop runs, only while the test
    // pumps.
    void Click(int index)
    {
        POINT center = ButtonCenter(index);
        bar_.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(center.x, center.y));
    }
    HMENU Popup(int index) const { return ::GetSubMenu(menu_, index); }

    HostFrame frame_;
    MenuBar bar_;
    HMENU menu_ = nullptr;
    POINT cursor_{};
};

TEST_F(CommandBarTest, TheButtonsAreTheMenusTopLevelItems)
{
    // One button per top-level menu item, with that item's text.
    ASSERT_EQ(3, bar_.GetButtonCount());
    const wchar_t* texts[] = {L"&File", L"&Edit", L"&View"};
    for (int i = 0; i < 3; ++i) {
        TBBUTTON button{};
        bar_.GetButton(i, &button);
        EXPECT_EQ(texts[i], bar_.GetButtonText(static_cast<UINT>(button.idCommand)));
    }
    EXPECT_EQ(menu_, bar_.GetMenu());
    // Looking up the command bar by its window and the frame's menu bar find the same object.
    EXPECT_EQ(fw::detail::FindCommandBar(bar_), fw::detail::FindMenuBarOfFrame(frame_));
}

// Shown twice: on each showing the items are owner-drawn with a record holding text, image and the
// item's own data, and after closing they are plain again with that data and text.
TEST_F(CommandBarTest, APopupIsDrawnWithImagesAndItsItemsGetTheirOwnDataBackEachTime)
{
    HMENU file = Popup(0);
    SetData(menu_, ID_TEST_OPEN, 0x5151);
    const fw::CommandBarItemRecord* seen = nullptr;
    // -2 is neither an image index nor the -1 for none, so a value that was never set shows.
    int newImage = -2, exitImage = -2;
    ULONG_PTR previous = 0;
    auto inspect = [&] {
        ItemInfo open = Item(file, ID_TEST_OPEN);
        EXPECT_TRUE(open.type & MFT_OWNERDRAW);
        seen = reinterpret_cast<const fw::CommandBarItemRecord*>(open.data);
        if (seen) {
            EXPECT_EQ(fw::kCommandBarItemMarker, seen->marker);
            EXPECT_EQ(L"&Open", seen->text);
            EXPECT_EQ(1, seen->image);
            previous = seen->previousData;
        }
        // Images follow the order of the toolbar resource's ids: New is 0 and Open 1, while Exit
        // has none.
        newImage = reinterpret_cast<const fw::CommandBarItemRecord*>(Item(file, ID_TEST_NEW).data)->image;
        exitImage = reinterpret_cast<const fw::CommandBarItemRecord*>(Item(file, ID_TEST_EXIT).data)->image;
        ::EndMenu();
    };
    for (int showing = 1; showing <= 2; ++showing) {
        bar_.steps.push_back(inspect);
        Click(0);
        // closed counts closings, so the first showing waits for one, the second for two.
        ASSERT_TRUE(wintest::PumpUntil([&] { return bar_.closed == showing; }));
        EXPECT_EQ(file, bar_.opened.back());
        EXPECT_EQ(0x5151u, previous);
        EXPECT_EQ(0, newImage);
        EXPECT_EQ(-1, exitImage);   // the image list has none for it

        ItemInfo after = Item(file, ID_TEST_OPEN);
        EXPECT_FALSE(after.type & MFT_OWNERDRAW);
        EXPECT_EQ(0x5151u, after.data);
        EXPECT_EQ(L"&Open", after.text);
    }
    EXPECT_TRUE(bar_.commands.empty());
}

TEST_F(CommandBarTest, AltAndTheArrowKeysWalkTheButtonsAndThePopups)
{
    // Alt alone enters keyboard mode with the first button hot; Right moves to Edit.
    wintest::PostAltAlone(frame_);
    ASSERT_TRUE(wintest::PumpUntil([&] { return bar_.KeyboardMode(); }));
    EXPECT_EQ(0, bar_.GetHotItem());
    wintest::PostKey(frame_, VK_RIGHT);
    ASSERT_TRUE(wintest::PumpUntil([&] { return bar_.GetHotItem() == 1; }));

    // In a popup, Right on an item without submenu opens the next popup, Left in a first-level
    // popup the previous one; Enter chooses the selected item.
    bar_.steps = {[&] { wintest::PostKey(frame_, VK_RIGHT); }, [&] { wintest::PostKey(frame_, VK_LEFT); },
                  [&] { wintest::PostKey(frame_, VK_RETURN); }};
    // Down opens Edit; the steps go Right to View, Left back to Edit, and Enter chooses Copy,
    // which also ends keyboard mode.
    wintest::PostKey(frame_, VK_DOWN);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !bar_.commands.empty(); }));
    std::vector<HMENU> expected = {Popup(1), Popup(2), Popup(1)};
    EXPECT_EQ(expected, bar_.opened);
    EXPECT_EQ(std::vector<UINT>{ID_TEST_COPY}, bar_.commands);
    EXPECT_FALSE(bar_.KeyboardMode());
}

// The keyboard handling follows the frame: a frame that is hidden or disabled (locked while
// an operation runs) leaves the keyboard mode, and once shown or enabled again Alt still works.
TEST_F(CommandBarTest, TheKeyboardWorksAgainAfterTheFrameWasHiddenOrDisabled)
{
    struct Case {
        const char* name;
        std::function<void()> takeAway;
        std::function<void()> giveBack;
    };
    // Disabling and hiding are checked alike: keyboard mode is left at once, and after giving
    // back, Alt enters it and Escape leaves it again.
    const Case cases[] = {
        {"disabled", [&] { frame_.EnableWindow(FALSE); }, [&] { frame_.EnableWindow(TRUE); }},
        {"hidden", [&] { frame_.ShowWindow(SW_HIDE); }, [&] { frame_.ShowWindow(SW_SHOWNORMAL); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wintest::PostAltAlone(frame_);
        ASSERT_TRUE(wintest::PumpUntil([&] { return bar_.KeyboardMode(); }));
        c.takeAway();
        EXPECT_FALSE(bar_.KeyboardMode());
        c.giveBack();
        ::SetForegroundWindow(frame_);
        wintest::PumpPending();
        wintest::PostAltAlone(frame_);
        ASSERT_TRUE(wintest::PumpUntil([&] { return bar_.KeyboardMode(); }));
        wintest::PostKey(frame_, VK_ESCAPE);
        ASSERT_TRUE(wintest::PumpUntil([&] { return !bar_.KeyboardMode(); }));
    }
}

// While a popup is open the status bar turns simple and shows the selected item's help; it returns
// to its normal mode once the menu closes. Bit 29 of the WM_SYSCHAR lParam marks Alt as held.
TEST_F(CommandBarTest, TheFramesStatusBarShowsTheHelpOfTheSelectedItem)
{
    ASSERT_TRUE(frame_.CreateSimpleStatusBar());
    fw::CStatusBarCtrl status(frame_.m_hWndStatusBar);
    bool simple = false;
    std::wstring help;
    bar_.steps = {[&] {
        simple = status.IsSimple();
        help = status.GetText(SB_SIMPLEID);
        ::EndMenu();
    }};
    ::PostMessageW(frame_, WM_SYSCHAR, L'f', 1 << 29);   // opens File with New selected
    ASSERT_TRUE(wintest::PumpUntil([&] { return bar_.closed == 1; }));
    EXPECT_TRUE(simple);
    EXPECT_EQ(L"Create something", help);
    EXPECT_FALSE(status.IsSimple());
}

// F10 enters keyboard mode; Escape leaves it with no hot button, and a second F10 leaves it too,
// all without opening a popup.
TEST_F(CommandBarTest, EscapeAndF10LeaveTheKeyboardModeThatF10Enters)
{
    wintest::PostKey(frame_, VK_F10, true);
    ASSERT_TRUE(wintest::PumpUntil([&] { return bar_.KeyboardMode(); }));
    wintest::PostKey(frame_, VK_ESCAPE);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !bar_.KeyboardMode(); }));
    EXPECT_EQ(-1, bar_.GetHotItem());

    wintest::PostKey(frame_, VK_F10, true);
    ASSERT_TRUE(wintest::PumpUntil([&] { return bar_.KeyboardMode(); }));
    wintest::PostKey(frame_, VK_F10, true);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !bar_.KeyboardMode(); }));
    EXPECT_TRUE(bar_.opened.empty());
}

// Alt+E opens Edit and P chooses Paste; in keyboard mode V opens View and L chooses List; Alt+Z
// matches no button and opens nothing.
TEST_F(CommandBarTest, MnemonicsOpenTheirPopupAndChooseOwnerDrawnItems)
{
    // Alt+E opens Edit; P then chooses "&Paste", which the command bar draws itself.
    bar_.steps = {[&] { ::PostMessageW(frame_, WM_CHAR, L'p', 1); }};
    ::PostMessageW(frame_, WM_SYSCHAR, L'e', 1 << 29);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !bar_.commands.empty(); }));
    EXPECT_EQ(std::vector<HMENU>{Popup(1)}, bar_.opened);
    EXPECT_EQ(std::vector<UINT>{ID_TEST_PASTE}, bar_.commands);

    // In keyboard mode a plain letter does the same.
    bar_.steps = {[&] { ::PostMessageW(frame_, WM_CHAR, L'l', 1); }};
    // The steps were replaced, so counting starts over.
    bar_.nextStep = 0;
    wintest::PostAltAlone(frame_);
    ASSERT_TRUE(wintest::PumpUntil([&] { return bar_.KeyboardMode(); }));
    wintest::PostKey(frame_, 'V');
    ASSERT_TRUE(wintest::PumpUntil([&] { return bar_.commands.size() == 2; }));
    EXPECT_EQ(ID_TEST_LIST, bar_.commands.back());

    // A letter without item opens nothing, and no system menu either.
    bar_.steps.clear();
    bar_.nextStep = 0;
    size_t opened = bar_.opened.size();
    ::PostMessageW(frame_, WM_SYSCHAR, L'z', 1 << 29);
    wintest::PumpPending();
    EXPECT_EQ(opened, bar_.opened.size());
}

// With File open, moving the mouse over View switches to its popup, and a click on View's button
// closes it with no command.
TEST_F(CommandBarTest, TheMouseOverAnotherButtonSwitchesPopupsAndAClickOnTheOpenOneClosesIt)
{
    auto moveTo = [&](int index) {
        POINT center = ButtonCenter(index);
        ::ClientToScreen(bar_, &center);
        ::SetCursorPos(center.x, center.y);
        ::PostMessageW(bar_, WM_MOUSEMOVE, 0, 0);
    };
    auto clickOn = [&](int index) {
        POINT center = ButtonCenter(index);
        ::ClientToScreen(bar_, &center);
        ::SetCursorPos(center.x, center.y);
        ::PostMessageW(bar_, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    };
    bar_.steps = {[&] { moveTo(2); }, [&] { clickOn(2); }};
    Click(0);
    ASSERT_TRUE(wintest::PumpUntil([&] { return bar_.nextStep == 2 && bar_.closed >= 2; }));
    wintest::PumpPending();
    std::vector<HMENU> expected = {Popup(0), Popup(2)};
    EXPECT_EQ(expected, bar_.opened);
    EXPECT_TRUE(bar_.commands.empty());
}

// The mouse already rests over View when File opens; a mouse-move report without movement must not
// switch popups.
TEST_F(CommandBarTest, AMouseRestingOverAnotherButtonLeavesTheOpenPopupAlone)
{
    POINT center = ButtonCenter(2);
    ::ClientToScreen(bar_, &center);
    ::SetCursorPos(center.x, center.y);
    // The system reports the resting mouse once the popup is there; it has not moved.
    bar_.steps = {[&] { ::PostMessageW(bar_, WM_MOUSEMOVE, 0, 0); }};
    Click(0);
    ASSERT_TRUE(wintest::PumpUntil([&] { return bar_.closed >= 1 && bar_.nextStep == 1; }));
    wintest::PumpPending();
    EXPECT_EQ(std::vector<HMENU>{Popup(0)}, bar_.opened);
}

// The popup owner has no buttons and is not the frame's menu bar, yet it is a command bar that
// draws popups with images; it tracks at a point, and TrackPopupMenu without a menu returns 0.
TEST(CommandBarPopupOwner, TracksAtAPointWithImagesAndTakesNoPartInTheKeyboard)
{
    HostFrame frame;
    RECT rect{40, 40, 400, 300};
    ASSERT_TRUE(frame.CreateEx(nullptr, &rect));
    frame.ShowWindow(SW_SHOWNORMAL);
    HMENU menu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_TEST_FRAME));
    PopupOwner owner;
    ASSERT_TRUE(owner.Create(frame, nullptr, nullptr, kPopupOwnerStyle));
    ASSERT_TRUE(owner.AttachMenu(menu));
    ASSERT_TRUE(owner.LoadImages(IDR_TEST_IMAGES));
    EXPECT_EQ(0, owner.GetButtonCount());
    EXPECT_EQ(nullptr, fw::detail::FindMenuBarOfFrame(frame));
    ASSERT_TRUE(fw::detail::FindCommandBar(owner));
    EXPECT_FALSE(fw::detail::FindCommandBar(owner)->IsMenuBar());

    HMENU file = ::GetSubMenu(menu, 0);
    SetData(menu, ID_TEST_NEW, 0x77);
    bool drawnByOwner = false;
    owner.steps = {[&] {
        drawnByOwner = (Item(file, ID_TEST_NEW).type & MFT_OWNERDRAW) != 0;
        wintest::PostKey(owner, VK_DOWN);
        wintest::PostKey(owner, VK_RETURN);
    }};
    // TrackPopupMenu returns once the modal loop ends; the chosen command is posted and arrives
    // only while pumping.
    owner.TrackPopupMenu(file, TPM_RIGHTBUTTON | TPM_VERTICAL, 100, 100);
    EXPECT_TRUE(drawnByOwner);
    // The items have their own data back before the chosen command arrives.
    EXPECT_EQ(0x77u, Item(file, ID_TEST_NEW).data);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !owner.commands.empty(); }));
    EXPECT_EQ(std::vector<UINT>{ID_TEST_NEW}, owner.commands);
    EXPECT_EQ(0, owner.TrackPopupMenu(nullptr, 0, 0, 0));

    frame.DestroyWindow();
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// A toolbar resource gives image width, height and the command ids in order; a resource too short
// is refused, and id 4242 is refused too.
TEST(ToolBarResources, AreReadFromTheirWordsAndRefusedWhenTooShort)
{
    fw::ToolBarResource resource;
    ASSERT_TRUE(fw::LoadToolBarResource(::GetModuleHandleW(nullptr), IDR_TEST_IMAGES, resource));
    EXPECT_EQ(16, resource.width);
    EXPECT_EQ(16, resource.height);
    EXPECT_EQ((std::vector<WORD>{ID_TEST_NEW, ID_TEST_OPEN, ID_TEST_PASTE}), resource.ids);
    EXPECT_FALSE(fw::LoadToolBarResource(::GetModuleHandleW(nullptr), IDR_TEST_SHORT_TOOLBAR, resource));
    EXPECT_FALSE(fw::LoadToolBarResource(::GetModuleHandleW(nullptr), 4242, resource));
    HIMAGELIST images = fw::LoadToolBarImages(::GetModuleHandleW(nullptr), IDR_TEST_IMAGES, 16);
    ASSERT_TRUE(images);
    // The image list is built from the resource's bitmap at 16 pixels wide.
    EXPECT_EQ(4, ::ImageList_GetImageCount(images));
    ::ImageList_Destroy(images);
}

} // namespace
