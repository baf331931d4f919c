// The dialog templates of the resource library: controls that would do nothing stay out of them,
// a control that only carries a stored value is there but never shown, and the buttons the
// dialogs answer are there.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "resource.h"

#include <string>

namespace {

enum class Presence { Absent, Hidden, Shown };

INT_PTR CALLBACK InertDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The control as the template makes it: absent, or present with or without WS_VISIBLE. A child
// template is made inside a hidden window of its own.
Presence ControlIn(int dialogId, int controlId)
{
    HWND host = ::CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 600, 600, nullptr, nullptr, nullptr, nullptr);
    HWND dialog = ::CreateDialogParamW(dialogtest::LexornModule(), MAKEINTRESOURCEW(dialogId), host, &InertDialogProc, 0);
    EXPECT_NE(nullptr, dialog) << "template " << dialogId;
    HWND control = dialog ? ::GetDlgItem(dialog, controlId) : nullptr;
    const Presence presence = !control ? Presence::Absent
                              : (::GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) ? Presence::Shown
                                                                                      : Presence::Hidden;
    if (dialog) ::DestroyWindow(dialog);
    ::DestroyWindow(host);
    return presence;
}

TEST(DialogTemplates, ControlsWithoutAMeaningAreLeftOutOrHidden)
{
    const struct {
        int dialog;
        int control;
        Presence expected;
    } cases[] = {
        {IDD_NEW_FOLDER, 1137, Presence::Absent},   // buttons that would do nothing
        {IDD_SELECT_FILES, 1200, Presence::Absent},
        {IDD_COMMENT, 1211, Presence::Absent},
        {IDD_COMMENT, 1212, Presence::Absent},
        {IDD_COMMENT, 1213, Presence::Absent},
        {IDD_COMMENT, 1214, Presence::Absent},
        {IDD_OPEN_WITH, 1116, Presence::Absent},     // a fourth way of opening that means nothing
        {IDD_ADD_FILES, IDC_ADD_OPTION_BIT5, Presence::Hidden},     // only carries its stored bit
        {IDD_ADD_DROPPED, IDC_DROP_OPTION_BIT5, Presence::Hidden},
        {IDD_DELETE, IDC_DELETE_CONFIRM, Presence::Shown},         // ends the dialog like OK
        {IDD_DELETE, IDOK, Presence::Shown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(c.expected), static_cast<int>(ControlIn(c.dialog, c.control)))
            << "control " << c.control << " of template " << c.dialog;
}

} // namespace
