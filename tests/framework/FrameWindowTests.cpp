// The frame window: creation from its resource id, the layout of rebar, status bar and client
// window, menu help in the status bar, tool tips, the bands of the rebar and their chevron
// menus, and the end of the message loop.
#include <gtest/gtest.h>

#include "framework/FrameWindow.h"
#include "framework/ToolBarCtrl.h"
#include "FrameworkTestResources.h"
#include "WindowTestSupport.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A frame whose only handler of its own records the items of each popup menu at WM_INITMENUPOPUP
// and closes the menu at once. Every other message goes on to the frame base's map.
class TestFrame : public fw::CFrameWindowImpl<TestFrame> {
public:
    // Registers the class under this name and ties the frame to IDR_TEST_FRAME. The first test
    // checks the title, menu and accelerators it gets from that id.
    FW_DECLARE_FRAME_WND_CLASS(L"RavoFrameworkTestFrame", IDR_TEST_FRAME)

    std::vector<HMENU> popups;          // chevron menus tracked with the frame as owner
    // Parallel to popupIds: one entry for each item of each recorded popup, in the order the items
    // appear.
    std::vector<std::wstring> popupTexts;
    std::vector<UINT> popupIds;

    // The frame's own entry comes first, so the chained base map sees WM_INITMENUPOPUP only after
    // the recording handler has run.
    FW_BEGIN_MSG_MAP(TestFrame)
        FW_MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenuPopup)
        FW_CHAIN_MSG_MAP(fw::CFrameWindowImpl<TestFrame>)
    FW_END_MSG_MAP()

    LRESULT OnInitMenuPopup(UINT, WPARAM wParam, LPARAM, BOOL& handled)
    {
        // For WM_INITMENUPOPUP, wParam carries the handle of the menu about to open.
        auto menu = reinterpret_cast<HMENU>(wParam);
        popups.push_back(menu);
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            // The buffer starts empty, so an item whose text cannot be read records an empty
            // string. Longer texts are cut to fit the 100 characters.
            wchar_t text[100] = L"";
            ::GetMenuStringW(menu, static_cast<UINT>(i), text, 100, MF_BYPOSITION);
            popupTexts.push_back(text);
            popupIds.push_back(::GetMenuItemID(menu, i));
        }
        ::EndMenu();
        // FALSE lets the chained base map go on to handle the same message.
        handled = FALSE;
        return 0;
    }
};

// A plain child window standing for the client.
HWND MakeClient(HWND frame)
{
    // The child starts at 10 by 10 pixels; UpdateLayout gives it whatever room the bars leave.
    return ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, frame, nullptr, nullptr, nullptr);
}

// Builds a flat, list-style tool bar of text-only buttons with ids 600, 601 and so on.
// CCS_NORESIZE and CCS_NOPARENTALIGN keep it from placing itself, so the rebar band decides where
// it goes.
HWND MakeToolBar(HWND parent, int buttons)
{
    HWND toolBar = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                                     WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NODIVIDER |
                                         CCS_NORESIZE | CCS_NOPARENTALIGN,
                                     0, 0, 100, 30, parent, nullptr, nullptr, nullptr);
    fw::CToolBarCtrl bar(toolBar);
    bar.SetButtonStructSize();
    for (int i = 0; i < buttons; ++i) {
        std::wstring text = L"Button " + std::to_wstring(i);
        TBBUTTON button{};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = 600 + i;
        // The fifth button (index 4) is added disabled; only a bar of five or more buttons has
        // one, as in the chevron test with six.
        button.fsState = static_cast<BYTE>(i == 4 ? 0 : TBSTATE_ENABLED);
        button.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
        button.iString = reinterpret_cast<INT_PTR>(text.c_str());
        bar.AddButtons(1, &button);
    }
    return toolBar;
}

