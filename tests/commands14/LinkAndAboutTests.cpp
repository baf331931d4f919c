// The link control and the about box: the link's text and hit test in tables, its cursor and
// click notification on a real window, the about box's texts and its link opening the support
// address, and the shell opening what it is given.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/LinkControl.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"
#include "TestSupport.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using dialogtest::Watcher;

namespace {

// LinkTextOf keeps the text between markup: what follows a '>' and comes before a '<'. Plain text
// passes through unchanged, and an empty anchor or empty input gives an empty string.
TEST(LinkControl, ShowsAndSendsTheInnerTextOfItsMarkup)
{
    struct Case {
        const wchar_t* markup;
        const wchar_t* text;
    };
    const Case cases[] = {
        {L"http://www.ravo.example/", L"http://www.ravo.example/"},
        {L"<a href=\"x\">Ravo home</a>", L"Ravo home"},
        {L"before>inner", L"inner"},
        {L"inner<after", L"inner"},
        {L"<a></a>", L""},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, LinkTextOf(c.markup)) << testsupport::Utf8(c.markup);

    // The hit test is half-open: with extent 100 by 14, x runs from 0 to 99 and y from 0 to 13, so
    // (99,13) is inside while (100,5), (5,14) and (-1,5) are not.
    const SIZE extent{100, 14};
    EXPECT_TRUE(IsOverLinkText(extent, POINT{0, 0}));
    EXPECT_TRUE(IsOverLinkText(extent, POINT{99, 13}));
    EXPECT_FALSE(IsOverLinkText(extent, POINT{100, 5})) << "beside the text, inside the window";
    EXPECT_FALSE(IsOverLinkText(extent, POINT{5, 14}));
    EXPECT_FALSE(IsOverLinkText(extent, POINT{-1, 5}));
}

// A plain top-level window that records the link clicks it is told of.
class LinkParent {
public:
    // The function-local static registers the window class once per process, however many parents
    // are built. this travels as the creation parameter so that Procedure can find the object.
    LinkParent()
    {
        static const wchar_t* const kClass = [] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = &Procedure;
            windowClass.hInstance = ::GetModuleHandleW(nullptr);
            windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
            windowClass.lpszClassName = L"LinkTestParent";
            ::RegisterClassW(&windowClass);
            return L"LinkTestParent";
        }();
        window = ::CreateWindowExW(0, kClass, L"link test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 200, nullptr,
                                   nullptr, ::GetModuleHandleW(nullptr), this);
    }
    // Destroys the window with its children, including the link control created on it.
    ~LinkParent() { ::DestroyWindow(window); }

    // Puts the cursor on a point of the link, in its client coordinates.
    static void MoveCursor(HWND link, POINT point)
    {
        ::ClientToScreen(link, &point);
        ::SetCursorPos(point.x, point.y);
    }

    // clicks and ids grow together, one entry per link notification, in the order they arrived.
    HWND window = nullptr;
    std::vector<std::wstring> clicks;
    std::vector<UINT_PTR> ids;
    // Counts WM_NOTIFY messages that LinkClickText did not read as link clicks.
    int otherNotifications = 0;

private:
    // WM_NCCREATE stores the object pointer. Messages that arrive before it find no pointer and go
    // straight to DefWindowProcW; every WM_NOTIFY returns 0 once the pointer is set.
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_NCCREATE)
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<LinkParent*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && msg == WM_NOTIFY) {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (const wchar_t* text = LinkClickText(header)) {
                self->clicks.push_back(text);
                self->ids.push_back(header->idFrom);
            } else {
                ++self->otherNotifications;
            }
            return 0;
        }
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }
};

