// The laid-out message box from the real resource library: its buttons end it with their
// command ids, the check command only toggles, Cancel asks the cancel check, and the parts
// are laid out in rows.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "dialogs/CustomMessageBox.h"
#include "framework/Module.h"
#include "resource.h"

#include <boost/make_shared.hpp>

using dialogtest::Watcher;

namespace {

// Short names for the answer ids that have no standard command id.
constexpr int kYesToAll = IDC_ANSWER_YES_TO_ALL;
constexpr int kNoToAll = IDC_ANSWER_NO_TO_ALL;
constexpr int kNewerOnly = IDC_ANSWER_NEWER_ONLY;

// The overwrite question with both files, as the extraction asks it.
ControlList OverwriteQuestion()
{
    // Each call builds fresh parts: a question icon and text, then two pairs of file icon and
    // size, then six buttons; the flag is set on the third button and on the sixth.
    return {boost::make_shared<Icon>(Icon::Question), boost::make_shared<CText>(L"The destination already holds a.txt", true),
            boost::make_shared<CEmptyLine>(5), boost::make_shared<CText>(L"Do you want to replace the existing file", true),
            boost::make_shared<Icon>(std::wstring(L"C:\\a.txt")), boost::make_shared<CText>(L"10 bytes", true),
            boost::make_shared<CEmptyLine>(5), boost::make_shared<CText>(L"with this one?", true),
            boost::make_shared<Icon>(std::wstring(L"C:\\a.txt")), boost::make_shared<CText>(L"20 bytes", true),
            boost::make_shared<CEmptyLine>(20),
            boost::make_shared<CCustomButton>(IDYES), boost::make_shared<CCustomButton>(kYesToAll),
            boost::make_shared<CCustomButton>(kNewerOnly, true),
            boost::make_shared<CCustomButton>(IDNO), boost::make_shared<CCustomButton>(kNoToAll),
            boost::make_shared<CCustomButton>(IDCANCEL, true)};
}

// A hand icon and the message, a gap of 5, then OK and Cancel.
ControlList ErrorQuestion(const std::wstring& message)
{
    return {boost::make_shared<Icon>(Icon::Hand), boost::make_shared<CText>(message, true),
            boost::make_shared<CEmptyLine>(5), boost::make_shared<CCustomButton>(IDOK),
            boost::make_shared<CCustomButton>(IDCANCEL, true)};
}

bool IsCustomBox(HWND dialog)
{
    // Only the custom box has the font-source control, so this tells it apart from the thread's
    // other dialogs.
    return ::GetDlgItem(dialog, IDC_CUSTOM_BOX_FONT_SOURCE) != nullptr;
}

TEST(CustomMessageBox, EveryAnswerButtonEndsTheBoxWithItsCommandId)
{
    struct Case {
        ControlList parts;
        int press;
        const wchar_t* caption;
    };
    // Each case names the button to press and the caption it must show; an "&" in a caption marks
    // a mnemonic, as written in the resource.
    const Case cases[] = {
        {OverwriteQuestion(), IDYES, L"&Yes"},        {OverwriteQuestion(), IDNO, L"&No"},
        {OverwriteQuestion(), IDCANCEL, L"Cancel"},   {OverwriteQuestion(), kYesToAll, L"Yes to &All"},
        {OverwriteQuestion(), kNoToAll, L"N&o to All"}, {OverwriteQuestion(), kNewerOnly, L"&Newer to All"},
        {ErrorQuestion(L"a.bin is compressed with a method that is not supported."), IDOK, L"OK"},
        {ErrorQuestion(L"a.bin is compressed with a method that is not supported."), IDCANCEL, L"Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        std::wstring caption, title;
        RECT buttonRect{}, client{};
        Watcher watcher([&](Watcher& w) {
            HWND box = w.WaitForDialog(IsCustomBox);
            if (!box) return;
            title = dialogtest::WindowText(box);
            // When the button is not visible, caption stays empty and the caption check fails,
            // while Click records its own failure and still posts the command.
            HWND button = dialogtest::VisibleChild(box, c.press);
            if (button) {
                caption = dialogtest::WindowText(button);
                buttonRect = dialogtest::ClientRectOf(box, button);
                ::GetClientRect(box, &client);
            }
            w.Click(box, c.press);
        });
        CustomMessageBox box(L"Ravo question", c.parts);
        // With no parent, DoModal blocks this thread until a command ends the box, and it returns
        // that command's id.
        INT_PTR result = box.DoModal(nullptr);
        EXPECT_EQ(watcher.Finish(), "");
        EXPECT_EQ(result, c.press);
        EXPECT_EQ(title, L"Ravo question");
        EXPECT_EQ(caption, c.caption);
        // The button lies inside the box.
        EXPECT_GE(buttonRect.left, 0);
        EXPECT_LE(buttonRect.right, client.right);
        EXPECT_LE(buttonRect.bottom, client.bottom);
    }
}

TEST(CustomMessageBox, CheckCommandOnlyTogglesTheCheckState)
{
    bool openAfterFirst = false, openAfterSecond = false, openAfterThird = false;
    Watcher watcher([&](Watcher& w) {
        HWND box = w.WaitForDialog(IsCustomBox);
        if (!box) return;
        // Command posts WM_COMMAND without a control handle. StillOpen waits until the box has
        // taken the message before it looks, so a close caused by the command would be seen.
        w.Command(box, IDC_CUSTOM_BOX_CHECK);
        openAfterFirst = w.StillOpen(box);
        w.Command(box, IDC_CUSTOM_BOX_CHECK);
        openAfterSecond = w.StillOpen(box);
        w.Command(box, IDC_CUSTOM_BOX_CHECK);
        openAfterThird = w.StillOpen(box);
        w.Click(box, IDOK);
    });
    CustomMessageBox box(L"Ravo", ErrorQuestion(L"message"));
    EXPECT_EQ(box.DoModal(nullptr), IDOK);
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_TRUE(openAfterFirst);
    EXPECT_TRUE(openAfterSecond);
    EXPECT_TRUE(openAfterThird);
    EXPECT_TRUE(box.GetCheckState());   // toggled three times
}

TEST(CustomMessageBox, CancelEndsTheBoxOnlyWhenTheCancelCheckAgrees)
{
    int asked = 0;
    bool allow = false;
    bool openAfterButton = false, openAfterEscape = false, openAfterClose = false;
    Watcher watcher([&](Watcher& w) {
        HWND box = w.WaitForDialog(IsCustomBox);
        if (!box) return;
        w.Click(box, IDCANCEL);
        openAfterButton = w.StillOpen(box);
        ::PostMessageW(box, WM_KEYDOWN, VK_ESCAPE, 0);
        ::PostMessageW(::GetFocus() ? ::GetFocus() : dialogtest::VisibleChild(box, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
        // Escape was posted both to the box and to the focused window. When GetFocus on this
        // thread gives null, the OK button receives it instead, since a key message reaches a
        // dialog through a control. Neither path may end the box.
        openAfterEscape = w.StillOpen(box);
        ::PostMessageW(box, WM_CLOSE, 0, 0);
        openAfterClose = w.StillOpen(box);
        // allow is set before the last close; the check lambda runs on the dialog's thread and
        // reads it when that WM_CLOSE arrives.
        allow = true;
        ::PostMessageW(box, WM_CLOSE, 0, 0);
    });
    CustomMessageBox box(L"Ravo", ErrorQuestion(L"message"), [&] {
        ++asked;
        return allow;
    });
    EXPECT_EQ(box.DoModal(nullptr), IDCANCEL);
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_TRUE(openAfterButton);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_TRUE(openAfterClose);
    // The Cancel button, the first WM_CLOSE and the final WM_CLOSE each ask once, which makes at
    // least 3; the Escape keys may add more.
    EXPECT_GE(asked, 3);
}

// No cancel check is passed, so nothing can refuse the close, and WM_CLOSE ends the box with
// IDCANCEL.
TEST(CustomMessageBox, WithoutCancelCheckTheCloseBoxCancels)
{
    Watcher watcher([&](Watcher& w) {
        HWND box = w.WaitForDialog(IsCustomBox);
        if (box) ::PostMessageW(box, WM_CLOSE, 0, 0);
    });
    CustomMessageBox box(L"Ravo", OverwriteQuestion());
    EXPECT_EQ(box.DoModal(nullptr), IDCANCEL);
    EXPECT_EQ(watcher.Finish(), "");
}

TEST(CustomMessageBox, ButtonsOfARowStandAsAGroupInTheMiddle)
{
    RECT window{}, first{}, second{};
    Watcher watcher([&](Watcher& w) {
        HWND box = w.WaitForDialog(IsCustomBox);
        if (!box) return;
        ::GetWindowRect(box, &window);
        HWND ok = dialogtest::VisibleChild(box, IDOK), cancel = dialogtest::VisibleChild(box, IDCANCEL);
        if (ok && cancel) {
            first = dialogtest::ClientRectOf(box, ok);
            second = dialogtest::ClientRectOf(box, cancel);
        }
        w.Click(box, IDOK);
    });
    CustomMessageBox box(L"Ravo", {boost::make_shared<CCustomButton>(IDOK), boost::make_shared<CCustomButton>(IDCANCEL, true)});
    EXPECT_EQ(box.DoModal(nullptr), IDOK);
    EXPECT_EQ(watcher.Finish(), "");
    // width is the box's window width, not its client width.
    int width = window.right - window.left;
    // Two 75-pixel buttons with a 10-pixel gap make a group 160 wide; centred, the first button
    // starts at width/2 - 80, and the second at first.left + 75 + 10.
    EXPECT_EQ(first.left, width / 2 - 80);
    EXPECT_EQ(second.left, first.left + 85);
    EXPECT_EQ(first.right - first.left, 75);
    EXPECT_EQ(first.bottom - first.top, 23);
    EXPECT_EQ(first.top, second.top);
}

TEST(CustomMessageBox, LongTextWrapsAndTheIconBesideItIsCentred)
{
    std::wstring longText;
    for (int i = 0; i < 300; ++i) longText += L"word" + std::to_wstring(i) + L" ";
    RECT icon{}, text{}, client{}, desktop{};
    int texts = 0;
    Watcher watcher([&](Watcher& w) {
        HWND box = w.WaitForDialog(IsCustomBox);
        if (!box) return;
        ::GetClientRect(box, &client);
        ::GetClientRect(::GetDesktopWindow(), &desktop);
        // Each visible static whose style has the SS_ICON bits counts as the icon, and every other
        // visible static counts as text; exactly one text must be found.
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child) || dialogtest::ClassName(child) != L"Static") continue;
            if (::GetWindowLongPtrW(child, GWL_STYLE) & SS_ICON) {
                icon = dialogtest::ClientRectOf(box, child);
            } else {
                text = dialogtest::ClientRectOf(box, child);
                ++texts;
            }
        }
        w.Click(box, IDOK);
    });
    CustomMessageBox box(L"Ravo", ErrorQuestion(longText));
    EXPECT_EQ(box.DoModal(nullptr), IDOK);
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_EQ(texts, 1);
    int iconHeight = icon.bottom - icon.top;
    EXPECT_GT(iconHeight, 0);
    // Wrapped at half the screen: several lines, no wider than that.
    EXPECT_LE(text.right - text.left, (desktop.right - desktop.left) / 2);
    // Three hundred words wrapped at half the screen must take more than three icon heights.
    EXPECT_GT(text.bottom - text.top, 3 * iconHeight);
    // The icon stands in the middle of the text's height, left of it with a gap of 10.
    EXPECT_NEAR((icon.top + icon.bottom) / 2, (text.top + text.bottom) / 2, 2);
    EXPECT_EQ(text.left, icon.right + 10);
    // The box holds the text.
    EXPECT_LT(text.bottom, client.bottom);
    EXPECT_LT(text.right, client.right);
}

// A path far wider than a line, as the question about a path too long to add shows it.
std::wstring UnbrokenPath()
{
    // There are 160 letters on each side of a backslash with no space, so only a break inside the
    // word can fit the path on a line.
    return L"C:\\data\\" + std::wstring(160, L'a') + L"\\" + std::wstring(160, L'b') + L"\\file.txt";
}

TEST(CustomMessageBox, AnUnbrokenPathWrapsWithinHalfTheWorkAreaAndIsShownWhole)
{
    const std::wstring message = L"The folder " + UnbrokenPath() + L" cannot be added.";
    RECT window{}, work{}, text{};
    std::vector<std::string> cut;
    Watcher watcher([&](Watcher& w) {
        HWND box = w.WaitForDialog(IsCustomBox);
        if (!box) return;
        ::GetWindowRect(box, &window);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        ::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTOPRIMARY), &monitor);
        work = monitor.rcWork;
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::IsWindowVisible(child) && dialogtest::WindowText(child) == message)
                text = dialogtest::ClientRectOf(box, child);
        // Lists every visible control whose text needs more width or more lines than the control
        // gives it; any entry means a part of the message is hidden.
        cut = dialogtest::TextsCutOff(box);
        w.Click(box, IDOK);
    });
    CustomMessageBox box(L"Path Too Long", ErrorQuestion(message));
    EXPECT_EQ(box.DoModal(nullptr), IDOK);
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_LE(text.right - text.left, (work.right - work.left) / 2);
    EXPECT_GT(text.bottom - text.top, 0);
    // On failure, the first cut-off control is named in the message.
    EXPECT_TRUE(cut.empty()) << (cut.empty() ? std::string() : cut.front());
    // The whole box lies on the screen.
    EXPECT_GE(window.left, work.left);
    EXPECT_LE(window.right, work.right);
    EXPECT_GE(window.top, work.top);
    EXPECT_LE(window.bottom, work.bottom);
}

