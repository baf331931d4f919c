// The hooked Open/Save base and the add-files layout's geometry: a remembered rectangle fitted
// into the screen's work area, the smallest size imposed on the window, the file-name box's
// edits, the registry of served windows, and the folded and unfolded window.
#include "AddTestSupport.h"
#include "dialogs/add/AddFileOpenDlg.h"
#include "dialogs/add/CommonOpenSaveDlg.h"
#include "resource.h"
#include "TestSupport.h"

#include "framework/Module.h"

#include <dlgs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// RECT has no equality operator of its own, so this one compares all four edges and lets
// EXPECT_TRUE check whole rectangles.
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Turns a rectangle into "left,top,right,bottom" for failure messages, since a RECT cannot be
// streamed into gtest's output as it is.
std::string Describe(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(OpenSaveBase, ARememberedRectangleIsFittedIntoTheWorkArea)
{
    // The work area is 1280 by 1000. For example, the saved rectangle 1000..1600 is 600 wide and
    // pokes 320 past the right edge, so it is moved to 680..1280 with its width kept. The
    // rectangle that is 1600 by 1300 is larger than the area, so it is first cut to 1280 by 1000
    // and then placed at 0,0.
    const RECT work{0, 0, 1280, 1000};
    struct Case {
        const char* name;
        RECT saved, expected;
    } cases[] = {
        {"inside stays", {100, 100, 700, 600}, {100, 100, 700, 600}},
        {"beyond the right edge moves left, size kept", {1000, 100, 1600, 600}, {680, 100, 1280, 600}},
        {"above the top moves down", {100, -50, 700, 450}, {100, 0, 700, 500}},
        {"beyond left and bottom moves in both ways", {-30, 800, 570, 1300}, {0, 500, 600, 1000}},
        {"wider and taller than the work area is cut to it, then moved in", {-100, -100, 1500, 1200},
         {0, 0, 1280, 1000}},
    };
    for (const Case& c : cases) {
        const RECT fitted = FitRectIntoWorkArea(c.saved, work);
        EXPECT_TRUE(fitted == c.expected) << c.name << ": " << Describe(fitted);
    }
}

TEST(AddFilesLayout, FoldingTakesTheOptionHeightAndUnfoldingStaysOnTheScreen)
{
    // Each case folds or unfolds by an option height of 200. Unfolding 700..900 would reach 1100,
    // which is 100 below the work area, so the window is moved up to 600..1000. The window at
    // 100..950 would be 1050 tall, which is more than the area, so it is cut to 0..1000.
    const RECT work{0, 0, 1280, 1000};
    struct Case {
        const char* name;
        RECT window;
        bool expand;
        RECT expected;
    } cases[] = {
        {"folding pulls the bottom up", {100, 100, 700, 700}, false, {100, 100, 700, 500}},
        {"unfolding pushes the bottom down", {100, 100, 700, 500}, true, {100, 100, 700, 700}},
        {"unfolding near the bottom moves the window up", {100, 700, 700, 900}, true, {100, 600, 700, 1000}},
        {"unfolding a window taller than the work area starts it at the top", {100, 100, 700, 950}, true,
         {100, 0, 700, 1000}},
    };
    for (const Case& c : cases) {
        const RECT folded = FoldWindowRect(c.window, work, 200, c.expand);
        EXPECT_TRUE(folded == c.expected) << c.name << ": " << Describe(folded);
    }
    // Folding and unfolding again gives the height back while there is room.
    const RECT start{100, 100, 700, 700};
    // Folding 100..700 gives 100..500, and unfolding that gives 100..700 again, because the bottom
    // never reaches 1000 on the way.
    EXPECT_TRUE(FoldWindowRect(FoldWindowRect(start, work, 200, false), work, 200, true) == start);
    // A places bar of two buttons keeps the window tall enough for them.
    EXPECT_EQ(500 - 300 + 4 + 120, PlacesBarMinimumHeight(500, 300, 4, 120));
}

// A dialog served by the base, as the common dialog's window would be.
class RecordingDialog : public CommonOpenSaveDlg {
public:
    // Counts show notifications, so a test can check that a window becoming visible is reported to
    // the dialog exactly once.
    void OnShow() override { ++shows; }
    // Keeps every text the base reports, in order, so a test can compare the whole sequence of
    // edits.
    void OnFileNameChange(const std::wstring& text) override { names.push_back(text); }
    int shows = 0;
    std::vector<std::wstring> names;
};

// The messages that reached the common dialog's own procedure.
std::vector<UINT>& OwnProcedureMessages()
{
    // The list is a function-local static because PlainDialogProc is a plain callback with no
    // object to write into. It outlives each test, so a test that relies on it clears it first.
    static std::vector<UINT> messages;
    return messages;
}

// Plays the common dialog's own procedure. It records each message and sets its own smallest track
// size to 11 by 22, so a test can tell whether the base's value replaced it. It returns TRUE only
// for WM_INITDIALOG.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM lParam)
{
    OwnProcedureMessages().push_back(message);
    if (message == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{11, 22};
    return message == WM_INITDIALOG;
}

class OpenSaveHookTest : public ::testing::Test {
protected:
    // Builds a real dialog from IDD_COMPRESSION with PlainDialogProc as its procedure. It adds a
    // child combo box with the id cmb13 to stand as the file-name box. Then it registers the
    // window with dialog_ and installs the hook, so the window's messages reach dialog_ and
    // FindCommonOpenSaveDlg can find it.
    OpenSaveHookTest()
    {
        addtest::PrepareProgram();
        window_ = ::CreateDialogParamW(fw::GetModule().GetResourceInstance(), MAKEINTRESOURCEW(IDD_COMPRESSION),
                                       nullptr, &PlainDialogProc, 0);
        // The Open dialog's file-name box.
        box_ = ::CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | CBS_DROPDOWN, 0, 0, 100, 100, window_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(cmb13)), nullptr, nullptr);
        dialog_.RegisterWindow(window_);
        dialog_.InstallHook(window_);
    }
    ~OpenSaveHookTest() override
    {
        // Some tests destroy the window themselves; IsWindow keeps it from being destroyed a
        // second time.
        if (::IsWindow(window_)) ::DestroyWindow(window_);
    }
    // Sends WM_GETMINMAXINFO through the hooked window and returns the smallest track size left
    // after both the base and PlainDialogProc have handled it.
    POINT MinTrack()
    {
        MINMAXINFO info{};
        ::SendMessageW(window_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info.ptMinTrackSize;
    }

    HWND window_ = nullptr;
    HWND box_ = nullptr;
    // The destructor's body runs before the members are destroyed, so the window is gone while
    // dialog_ still exists.
    RecordingDialog dialog_;
};

TEST_F(OpenSaveHookTest, TheSmallestSizeIsImposedOnlyWhereItIsSet)
{
    ASSERT_TRUE(window_);
    EXPECT_EQ(&dialog_, FindCommonOpenSaveDlg(window_));
    POINT size = MinTrack();
    EXPECT_EQ(11, size.x);
    EXPECT_EQ(22, size.y);
    // A width of -1 leaves the width as the own procedure set it (11) and imposes only the height
    // of 300. The next call imposes both values.
    dialog_.SetMinTrackSize(-1, 300);
    size = MinTrack();
    EXPECT_EQ(11, size.x);
    EXPECT_EQ(300, size.y);
    dialog_.SetMinTrackSize(400, 300);
    size = MinTrack();
    EXPECT_EQ(400, size.x);
    EXPECT_EQ(300, size.y);
}

TEST_F(OpenSaveHookTest, EveryEditOfTheFileNameBoxIsToldWithItsWholeText)
{
    // Each edit sets the box's text first and then sends CBN_EDITCHANGE. The expected list shows
    // that the whole text is reported each time, including the empty string once the box is
    // cleared.
    for (const wchar_t* text : {L"*.lo", L"*.log", L""}) {
        ::SetWindowTextW(box_, text);
        ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(cmb13, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(box_));
    }
    EXPECT_EQ((std::vector<std::wstring>{L"*.lo", L"*.log", L""}), dialog_.names);
    // Other commands of the box are no edits.
    ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(cmb13, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box_));
    // CBN_SELCHANGE from the same box adds nothing, so the count stays at the three edits.
    EXPECT_EQ(3u, dialog_.names.size());
}

