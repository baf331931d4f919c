// The address bar (its command on Enter and on a choice in the list, its tool bar at the right
// end, its entries) and the hint combo (the grey hint in an empty edit without the focus).
#include <gtest/gtest.h>

#include "framework/ComboWithTip.h"
#include "mainwindow/ComboWithCommand.h"
#include "mainwindow/CommandMenu.h"
#include "MainWindowTestSupport.h"
#include "resource.h"
#include "WindowTestSupport.h"

#include <commctrl.h>

#include <string>
#include <vector>

using namespace mainwindowtest;

namespace {

// ComboBoxEx message that returns the embedded edit control of the combo.
HWND EditOf(HWND combo)
{
    return reinterpret_cast<HWND>(::SendMessageW(combo, CBEM_GETEDITCONTROL, 0, 0));
}

// ComboBoxEx message that returns the inner combo box, which is the source of the CBN_SELCHANGE
// notifications.
HWND InnerComboOf(HWND combo)
{
    return reinterpret_cast<HWND>(::SendMessageW(combo, CBEM_GETCOMBOCONTROL, 0, 0));
}

// Finds the first child of the tool bar class, or null when no tool bar child exists.
HWND ToolBarOf(HWND combo)
{
    return ::FindWindowExW(combo, nullptr, TOOLBARCLASSNAMEW, nullptr);
}

// Reads at most 511 characters, so a longer text comes back cut.
std::wstring TextOf(HWND window)
{
    wchar_t text[512] = L"";
    ::GetWindowTextW(window, text, 512);
    return text;
}

// Each test gets a new bar whose command counts its runs and records the edit's text at the moment
// it runs.
class AddressBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RECT rect{10, 10, 410, 110};
        bar_.reset(new ComboWithCommand(parent_, rect, IDR_ADDRESS_TOOLBAR, IDB_ADDRESS_TOOLBAR_DISABLED));
        ASSERT_TRUE(::IsWindow(bar_->GetHwnd()));
        // The lambda captures this, so it relies on bar_ being alive whenever the bar runs its
        // command.
        bar_->SetCommand([this] {
            ++runs_;
            textAtRun_ = TextOf(EditOf(bar_->GetHwnd()));
        });
    }

    // Declared before bar_, so the parent is constructed first and destroyed last, and outlives
    // the bar.
    TestParent parent_;
    std::unique_ptr<ComboWithCommand> bar_;
    int runs_ = 0;
    std::wstring textAtRun_;
};