class FrameTest : public ::testing::Test {
protected:
    // The frame is created with a null parent at (50,50), 600 by 400 pixels. Being top-level
    // matters for the last test.
    void SetUp() override
    {
        RECT rect{50, 50, 650, 450};
        ASSERT_TRUE(frame_.CreateEx(nullptr, &rect));
        frame_.ShowWindow(SW_SHOWNORMAL);
    }
    void TearDown() override
    {
        // A test may already have destroyed the frame itself.
        if (frame_.IsWindow()) frame_.DestroyWindow();
        MSG msg;
        // Removes the WM_QUIT that destroying a top-level frame posts, so it cannot end a message
        // loop in a later test.
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    // Client coordinates start at 0,0, so right and bottom are the client width and height.
    RECT Client() const
    {
        RECT rect{};
        frame_.GetClientRect(&rect);
        return rect;
    }
    TestFrame frame_;
};

TEST_F(FrameTest, CreationTakesTitleMenuAndAcceleratorsFromTheResourceId)
{
    EXPECT_EQ(L"Framework frame", frame_.GetWindowText());
    HMENU menu = frame_.GetMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(3, ::GetMenuItemCount(menu));
    EXPECT_TRUE(frame_.m_hAccel);
    // Only these style bits are compared; any others the frame sets are ignored.
    EXPECT_EQ(static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS),
              frame_.GetStyle() & (WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
}

TEST_F(FrameTest, TheClientTakesWhatTheVisibleBarsLeave)
{
    // The order matters: rebar, band, status bar and client window must all exist before
    // UpdateLayout places them.
    ASSERT_TRUE(frame_.CreateSimpleReBarCtrl());
    HWND toolBar = MakeToolBar(frame_, 3);
    ASSERT_TRUE(frame_.AddSimpleReBarBand(toolBar));
    ASSERT_TRUE(frame_.CreateSimpleStatusBar());
    frame_.m_hWndClient = MakeClient(frame_);
    frame_.UpdateLayout();

    RECT client = Client();
    RECT rebar = wintest::RectInParent(frame_.m_hWndToolBar);
    RECT status = wintest::RectInParent(frame_.m_hWndStatusBar);
    RECT inside = wintest::RectInParent(frame_.m_hWndClient);
    EXPECT_EQ(0, rebar.top);
    EXPECT_GT(rebar.bottom, 0);
    // The client window fills exactly the gap between the rebar's bottom and the status bar's top,
    // and the full client width.
    EXPECT_EQ(rebar.bottom, inside.top);
    EXPECT_EQ(status.top, inside.bottom);
    EXPECT_EQ(client.bottom, status.bottom);
    EXPECT_EQ(client.right, inside.right);
    EXPECT_EQ(L"Ready", fw::CStatusBarCtrl(frame_.m_hWndStatusBar).GetText(0));

    // A hidden bar takes no room.
    ::ShowWindow(frame_.m_hWndStatusBar, SW_HIDE);
    ::ShowWindow(frame_.m_hWndToolBar, SW_HIDE);
    // With both bars hidden, the client must start at the top and reach the bottom.
    frame_.UpdateLayout();
    inside = wintest::RectInParent(frame_.m_hWndClient);
    EXPECT_EQ(0, inside.top);
    EXPECT_EQ(client.bottom, inside.bottom);

    // Minimised, the frame leaves its parts where they are; restored, it lays them out again.
    ::ShowWindow(frame_.m_hWndStatusBar, SW_SHOWNOACTIVATE);
    // The status bar is visible again, but no layout runs while minimised, so the client keeps its
    // full-height bottom.
    frame_.ShowWindow(SW_MINIMIZE);
    EXPECT_EQ(client.bottom, wintest::RectInParent(frame_.m_hWndClient).bottom);
    // Restoring lays the frame out again, so the re-shown status bar once more bounds the client.
    frame_.ShowWindow(SW_RESTORE);
    EXPECT_EQ(wintest::RectInParent(frame_.m_hWndStatusBar).top, wintest::RectInParent(frame_.m_hWndClient).bottom);
}

TEST_F(FrameTest, BandsTakeTheirSizesFromTheirToolBarsAndIdsInOrder)
{
    ASSERT_TRUE(frame_.CreateSimpleReBarCtrl());
    HWND toolBar = MakeToolBar(frame_, 3);
    // The plain EDIT window is 22 pixels high; its band takes that height and a minimum width of
    // 0.
    HWND plain = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 150, 22, frame_, nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame_.AddSimpleReBarBand(toolBar));
    // TRUE asks for the band to start a new row (RBBS_BREAK), and it is labelled "Address".
    ASSERT_TRUE(frame_.AddSimpleReBarBand(plain, L"Address", TRUE));

    fw::CReBarCtrl rebar(frame_.m_hWndToolBar);
    ASSERT_EQ(2u, rebar.GetBandCount());
    // Band ids start at 0xEB00 and count up in the order the bands are added.
    EXPECT_EQ(0, rebar.IdToIndex(0xEB00));
    EXPECT_EQ(1, rebar.IdToIndex(0xEB01));

    fw::CToolBarCtrl buttons(toolBar);
    RECT first{}, last{};
    buttons.GetItemRect(0, &first);
    buttons.GetItemRect(2, &last);
    REBARBANDINFOW band{};
    band.fMask = RBBIM_CHILDSIZE | RBBIM_IDEALSIZE | RBBIM_STYLE;
    ASSERT_TRUE(rebar.GetBandInfo(0, &band));
    // For a tool-bar band, the minimum width is the first button's right edge, so at least one
    // button stays shown. The height is one button's, and the ideal width reaches the last
    // button's right edge.
    EXPECT_EQ(static_cast<UINT>(first.right), band.cxMinChild);
    EXPECT_EQ(static_cast<UINT>(last.bottom - last.top), band.cyMinChild);
    EXPECT_EQ(static_cast<UINT>(last.right), band.cxIdeal);
    EXPECT_TRUE(band.fStyle & RBBS_USECHEVRON);
    EXPECT_FALSE(band.fStyle & RBBS_BREAK);
    EXPECT_TRUE(buttons.GetExtendedStyle() & TBSTYLE_EX_HIDECLIPPEDBUTTONS);

    band = REBARBANDINFOW{};
    band.fMask = RBBIM_CHILDSIZE | RBBIM_STYLE;
    ASSERT_TRUE(rebar.GetBandInfo(1, &band));
    EXPECT_EQ(0u, band.cxMinChild);
    EXPECT_EQ(22u, band.cyMinChild);
    EXPECT_TRUE(band.fStyle & RBBS_BREAK);
    EXPECT_FALSE(band.fStyle & RBBS_USECHEVRON);

    // Locking removes the gripper from every band.
    rebar.LockBands(true);
    for (int i = 0; i < 2; ++i) {
        band = REBARBANDINFOW{};
        band.fMask = RBBIM_STYLE;
        rebar.GetBandInfo(i, &band);
        EXPECT_TRUE(band.fStyle & RBBS_NOGRIPPER);
        EXPECT_FALSE(band.fStyle & RBBS_GRIPPERALWAYS);
    }
}

TEST_F(FrameTest, MenuHelpShowsInTheSimpleStatusBarUntilTheMenuCloses)
{
    ASSERT_TRUE(frame_.CreateSimpleStatusBar());
    fw::CStatusBarCtrl status(frame_.m_hWndStatusBar);
    HMENU file = ::GetSubMenu(frame_.GetMenu(), 0);
    // flags is the high word of WM_MENUSELECT's wParam; help is the text expected in the simple
    // status bar.
    struct Case {
        UINT id;
        UINT flags;
        const wchar_t* help;
    } cases[] = {
        {ID_TEST_NEW, MF_STRING, L"Create something"},           // the part before the line feed
        {ID_TEST_COPY, MF_STRING, L"Copy something"},            // a string without line feed
        {SC_CLOSE, MF_SYSMENU, L"Close the window"},             // system commands by their own strings
        {ID_TEST_RECENT + 3, MF_STRING, L"Open this recent item"},   // the recent range shares one
        {3, MF_POPUP, L""},                                      // a submenu shows nothing
        {ID_TEST_EXIT, MF_STRING, L""},                          // an id without string
    };
    for (const Case& c : cases) {
        ::SendMessageW(frame_, WM_MENUSELECT, MAKEWPARAM(c.id, c.flags), reinterpret_cast<LPARAM>(file));
        EXPECT_TRUE(status.IsSimple());
        EXPECT_EQ(c.help, status.GetText(SB_SIMPLEID)) << c.id;
    }
    ::SendMessageW(frame_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_FALSE(status.IsSimple());
    EXPECT_EQ(L"Ready", status.GetText(0));
}

TEST_F(FrameTest, ToolTipsAreThePartAfterTheLineFeed)
{
    struct Case {
        UINT id;
        const wchar_t* tip;
    } cases[] = {{ID_TEST_NEW, L"New"}, {ID_TEST_COPY, L""}, {ID_TEST_EXIT, L""}};
    for (const Case& c : cases) {
        NMTTDISPINFOW wide{};
        wide.hdr.code = TTN_GETDISPINFOW;
        wide.hdr.idFrom = c.id;
        ::SendMessageW(frame_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
        EXPECT_STREQ(c.tip, wide.szText);
        NMTTDISPINFOA narrow{};
        narrow.hdr.code = TTN_GETDISPINFOA;
        narrow.hdr.idFrom = c.id;
        ::SendMessageW(frame_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&narrow));
        // The expected narrow text widens each character one by one, which holds only because
        // every expected tip is ASCII.
        EXPECT_EQ(std::string(c.tip, c.tip + wcslen(c.tip)), std::string(narrow.szText));
    }
}

TEST_F(FrameTest, TheChevronOffersTheHiddenButtonsOfItsBand)
{
    ASSERT_TRUE(frame_.CreateSimpleReBarCtrl());
    HWND toolBar = MakeToolBar(frame_, 6);
    ASSERT_TRUE(frame_.AddSimpleReBarBand(toolBar));
    // A narrow frame: the buttons from the third on are clipped.
    fw::CToolBarCtrl buttons(toolBar);
    RECT second{};
    buttons.GetItemRect(1, &second);
    // The width becomes the second button's right edge plus 80; for example, 140 gives a frame 220
    // pixels wide. The height is 300, and position and z-order are kept.
    frame_.SetWindowPos(nullptr, 0, 0, second.right + 80, 300, SWP_NOMOVE | SWP_NOZORDER);
    frame_.UpdateLayout();

    RECT client{};
    buttons.GetClientRect(&client);
    RECT inRebar = wintest::RectInParent(toolBar);
    NMREBARCHEVRON chevron{};
    chevron.hdr.hwndFrom = frame_.m_hWndToolBar;
    chevron.hdr.code = RBN_CHEVRONPUSHED;
    chevron.uBand = 0;
    // A 14-pixel-wide rectangle just right of the tool bar, in rebar coordinates, as the
    // notification's rc.
    chevron.rc = RECT{inRebar.right, inRebar.top, inRebar.right + 14, inRebar.bottom};
    ::SendMessageW(frame_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&chevron));

    // Exactly one chevron menu was tracked with the frame as its owner.
    ASSERT_EQ(1u, frame_.popups.size());
    std::vector<UINT> expected;
    for (int i = 0; i < 6; ++i) {
        RECT rect{};
        buttons.GetItemRect(i, &rect);
        // A button belongs in the menu when its right edge passes the visible width: the smaller
        // of the tool bar's client width and its width in the rebar. With a visible width of 160
        // and right edges 80, 160 and 240, only the third button is expected.
        if (rect.right > std::min<LONG>(client.right, inRebar.right - inRebar.left)) expected.push_back(600 + i);
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, frame_.popupIds);
    EXPECT_EQ(L"Button " + std::to_wstring(expected[0] - 600), frame_.popupTexts[0]);
    // The chevron menu is destroyed after tracking.
    EXPECT_FALSE(::IsMenu(frame_.popups[0]));
}

TEST_F(FrameTest, DestroyingATopLevelFrameEndsTheLoopWithCodeOne)
{
    // TearDown then finds no window and skips DestroyWindow.
    frame_.DestroyWindow();
    MSG msg{};
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(1u, msg.wParam);
}

} // namespace