TEST_F(OpenSaveHookTest, TheWindowComesBackInsideTheScreenAndItsLastPlaceIsKept)
{
    // The hook fits the window into the real screen, so the expected place is worked out from the
    // actual work area. A saved rectangle from right-100 to right+200 is 300 wide, so it comes
    // back as right-300..right.
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Remembered partly beyond the right edge.
    const RECT saved{work.right - 100, work.top + 10, work.right + 200, work.top + 260};
    dialog_.SetSavedRect(saved);
    ::ShowWindow(window_, SW_SHOWNA);
    EXPECT_EQ(1, dialog_.shows);
    RECT placed{};
    ::GetWindowRect(window_, &placed);
    const RECT expected{work.right - 300, work.top + 10, work.right, work.top + 260};
    EXPECT_TRUE(placed == expected) << Describe(placed);

    ::SetWindowPos(window_, nullptr, 50, 60, 320, 240, SWP_NOZORDER | SWP_NOACTIVATE);
    // After the window is moved to 50,60 and sized 320 by 240, destroying it stores that last
    // rectangle as the saved one and removes the window from the registry.
    RECT last{};
    ::GetWindowRect(window_, &last);
    ::DestroyWindow(window_);
    EXPECT_TRUE(dialog_.GetSavedRect() == last) << Describe(dialog_.GetSavedRect());
    EXPECT_EQ(nullptr, FindCommonOpenSaveDlg(window_));
}