// The link's window is 350 pixels wide. The extent check keeps a point beside the text that is
// still inside the window.
TEST(LinkControl, HandCursorAndClickOnlyOverTheText)
{
    LinkParent parent;
    ASSERT_TRUE(parent.window);
    LinkControl link;
    ASSERT_TRUE(link.Create(parent.window, RECT{10, 10, 360, 40}, L"<a>http://www.ravo.example/support/</a>"));
    HWND window = link.GetHwnd();
    EXPECT_EQ(kLinkControlClassName, dialogtest::ClassName(window));
    EXPECT_EQ(L"<a>http://www.ravo.example/support/</a>", dialogtest::WindowText(window));
    const SIZE extent = link.GetTextExtent();
    ASSERT_GT(extent.cx, 0);
    ASSERT_LT(extent.cx, 340) << "the window is wider than its text";

    const HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND);
    const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    // Packs the hit-test code and the mouse message the way the system does for WM_SETCURSOR.
    const LPARAM overClient = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);

    // WM_SETCURSOR and this WM_LBUTTONUP carry no usable point, so the real cursor is moved onto
    // the spot first.
    LinkParent::MoveCursor(window, POINT{extent.cx / 2, extent.cy / 2});
    EXPECT_TRUE(::SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), overClient));
    EXPECT_EQ(hand, ::GetCursor());
    ::SendMessageW(window, WM_LBUTTONUP, 0, 0);
    ASSERT_EQ(1u, parent.clicks.size());
    EXPECT_EQ(L"http://www.ravo.example/support/", parent.clicks[0]);
    // Create was given no control id, so idFrom is 0.
    EXPECT_EQ(0u, parent.ids[0]) << "the control id travels in idFrom, the text beside it";

    // Beside the text, still inside the link's window: the arrow, and a release sends nothing.
    LinkParent::MoveCursor(window, POINT{extent.cx + 20, extent.cy / 2});
    EXPECT_TRUE(::SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), overClient));
    EXPECT_EQ(arrow, ::GetCursor());
    ::SendMessageW(window, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(1u, parent.clicks.size());
}

// A notification with nothing but a header, and a null pointer, both read as no link. The parent
// counts the header as another notification.
TEST(LinkControl, AClickReportedByAnotherControlIsNotReadAsALink)
{
    LinkParent parent;
    HWND button = ::CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent.window,
                                    reinterpret_cast<HMENU>(7), ::GetModuleHandleW(nullptr), nullptr);
    // The kind of notification a list or a tool bar sends: nothing but the header.
    NMHDR header{button, 7, static_cast<UINT>(NM_CLICK)};
    EXPECT_EQ(nullptr, LinkClickText(&header));
    EXPECT_EQ(nullptr, LinkClickText(nullptr));
    ::SendMessageW(parent.window, WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&header));
    EXPECT_TRUE(parent.clicks.empty());
    EXPECT_EQ(1, parent.otherNotifications);
}

// The opener passed to AboutDlg records each target instead of opening it. IsDialogOpen is read
// while the box is up and again after DoModal returns.
TEST(AboutDlg, ShowsTheVersionInBoldAndOpensTheSupportLink)
{
    std::vector<std::wstring> opened;
    std::wstring version, copyright, engine, linkMarkup;
    LONG versionWeight = 0, copyrightWeight = 0;
    bool flagWhileOpen = false;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog([](HWND d) { return ::GetDlgItem(d, IDC_ABOUT_VERSION) != nullptr; });
        if (!dialog) return;
        flagWhileOpen = IsDialogOpen();
        version = dialogtest::WindowText(::GetDlgItem(dialog, IDC_ABOUT_VERSION));
        copyright = dialogtest::WindowText(::GetDlgItem(dialog, IDC_ABOUT_COPYRIGHT));
        engine = dialogtest::WindowText(::GetDlgItem(dialog, IDC_ABOUT_ENGINE));
        auto weight = [](HWND control) {
            LOGFONTW font{};
            ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
            return font.lfWeight;
        };
        versionWeight = weight(::GetDlgItem(dialog, IDC_ABOUT_VERSION));
        copyrightWeight = weight(::GetDlgItem(dialog, IDC_ABOUT_COPYRIGHT));
        HWND link = ::FindWindowExW(dialog, nullptr, kLinkControlClassName, nullptr);
        if (!link) {
            w.Fail("no link in the about box");
        } else {
            linkMarkup = dialogtest::WindowText(link);
            // A press and release on the link's text, with the cursor there.
            POINT point{5, 5};
            ::ClientToScreen(link, &point);
            ::SetCursorPos(point.x, point.y);
            ::PostMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            ::PostMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            // The press and release are posted, so Settle lets the dialog process them before OK
            // is pressed.
            w.Settle(dialog);
        }
        w.Click(dialog, IDOK);
    });
    {
        AboutDlg dialog([&](const std::wstring& target) { opened.push_back(target); });
        EXPECT_EQ(IDOK, dialog.DoModal(nullptr));
    }
    EXPECT_EQ("", watcher.Finish());

    EXPECT_EQ(dialogs::FormatText(IDS_ABOUT_VERSION, {L"1.2.0.43875"}), version);
    EXPECT_EQ(dialogs::LoadText(IDS_ABOUT_COPYRIGHT), copyright);
    EXPECT_EQ(dialogs::FormatText(IDS_ABOUT_ENGINE_VERSION, {L"4", L"55"}), engine);
    EXPECT_EQ(700, versionWeight);
    EXPECT_LT(copyrightWeight, 700);
    const std::wstring support = dialogs::LoadText(IDS_URL_SUPPORT);
    EXPECT_EQ(dialogs::FormatText(IDS_ABOUT_SUPPORT_LINK, {support}), linkMarkup);
    EXPECT_EQ((std::vector<std::wstring>{support}), opened);
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_FALSE(IsDialogOpen());
}