TEST(CustomMessageBox, AnAmpersandInATextIsShownAsWrittenAndNotAsAMnemonic)
{
    const std::wstring message = L"The file C:\\R&D\\Q&&A.txt cannot be added.";
    bool found = false;
    LONG style = 0;
    std::vector<std::string> cut;
    Watcher watcher([&](Watcher& w) {
        HWND box = w.WaitForDialog(IsCustomBox);
        if (!box) return;
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (dialogtest::WindowText(child) == message) {
                found = true;
                style = ::GetWindowLongW(child, GWL_STYLE);
            }
        cut = dialogtest::TextsCutOff(box);
        w.Click(box, IDOK);
    });
    CustomMessageBox box(L"Path Too Long", ErrorQuestion(message));
    EXPECT_EQ(box.DoModal(nullptr), IDOK);
    EXPECT_EQ(watcher.Finish(), "");
    ASSERT_TRUE(found);
    // Without it the static draws "R&D" as an underlined D and "Q&&A" as "Q&A".
    EXPECT_NE(0, style & SS_NOPREFIX);
    EXPECT_TRUE(cut.empty()) << (cut.empty() ? std::string() : cut.front());
}

TEST(WrappedTextRect, TextIsNeverWiderThanItsWidthAndAWordWiderThanALineBreaksInside)
{
    // WrappedTextRect is measured directly on a memory DC with the default GUI font, at origin (7,
    // 11) and width 300.
    HDC dc = ::CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HGDIOBJ previous = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // The line height used to count lines in the results.
    const int line = metrics.tmHeight;
    const int width = 300;
    auto singleLineWidth = [&](const std::wstring& text) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    std::wstring words;
    for (int i = 0; i < 60; ++i) words += L"word" + std::to_wstring(i) + L" ";
    struct Case {
        const char* what;
        std::wstring text;
        bool oneLine;
    };
    const Case cases[] = {
        {"a short text", L"message", true},
        {"words", words, false},
        {"an unbroken path", UnbrokenPath(), false},
        {"a path in a sentence", L"The path " + UnbrokenPath() + L" is too long.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RECT rect = WrappedTextRect(dc, c.text, 7, 11, width);
        EXPECT_EQ(7, rect.left);
        EXPECT_EQ(11, rect.top);
        EXPECT_LE(rect.right - rect.left, width);
        if (c.oneLine) {
            // A short text takes exactly one line, and its width is its single-line extent.
            EXPECT_EQ(line, rect.bottom - rect.top);
            EXPECT_EQ(singleLineWidth(c.text), rect.right - rect.left);
        } else {
            // At least as many lines as the text is wide in lines of this width.
            const int lines = (singleLineWidth(c.text) + width - 1) / width;
            EXPECT_GE(rect.bottom - rect.top, lines * line);
        }
    }
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
}

TEST(CustomMessageBox, AnIconOfUnknownKindTakesNoSpace)
{
    RECT withIcon{}, withoutIcon{};
    // Kind 4 has no system icon (GetIcon gives null, as the next test checks), so it serves as the
    // box without an icon.
    for (int kind : {static_cast<int>(Icon::Hand), 4}) {
        RECT& text = kind == 4 ? withoutIcon : withIcon;
        Watcher watcher([&](Watcher& w) {
            HWND box = w.WaitForDialog(IsCustomBox);
            if (!box) return;
            for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                if (::IsWindowVisible(child) && dialogtest::WindowText(child) == L"message")
                    text = dialogtest::ClientRectOf(box, child);
            }
            w.Click(box, IDOK);
        });
        CustomMessageBox box(L"Ravo", {boost::make_shared<Icon>(kind), boost::make_shared<CText>(L"message", true),
                                       boost::make_shared<CCustomButton>(IDOK, true)});
        EXPECT_EQ(box.DoModal(nullptr), IDOK);
        EXPECT_EQ(watcher.Finish(), "");
    }
    // Without an icon the text starts at the margin of 20; with an icon it starts after the icon
    // plus the gap of 10, which puts it beyond 30.
    EXPECT_EQ(withoutIcon.left, 20);
    EXPECT_GT(withIcon.left, 20 + 10);
}

TEST(CustomMessageBox, AFileIconComesFromTheFileTypeAloneAndTheSystemIconsByKind)
{
    // The file need not exist.
    EXPECT_NE(Icon(std::wstring(L"C:\\no such folder\\report.txt")).GetIcon(), nullptr);
    // Kinds 0 to 3 each give a system icon; kind 4 gives none.
    for (int kind : {0, 1, 2, 3}) EXPECT_NE(Icon(kind).GetIcon(), nullptr) << kind;
    EXPECT_EQ(Icon(4).GetIcon(), nullptr);
}

TEST(CustomMessageBox, MissingTemplateGivesMinusOne)
{
    // Resources are switched to the executable, which the test expects to hold no template, so
    // DoModal fails with -1. The previous instance is restored before the check so later tests
    // load from the resource library again.
    HINSTANCE previous = fw::GetModule().SetResourceInstance(::GetModuleHandleW(nullptr));
    CustomMessageBox box(L"Ravo", ErrorQuestion(L"message"));
    INT_PTR result = box.DoModal(nullptr);
    fw::GetModule().SetResourceInstance(previous);
    EXPECT_EQ(result, -1);
}

} // namespace