TEST_F(OpenSaveHookTest, TheLastMessagesOfTheWindowStillReachItsOwnProcedure)
{
    ASSERT_TRUE(window_);
    // The static list still holds messages from earlier tests and from the fixture's setup.
    OwnProcedureMessages().clear();
    ::DestroyWindow(window_);
    const std::vector<UINT>& seen = OwnProcedureMessages();
    // WM_NCDESTROY is searched for only after WM_DESTROY, so the order of the two is checked along
    // with their arrival.
    const auto destroy = std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_DESTROY));
    EXPECT_NE(seen.end(), destroy);
    EXPECT_NE(seen.end(), std::find(destroy, seen.end(), static_cast<UINT>(WM_NCDESTROY)))
        << "the message after WM_DESTROY is passed on too";
    EXPECT_EQ(nullptr, FindCommonOpenSaveDlg(window_));
}

TEST_F(OpenSaveHookTest, AWindowThatIsGoneIsNeverFoundAndUnservedWindowsPassNothingOn)
{
    // Registered without the hook, so its entry outlives the window.
    HWND other = ::CreateDialogParamW(fw::GetModule().GetResourceInstance(), MAKEINTRESOURCEW(IDD_COMPRESSION),
                                      nullptr, &PlainDialogProc, 0);
    RecordingDialog stale;
    stale.RegisterWindow(other);
    EXPECT_EQ(&stale, FindCommonOpenSaveDlg(other));
    ::DestroyWindow(other);
    // The entry was never removed, yet the lookup is expected to give null for the destroyed
    // handle.
    EXPECT_EQ(nullptr, FindCommonOpenSaveDlg(other));
    // For a window that no dialog serves, the procedure returns 0, and a null MINMAXINFO pointer
    // is passed without any failure expected.
    EXPECT_EQ(0, OpenSaveDlgWndProc(other, WM_GETMINMAXINFO, 0, 0));
}

} // namespace