// The contrast of two colours as readers perceive it: 1 for equal ones, 21 for black on white.
double Contrast(COLORREF a, COLORREF b)
{
    auto luminance = [](COLORREF c) {
        auto channel = [](BYTE value) {
            const double v = value / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Forces a full repaint before reading pixels. The background is sampled on the dialog, two pixels
// left of the link and halfway down it. Pixels where GetPixel returns CLR_INVALID are skipped, and
// the test keeps the best contrast of any pixel against that background.
TEST(AboutDlg, TheLinkCanBeReadOnTheDialog)
{
    COLORREF background = CLR_INVALID;
    double strongest = 0;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog([](HWND d) { return ::GetDlgItem(d, IDC_ABOUT_VERSION) != nullptr; });
        if (!dialog) return;
        HWND link = ::FindWindowExW(dialog, nullptr, kLinkControlClassName, nullptr);
        if (!link) {
            w.Fail("no link in the about box");
        } else {
            ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            w.Settle(dialog);
            // Every pixel of the link's window: the text and the background it stands on.
            RECT client{};
            ::GetClientRect(link, &client);
            HDC dc = ::GetDC(link);
            RECT onDialog = dialogtest::ClientRectOf(dialog, link);
            HDC dialogDc = ::GetDC(dialog);
            background = ::GetPixel(dialogDc, onDialog.left - 2, (onDialog.top + onDialog.bottom) / 2);
            ::ReleaseDC(dialog, dialogDc);
            for (LONG y = 0; y < client.bottom; ++y)
                for (LONG x = 0; x < client.right; ++x) {
                    const COLORREF pixel = ::GetPixel(dc, x, y);
                    if (pixel != CLR_INVALID) strongest = std::max(strongest, Contrast(pixel, background));
                }
            ::ReleaseDC(link, dc);
        }
        w.Click(dialog, IDOK);
    });
    {
        AboutDlg dialog([](const std::wstring&) {});
        EXPECT_EQ(IDOK, dialog.DoModal(nullptr));
    }
    EXPECT_EQ("", watcher.Finish());
    ASSERT_NE(CLR_INVALID, background);
    // The contrast that text of this size needs to be read with ease.
    EXPECT_GE(strongest, 4.5) << "the link's strongest colour beside the dialog's "
                              << std::hex << background;
}

// The watch is set before the shell is asked, so the script's file cannot appear unseen. Each wait
// is limited to 60 seconds; a timeout or failed wait ends the loop, and the final check then
// reports the miss.
TEST(AboutDlg, TheShellOpensWhatTheLinkNames)
{
    // A command script stands for an address: the shell starts what it names, and the script
    // leaves a file behind as its trace.
    testsupport::TempDir dir;
    const std::wstring marker = dir / L"opened.txt";
    const std::wstring script = dir / L"open me.cmd";
    // The script writes "opened" into the marker file, whose path is quoted; the script's own name
    // contains a space.
    ASSERT_TRUE(testsupport::WriteFileBytes(script, "@echo opened> \"" + testsupport::Utf8(marker) + "\"\r\n"));
    // Each change of the folder's names wakes the wait; the file's appearance ends it.
    HANDLE changes = ::FindFirstChangeNotificationW(dir.Path().c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_NE(INVALID_HANDLE_VALUE, changes);
    OpenWithShell(script);
    while (::GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES &&
           ::WaitForSingleObject(changes, 60000) == WAIT_OBJECT_0)
        ::FindNextChangeNotification(changes);
    ::FindCloseChangeNotification(changes);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(marker.c_str())) << "the shell did not run the script";
}

} // namespace
