// The tab control wrapper over a real tab control: tabs inserted and read back, and the frame
// the control draws around its display area.
#include <gtest/gtest.h>

#include "framework/TabCtrl.h"

#include <commctrl.h>

namespace {

TEST(TabCtrl, TabsAreInsertedWhereAskedAndTheFrameSurroundsTheDisplayArea)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&controls);
    RECT place{0, 0, 300, 200};
    fw::CTabCtrl tab;
    ASSERT_TRUE(tab.Create(fw::CTabCtrl::GetWndClassName(), nullptr, &place, nullptr, WS_POPUP));

    EXPECT_EQ(0, tab.InsertItem(0, L"General"));
    EXPECT_EQ(0, tab.InsertItem(0, L"First"));
    EXPECT_EQ(2, tab.InsertItem(5, L"Last"));
    EXPECT_EQ(3, tab.GetItemCount());
    EXPECT_EQ(L"First", tab.GetItemText(0));
    EXPECT_EQ(L"General", tab.GetItemText(1));
    EXPECT_EQ(L"Last", tab.GetItemText(2));
    EXPECT_EQ(L"", tab.GetItemText(3));

    // Around an empty display area the frame reaches out left and up (the tabs) and right and down.
    RECT frame{};
    tab.AdjustRect(true, &frame);
    EXPECT_LE(frame.left, 0);
    EXPECT_LT(frame.top, 0);
    EXPECT_GE(frame.right, 0);
    EXPECT_GE(frame.bottom, 0);
    // The display area inside the whole control is the control less that frame.
    RECT area{0, 0, 300, 200};
    tab.AdjustRect(false, &area);
    EXPECT_EQ(-frame.left, area.left);
    EXPECT_EQ(-frame.top, area.top);
    EXPECT_EQ(300 - frame.right, area.right);
    EXPECT_EQ(200 - frame.bottom, area.bottom);
    tab.DestroyWindow();
}

} // namespace