TEST_F(AddressBarTest, StartsEmptyAndDisabledAndIsFilledAndClearedAgain)
{
    HWND combo = bar_->GetHwnd();
    // A bar with no entries keeps both its edit and its inner combo disabled.
    EXPECT_FALSE(::IsWindowEnabled(EditOf(combo)));
    EXPECT_FALSE(::IsWindowEnabled(InnerComboOf(combo)));

    bar_->AddString(L"\\", false);
    // Adding an entry with true puts that entry's text in the edit, as the GetText check below
    // shows.
    bar_->AddString(L"\\docs", true);
    EXPECT_TRUE(::IsWindowEnabled(EditOf(combo)));
    EXPECT_EQ(2, ::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(L"\\docs", bar_->GetText());

    // 300 characters check that GetText returns a long text whole.
    std::wstring longPath(300, L'a');
    ::SetWindowTextW(EditOf(combo), longPath.c_str());
    EXPECT_EQ(longPath, bar_->GetText());

    // Clear removes every entry, empties the text and disables the edit again.
    bar_->Clear();
    EXPECT_EQ(L"", bar_->GetText());
    EXPECT_EQ(0, ::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    EXPECT_FALSE(::IsWindowEnabled(EditOf(combo)));
}

TEST_F(AddressBarTest, EnterAndAChoiceInTheListRunTheCommandOnce)
{
    bar_->AddString(L"\\", false);
    bar_->AddString(L"\\docs", true);
    HWND combo = bar_->GetHwnd();
    // A posted key is handled only while messages are pumped. PumpUntil waits for the first run,
    // and PumpPending then drains the queue so that a second run would be counted.
    wintest::PostKey(EditOf(combo), VK_RETURN);
    ASSERT_TRUE(wintest::PumpUntil([&] { return runs_ > 0; }));
    wintest::PumpPending();
    EXPECT_EQ(1, runs_);

    // The inner combo box reports a new selection: the entry's text is in the edit when the
    // command runs.
    HWND inner = InnerComboOf(combo);
    ::SendMessageW(inner, CB_SETCURSEL, 0, 0);
    ::SendMessageW(combo, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(inner), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(inner));
    // The WM_COMMAND is sent, not posted, so the command has already run when SendMessageW
    // returns, without any pumping.
    EXPECT_EQ(2, runs_);
    // Entry 0 is "\\", so the edit shows the chosen entry before the command runs.
    EXPECT_EQ(L"\\", textAtRun_);

    // An empty function leaves Enter with nothing to run, and it does not throw.
    bar_->SetCommand({});   // no command: nothing runs
    wintest::PostKey(EditOf(combo), VK_RETURN);
    wintest::PumpPending();
    EXPECT_EQ(2, runs_);
}

// The tool bar must sit flush at the right, with a 2-pixel gap to the text field, and be centred
// vertically on the inner combo box.
TEST_F(AddressBarTest, TheButtonsSitAtTheRightEndCentredOnTheComboBox)
{
    std::vector<int> pressed;
    bar_->AddButton(ID_ADDRESS_GO, [&] { pressed.push_back(ID_ADDRESS_GO); }, {}, {});
    // A state function that returns false leaves Up disabled after RunIdle updates the buttons.
    bar_->AddButton(ID_ADDRESS_UP, [&] { pressed.push_back(ID_ADDRESS_UP); }, {}, [] { return false; });
    bar_->AddButton(ID_ADDRESS_NEW_FOLDER, [&] { pressed.push_back(ID_ADDRESS_NEW_FOLDER); }, {}, {});
    boost::shared_ptr<CommandMenu> listModes(new CommandMenu(parent_, IDR_LIST_MODE_MENU));
    bar_->AddDropDownButton(ID_ADDRESS_VIEW_STYLE, listModes, {}, {});

    HWND combo = bar_->GetHwnd();
    HWND toolBar = ToolBarOf(combo);
    ASSERT_TRUE(toolBar);
    ASSERT_EQ(4, ::SendMessageW(toolBar, TB_BUTTONCOUNT, 0, 0));
    int width = 0, height = 0;
    // The expected tool bar is as wide as all its buttons together and as tall as its tallest
    // button.
    for (int i = 0; i < 4; ++i) {
        RECT item{};
        ::SendMessageW(toolBar, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        width += item.right - item.left;
        height = std::max<int>(height, item.bottom - item.top);
    }
    ::SetWindowPos(combo, nullptr, 10, 10, 420, 100, SWP_NOZORDER);   // a resize lays the parts out again

    RECT client{};
    ::GetClientRect(combo, &client);
    RECT bar = wintest::RectInParent(toolBar);
    RECT inner = wintest::RectInParent(InnerComboOf(combo));
    // For example, a client right edge of 416 and buttons 100 wide give 314; the tool bar then
    // starts at 316 and ends at 416.
    int reduced = client.right - (width + 2);
    EXPECT_EQ(reduced + 2, bar.left);
    EXPECT_EQ(width, bar.right - bar.left);
    EXPECT_EQ(height, bar.bottom - bar.top);
    // The free height is split evenly: an inner box 22 high and buttons 16 high give a top of 3.
    EXPECT_EQ(((inner.bottom - inner.top) - height) / 2, bar.top);
    EXPECT_LE(inner.right, reduced);   // the text field ends left of the buttons
    EXPECT_TRUE(::IsWindowVisible(toolBar));

    // The buttons are the address bar's own tool bar with its states.
    RunIdle();
    EXPECT_FALSE(::SendMessageW(toolBar, TB_ISBUTTONENABLED, ID_ADDRESS_UP, 0));
    EXPECT_TRUE(::SendMessageW(toolBar, TB_ISBUTTONENABLED, ID_ADDRESS_GO, 0));
}

// Adding buttons inside a batch defers the layout until the batch ends, and the final result must
// match adding them one by one.
TEST(AddressBarButtons, AddedInABatchTheyAreLaidOutAsWhenAddedOneByOne)
{
    TestParent parent;
    RECT rect{10, 10, 410, 110};
    boost::shared_ptr<CommandMenu> listModes(new CommandMenu(parent, IDR_LIST_MODE_MENU));
    auto addButtons = [&](ComboWithCommand& bar) {
        bar.AddButton(ID_ADDRESS_GO, [] {}, {}, {});
        bar.AddButton(ID_ADDRESS_UP, [] {}, {}, {});
        bar.AddButton(ID_ADDRESS_NEW_FOLDER, [] {}, {}, {});
        bar.AddDropDownButton(ID_ADDRESS_VIEW_STYLE, listModes, {}, {});
    };
    ComboWithCommand oneByOne(parent, rect, IDR_ADDRESS_TOOLBAR, IDB_ADDRESS_TOOLBAR_DISABLED);
    addButtons(oneByOne);
    ComboWithCommand batched(parent, rect, IDR_ADDRESS_TOOLBAR, IDB_ADDRESS_TOOLBAR_DISABLED);
    RECT toolBarInBatch{};
    {
        ComboWithCommand::ButtonBatch batch(batched);
        // A nested batch; layout still waits until the outer batch ends.
        ComboWithCommand::ButtonBatch nested(batched);
        addButtons(batched);
        // Taken while both batches are open, so it shows the tool bar before any layout has run.
        toolBarInBatch = wintest::RectInParent(ToolBarOf(batched.GetHwnd()));
    }
    const RECT laidOut = wintest::RectInParent(ToolBarOf(batched.GetHwnd()));
    EXPECT_FALSE(::EqualRect(&toolBarInBatch, &laidOut)) << "the batch waited with the layout";

    // Unary plus turns each capture-less lambda into a function pointer, so the list has a single
    // element type.
    for (auto part : {+[](HWND combo) { return combo; }, +[](HWND combo) { return ToolBarOf(combo); },
                      +[](HWND combo) { return InnerComboOf(combo); }, +[](HWND combo) { return EditOf(combo); }}) {
        const RECT expected = wintest::RectInParent(part(oneByOne.GetHwnd()));
        const RECT actual = wintest::RectInParent(part(batched.GetHwnd()));
        EXPECT_TRUE(::EqualRect(&expected, &actual))
            << actual.left << "," << actual.top << "," << actual.right << "," << actual.bottom << " instead of "
            << expected.left << "," << expected.top << "," << expected.right << "," << expected.bottom;
    }
}

TEST(HintCombo, ShowsItsHintOnlyInAnEmptyEditWithoutTheFocus)
{
    TestParent parent;
    ComboWithTip combo;
    RECT rect{10, 10, 260, 160};
    ASSERT_TRUE(combo.Create(parent, rect));
    EXPECT_EQ(static_cast<DWORD>(0x56000042), combo.GetStyle() & 0x5600FFFF);
    combo.SetTipText(L"Size of a volume");
    EXPECT_EQ(0, combo.AddString(L"1.44 MB"));
    EXPECT_EQ(1, combo.AddString(L"650 MB"));
    HWND edit = combo.GetEditWindow();
    ASSERT_TRUE(edit);

    // Whether an edit's own painting shows grey pixels of the hint colour.
    COLORREF hint = ::GetSysColor(COLOR_GRAYTEXT);
    // Paints the edit into a white memory bitmap with WM_PRINTCLIENT, then looks for any pixel in
    // the system grey-text colour.
    auto showsHint = [&] {
        RECT area{};
        ::GetClientRect(edit, &area);
        HDC screen = ::GetDC(edit);
        HDC dc = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, area.right, area.bottom);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        RECT all{0, 0, area.right, area.bottom};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::SendMessageW(edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        bool found = false;
        // The search stops at the first matching pixel.
        for (int y = 0; y < area.bottom && !found; ++y)
            for (int x = 0; x < area.right && !found; ++x) found = ::GetPixel(dc, x, y) == hint;
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        ::ReleaseDC(edit, screen);
        return found;
    };

    ::SetFocus(parent);
    // An empty edit without the focus shows the hint.
    EXPECT_TRUE(showsHint());
    ::SetFocus(edit);
    // With the focus, the same empty edit shows no hint.
    EXPECT_FALSE(showsHint());
    ::SetFocus(parent);
    ::SetWindowTextW(edit, L"700");
    EXPECT_FALSE(showsHint());
    EXPECT_EQ(L"700", combo.GetText());
    ::SetWindowTextW(edit, L"");
    // Emptying the text shows the hint again, because the focus is still on the parent.
    EXPECT_TRUE(showsHint());
}

} // namespace

namespace {

// When a button is taller than the bar, the bar grows to the button's height while keeping its
// left edge and width.
TEST(AddressBarHeight, AButtonTallerThanTheAddressBarMakesItAsTall)
{
    TestParent parent;
    RECT rect{10, 10, 410, 110};
    ComboWithCommand bar(parent, rect, IDR_TOOLBAR_LARGE, IDB_TOOLBAR_LARGE_DISABLED);
    RECT before{};
    ::GetWindowRect(bar.GetHwnd(), &before);
    bar.AddButton(ID_ARCHIVE_NEW, [] {}, {}, {});
    RECT button{};
    ::SendMessageW(ToolBarOf(bar.GetHwnd()), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button));
    // A precondition: the large tool bar's button must be taller than the bar, or the test would
    // prove nothing.
    ASSERT_GT(button.bottom - button.top, before.bottom - before.top);
    RECT after{};
    ::GetWindowRect(bar.GetHwnd(), &after);
    EXPECT_EQ(button.bottom - button.top, after.bottom - after.top);
    // Only the height changes.
    EXPECT_EQ(before.right - before.left, after.right - after.left);
    EXPECT_EQ(before.left, after.left);
}

} // namespace

#include "framework/FrameWindow.h"

namespace {

// A bare frame whose messages all go to the framework base, so the rebar layout is the framework's
// own.
class BandFrame : public fw::CFrameWindowImpl<BandFrame> {
public:
    FW_DECLARE_FRAME_WND_CLASS(L"RavoAddressBandFrame", 0)
    FW_BEGIN_MSG_MAP(BandFrame)
        FW_CHAIN_MSG_MAP(fw::CFrameWindowImpl<BandFrame>)
    FW_END_MSG_MAP()
};

TEST(AddressBarBand, InARebarBandTheButtonsStayAtTheRightEnd)
{
    BandFrame frame;
    RECT rect{20, 20, 620, 320};
    ASSERT_TRUE(frame.CreateEx(nullptr, &rect));
    frame.ShowWindow(SW_SHOWNORMAL);
    // Zero width; the rebar band gives the bar its width.
    RECT addressRect{100, 0, 100, 100};
    ComboWithCommand bar(frame, addressRect, IDR_ADDRESS_TOOLBAR, IDB_ADDRESS_TOOLBAR_DISABLED);
    bar.AddButton(ID_ADDRESS_GO, [] {}, {}, {});
    bar.AddButton(ID_ADDRESS_UP, [] {}, {}, {});
    ASSERT_TRUE(frame.CreateSimpleReBarCtrl());
    ASSERT_TRUE(frame.AddSimpleReBarBand(bar.GetHwnd(), L"Address", TRUE));
    frame.UpdateLayout();
    wintest::PumpPending();

    HWND combo = bar.GetHwnd();
    HWND toolBar = ToolBarOf(combo);
    // Checked twice, at the width the rebar first lays out and after the frame shrinks, so
    // resizing must move the buttons as well.
    for (int width : {600, 420}) {   // as laid out by the rebar, and after the frame shrank
        frame.SetWindowPos(nullptr, 0, 0, width, 300, SWP_NOMOVE | SWP_NOZORDER);
        wintest::PumpPending();
        RECT client{};
        ::GetClientRect(combo, &client);
        ASSERT_GT(client.right, 200);
        RECT buttons = wintest::RectInParent(toolBar);
        RECT inner = wintest::RectInParent(InnerComboOf(combo));
        EXPECT_TRUE(::IsWindowVisible(toolBar));
        // The tool bar ends exactly at the client's right edge.
        EXPECT_EQ(client.right, buttons.right) << width;
        // The text field keeps at least a 2-pixel gap before the buttons.
        EXPECT_LE(inner.right, buttons.left - 2) << width;
        EXPECT_GT(buttons.right - buttons.left, 0);
    }
}

} // namespace
