// The password dialogs from the real resource library: the decryption dialog's three answers
// and the typed password, the encryption dialog's checks of the two entries, masking, and the
// dialog-open flag while either is up.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "dialogs/DecryptDlg.h"
#include "dialogs/DialogServices.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/EncryptDlg.h"
#include "framework/Module.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"

#include <memory>

using dialogtest::Watcher;

namespace {

// The two dialogs are told apart by a control that only their own template holds.
bool IsDecryptDialog(HWND dialog) { return ::GetDlgItem(dialog, IDC_ENTER_PASSWORD_EDIT) != nullptr; }
bool IsEncryptDialog(HWND dialog) { return ::GetDlgItem(dialog, IDC_SET_PASSWORD_CONFIRM) != nullptr; }

wchar_t MaskChar(HWND dialog, int id)
{
    // EM_GETPASSWORDCHAR gives 0 while the edit shows its text plainly, and the masking character
    // otherwise.
    return static_cast<wchar_t>(::SendMessageW(::GetDlgItem(dialog, id), EM_GETPASSWORDCHAR, 0, 0));
}

bool IsChecked(HWND dialog, int id)
{
    // Only BST_CHECKED counts, so an indeterminate state reads as unchecked.
    return ::SendMessageW(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Clicks a check box the way the user does: its state flips, then the dialog hears of it.
void ToggleCheck(Watcher& w, HWND dialog, int id)
{
    // BM_SETCHECK alone sends the dialog no notification. The Click that follows is what lets the
    // dialog's handler see the new state.
    HWND box = ::GetDlgItem(dialog, id);
    ::SendMessageW(box, BM_SETCHECK, IsChecked(dialog, id) ? BST_UNCHECKED : BST_CHECKED, 0);
    w.Click(dialog, id);
}

TEST(DecryptDlg, ReturnsTheButtonsCodeAndThePasswordTypedBeforeOk)
{
    struct Case {
        int press;
        const wchar_t* typed;
        INT_PTR code;
        const wchar_t* password;
    };
    // Codes 1, 2 and 5 belong to OK, Cancel and Skip. Text is typed in every case, but the
    // password is kept only when the dialog ends through OK.
    const Case cases[] = {
        {IDOK, L"s3cret \x00e9\x4e2d", 1, L"s3cret \x00e9\x4e2d"},
        {IDOK, L"", 1, L""},   // an empty password is the engine's to refuse
        {IDCANCEL, L"typed", 2, L""},
        {IDC_ENTER_PASSWORD_SKIP, L"typed", 5, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        // Written by the script while the dialog is up. It is checked only after the dialog
        // object's scope has ended, together with the flag having fallen.
        bool flagWhileOpen = false;
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialog(IsDecryptDialog);
            if (!dialog) return;
            flagWhileOpen = IsDialogOpen();
            w.Type(dialog, IDC_ENTER_PASSWORD_EDIT, c.typed);
            w.Click(dialog, c.press);
        });
        {
            DecryptDlg dialog(L"C:\\archives\\a.7z", false);
            // No owner is given, so the watcher finds the dialog through the thread that runs it.
            INT_PTR code = dialog.DoModal(nullptr);
            EXPECT_EQ(watcher.Finish(), "");
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(dialog.GetPassword(), c.password);
        }
        EXPECT_TRUE(flagWhileOpen);
        EXPECT_FALSE(IsDialogOpen());
    }
}

TEST(DecryptDlg, StartsMaskedAndTheCheckBoxRevealsAndMasksAgain)
{
    // revealed starts at 1 and the other two at 0. If the script never gets to its reads, the
    // checks below then fail instead of passing by chance.
    wchar_t atStart = 0, revealed = 1, maskedAgain = 0;
    bool checkedAtStart = false;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsDecryptDialog);
        if (!dialog) return;
        checkedAtStart = IsChecked(dialog, IDC_ENTER_PASSWORD_HIDE);
        atStart = MaskChar(dialog, IDC_ENTER_PASSWORD_EDIT);
        ToggleCheck(w, dialog, IDC_ENTER_PASSWORD_HIDE);
        // Called only for its wait: the flip has been handled once it returns, so the next read
        // sees the mask the handler set. Its result is ignored.
        w.StillOpen(dialog);
        revealed = MaskChar(dialog, IDC_ENTER_PASSWORD_EDIT);
        ToggleCheck(w, dialog, IDC_ENTER_PASSWORD_HIDE);
        w.StillOpen(dialog);
        maskedAgain = MaskChar(dialog, IDC_ENTER_PASSWORD_EDIT);
        w.Click(dialog, IDCANCEL);
    });
    DecryptDlg dialog(L"a.7z", false);
    // 2 is Cancel's code, the button the script ends with.
    EXPECT_EQ(dialog.DoModal(nullptr), 2);
    EXPECT_EQ(watcher.Finish(), "");
    EXPECT_TRUE(checkedAtStart);
    EXPECT_NE(atStart, 0);
    EXPECT_EQ(revealed, 0);
    EXPECT_EQ(maskedAgain, atStart);
}

TEST(DecryptDlg, AfterAWrongPasswordTheTitleSaysSoAndTheShortenedPathIsNamed)
{
    std::wstring longPath = L"C:\\";
    // Twenty folders of 28 or 29 characters each, plus the drive and file name, make a
    // 583-character path. That is long enough for the dialog to have to shorten it.
    for (int i = 0; i < 20; ++i) longPath += L"a rather long folder name " + std::to_wstring(i) + L"\\";
    longPath += L"archive.7z";
    struct Case {
        bool showName;
        std::wstring path;
    };
    // Without showName, neither the title nor the prompt mentions the path. With it, the title is
    // the wrong-password caption and the prompt is the entered-password text, then the path, then
    // the suffix.
    const Case cases[] = {{false, L"C:\\a.7z"}, {true, L"C:\\a.7z"}, {true, longPath}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::wstring title, line;
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialog(IsDecryptDialog);
            if (!dialog) return;
            title = dialogtest::WindowText(dialog);
            line = dialogtest::WindowText(::GetDlgItem(dialog, IDC_ENTER_PASSWORD_PROMPT));
            w.Click(dialog, IDOK);
        });
        DecryptDlg dialog(c.path, c.showName);
        EXPECT_EQ(dialog.DoModal(nullptr), 1);
        EXPECT_EQ(watcher.Finish(), "");
        std::wstring wrongTitle = dialogs::LoadText(IDS_WRONG_PASSWORD_CAPTION);
        if (!c.showName) {
            EXPECT_NE(title, wrongTitle);
            EXPECT_EQ(line.find(c.path), std::wstring::npos);
            continue;
        }
        EXPECT_EQ(title, wrongTitle);
        std::wstring suffix = dialogs::LoadText(IDS_PASSWORD_NAME_SUFFIX);
        // Formatting with an empty argument gives the prompt's text before the path. Whatever lies
        // between that start and the suffix is the path as the dialog shows it.
        std::wstring start = dialogs::FormatText(IDS_ENTER_PASSWORD_FOR, {L""});
        ASSERT_GE(line.size(), start.size() + suffix.size());
        EXPECT_EQ(line.substr(0, start.size()), start);
        EXPECT_EQ(line.substr(line.size() - suffix.size()), suffix);
        std::wstring shown = line.substr(start.size(), line.size() - start.size() - suffix.size());
        if (c.path == longPath) {
            EXPECT_NE(shown.find(L"..."), std::wstring::npos) << testing::PrintToString(shown);
            EXPECT_LT(shown.size(), longPath.size());
            // The last 10 characters are exactly "archive.7z", so the shortening has kept the file
            // name whole.
            EXPECT_EQ(shown.substr(shown.size() - 10), L"archive.7z");
        } else {
            EXPECT_EQ(shown, c.path);
        }
    }
}

TEST(DecryptDlg, WithoutTheSkipOfferedOnlyOkAndCancelAreThereAndEndTheRowWhereSkipDid)
{
    struct Shown {
        bool skipShown = false;
        bool openAfterSkipCommand = false;
        RECT ok{}, cancel{}, skip{};
    };
    // Index 0 holds the run with Skip offered and index 1 the run without it.
    Shown shown[2];
    for (bool offer : {true, false}) {
        SCOPED_TRACE(offer);
        Shown& s = shown[offer ? 0 : 1];
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialog(IsDecryptDialog);
            if (!dialog) return;
            s.skipShown = ::IsWindowVisible(::GetDlgItem(dialog, IDC_ENTER_PASSWORD_SKIP)) != FALSE;
            s.ok = dialogtest::ClientRectOf(dialog, ::GetDlgItem(dialog, IDOK));
            s.cancel = dialogtest::ClientRectOf(dialog, ::GetDlgItem(dialog, IDCANCEL));
            s.skip = dialogtest::ClientRectOf(dialog, ::GetDlgItem(dialog, IDC_ENTER_PASSWORD_SKIP));
            if (!offer) {
                // The skip's mnemonic, or a command that names it, leaves the question open.
                w.Command(dialog, IDC_ENTER_PASSWORD_SKIP);
                // The posted command is handled before StillOpen returns, so true means the hidden
                // Skip was ignored rather than still waiting in the queue.
                s.openAfterSkipCommand = w.StillOpen(dialog);
            }
            w.Click(dialog, IDCANCEL);
        });
        DecryptDlg dialog(L"C:\\archives\\a.7z", false);
        // Must be called before DoModal, because the layout is decided when the dialog opens.
        dialog.OfferSkip(offer);
        EXPECT_EQ(dialog.DoModal(nullptr), 2);
        EXPECT_EQ(watcher.Finish(), "");
    }
    const Shown& with = shown[0];
    const Shown& without = shown[1];
    EXPECT_TRUE(with.skipShown);
    EXPECT_FALSE(without.skipShown);
    EXPECT_TRUE(without.openAfterSkipCommand);
    // Without Skip, Cancel moves right into Skip's place. OK keeps the same distance to Cancel,
    // and both stay on the same row.
    EXPECT_EQ(without.cancel.right, with.skip.right) << "Cancel ends the row where Skip did";
    EXPECT_EQ(without.cancel.left - without.ok.left, with.cancel.left - with.ok.left) << "OK keeps its place beside it";
    EXPECT_EQ(without.ok.top, with.ok.top);
    EXPECT_EQ(without.cancel.top, with.cancel.top);
}

TEST(DecryptDlg, WithoutItsTemplateGivesMinusOne)
{
    // The test program's own module holds no dialog template, so DoModal cannot build the dialog.
    HINSTANCE previous = fw::GetModule().SetResourceInstance(::GetModuleHandleW(nullptr));
    INT_PTR code = 0;
    {
        DecryptDlg dialog(L"a.7z", true);
        code = dialog.DoModal(nullptr);
    }
    // Restored before the checks, so a failing check cannot leave later tests loading resources
    // from the wrong module.
    fw::GetModule().SetResourceInstance(previous);
    EXPECT_EQ(code, -1);
    // The flag must not stay raised after a dialog that never opened.
    EXPECT_FALSE(IsDialogOpen());
}

// A refused OK shows a warning over the dialog; the watcher reads it and closes it.
std::wstring ReadAndCloseWarning(Watcher& w, HWND owner)
{
    // The warning is recognised by its owner being the refusing dialog. The dialog itself is
    // passed as skip so it is never taken for the warning.
    HWND warning = w.WaitForDialog([owner](HWND dialog) { return ::GetWindow(dialog, GW_OWNER) == owner; }, owner);
    if (!warning) return L"(none)";
    std::wstring text;
    // The last non-empty static text is taken as the message.
    for (const std::wstring& shown : dialogtest::StaticTexts(warning))
        if (!shown.empty()) text = shown;
    // The warning must carry the program name as its caption.
    if (dialogtest::WindowText(warning) != dialogs::LoadText(IDS_PROGRAM_NAME)) w.Fail("caption");
    ::PostMessageW(warning, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The script moves on only once the warning is gone, so its later reads see the dialog again
    // and not the box over it.
    w.WaitUntilGone(warning);
    return text;
}

TEST(EncryptDlg, RefusesEntriesThatDifferOrAreEmptyAndKeepsThem)
{
    struct Case {
        const wchar_t* password;
        const wchar_t* confirmation;
        int message;
    };
    const Case cases[] = {
        {L"Secret", L"secret", IDS_PASSWORDS_DIFFER},   // letter case counts
        {L"secret", L"", IDS_PASSWORDS_DIFFER},
        {L"", L"secret", IDS_PASSWORDS_DIFFER},
        {L"", L"", IDS_PASSWORD_EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.password) + L"|" + c.confirmation));
        // Reset to 0 in every case while the script checks AES256. The last check can then prove
        // that a refusal stored no method.
        dialogs::SetEncryptionMethodSetting(0);
        std::wstring warning, keptPassword, keptConfirmation;
        bool openAfterRefusal = false, methodKept = false;
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialog(IsEncryptDialog);
            if (!dialog) return;
            w.Type(dialog, IDC_SET_PASSWORD_EDIT, c.password);
            w.Type(dialog, IDC_SET_PASSWORD_CONFIRM, c.confirmation);
            ::SendMessageW(::GetDlgItem(dialog, IDC_SET_PASSWORD_METHOD_STANDARD), BM_SETCHECK, BST_UNCHECKED, 0);
            ::SendMessageW(::GetDlgItem(dialog, IDC_SET_PASSWORD_METHOD_AES256), BM_SETCHECK, BST_CHECKED, 0);
            // Every case is one the dialog refuses, so OK must raise a warning instead of ending
            // the dialog.
            w.Click(dialog, IDOK);
            warning = ReadAndCloseWarning(w, dialog);
            openAfterRefusal = w.StillOpen(dialog);
            keptPassword = dialogtest::WindowText(::GetDlgItem(dialog, IDC_SET_PASSWORD_EDIT));
            keptConfirmation = dialogtest::WindowText(::GetDlgItem(dialog, IDC_SET_PASSWORD_CONFIRM));
            methodKept = IsChecked(dialog, IDC_SET_PASSWORD_METHOD_AES256);
            w.Click(dialog, IDCANCEL);
        });
        EncryptDlg dialog(true);
        // The dialog ends through the script's Cancel, which gives false even after the refusal.
        EXPECT_FALSE(dialog.DoModal());
        EXPECT_EQ(watcher.Finish(), "");
        EXPECT_EQ(warning, dialogs::LoadText(c.message));
        EXPECT_TRUE(openAfterRefusal);
        EXPECT_EQ(keptPassword, c.password);
        EXPECT_EQ(keptConfirmation, c.confirmation);
        EXPECT_TRUE(methodKept);
        // Nothing typed is handed out, because the dialog never ended through OK.
        EXPECT_EQ(dialog.GetPassword(), L"");
        EXPECT_EQ(dialogs::GetEncryptionMethodSetting(), 0);   // nothing stored without OK
    }
}

TEST(EncryptDlg, AcceptsTwoEqualEntriesAndStoresTheChosenMethod)
{
    for (int method : {1, 0}) {
        SCOPED_TRACE(method);
        // The dialog is started from the other setting so that choosing must change it. For method
        // 1, setting 0 shows Standard checked, the script checks AES256, and 1 must be stored
        // afterwards.
        dialogs::SetEncryptionMethodSetting(1 - method);
        bool presetShown = false, flagWhileOpen = false;
        std::wstring label;
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialog(IsEncryptDialog);
            if (!dialog) return;
            flagWhileOpen = IsDialogOpen();
            label = dialogtest::WindowText(::GetDlgItem(dialog, IDC_SET_PASSWORD_LABEL));
            int preset = method == 1 ? IDC_SET_PASSWORD_METHOD_STANDARD : IDC_SET_PASSWORD_METHOD_AES256;
            presetShown = IsChecked(dialog, preset);
            int chosen = method == 1 ? IDC_SET_PASSWORD_METHOD_AES256 : IDC_SET_PASSWORD_METHOD_STANDARD;
            ::SendMessageW(::GetDlgItem(dialog, preset), BM_SETCHECK, BST_UNCHECKED, 0);
            ::SendMessageW(::GetDlgItem(dialog, chosen), BM_SETCHECK, BST_CHECKED, 0);
            w.Type(dialog, IDC_SET_PASSWORD_EDIT, L"pa ss\x00e9");
            w.Type(dialog, IDC_SET_PASSWORD_CONFIRM, L"pa ss\x00e9");
            w.Click(dialog, IDOK);
        });
        {
            // Scoped so the dialog object is gone before the flag is checked below.
            EncryptDlg dialog(true);
            EXPECT_TRUE(dialog.DoModal());
            EXPECT_EQ(watcher.Finish(), "");
            EXPECT_EQ(dialog.GetPassword(), L"pa ss\x00e9");
        }
        EXPECT_TRUE(presetShown);
        EXPECT_TRUE(flagWhileOpen);
        EXPECT_FALSE(IsDialogOpen());
        EXPECT_EQ(label, dialogs::LoadText(IDS_PASSWORD_LABEL_WITH_METHOD));
        EXPECT_EQ(dialogs::GetEncryptionMethodSetting(), method);
    }
}

TEST(EncryptDlg, UncheckingTheBoxRevealsBothEntries)
{
    // Same initial values as in the decryption test: unread values fail the checks instead of
    // passing.
    wchar_t atStart[2] = {}, revealed[2] = {1, 1}, maskedAgain[2] = {};
    const int edits[2] = {IDC_SET_PASSWORD_EDIT, IDC_SET_PASSWORD_CONFIRM};
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsEncryptDialog);
        if (!dialog) return;
        for (int i = 0; i < 2; ++i) atStart[i] = MaskChar(dialog, edits[i]);
        ToggleCheck(w, dialog, IDC_SET_PASSWORD_HIDE);
        w.StillOpen(dialog);
        for (int i = 0; i < 2; ++i) revealed[i] = MaskChar(dialog, edits[i]);
        ToggleCheck(w, dialog, IDC_SET_PASSWORD_HIDE);
        w.StillOpen(dialog);
        for (int i = 0; i < 2; ++i) maskedAgain[i] = MaskChar(dialog, edits[i]);
        w.Click(dialog, IDCANCEL);
    });
    // This is built without the method choice. The hide box still governs both entries.
    EncryptDlg dialog(false);
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ(watcher.Finish(), "");
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(atStart[i], 0);
        EXPECT_EQ(revealed[i], 0);
        EXPECT_EQ(maskedAgain[i], atStart[i]);
    }
}

TEST(EncryptDlg, WithoutTheMethodChoiceTheButtonsSitSideBySideAndTheDialogIsShorter)
{
    struct Layout {
        RECT window{}, ok{}, cancel{}, okOnScreen{};
        bool methodVisible = false;
        std::wstring label;
    };
    Layout layouts[2];
    for (bool showMethod : {true, false}) {
        // Index 0 holds the layout with the method choice and index 1 the layout without it.
        Layout& layout = layouts[showMethod ? 0 : 1];
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialog(IsEncryptDialog);
            if (!dialog) return;
            ::GetWindowRect(dialog, &layout.window);
            layout.ok = dialogtest::ClientRectOf(dialog, ::GetDlgItem(dialog, IDOK));
            ::GetWindowRect(::GetDlgItem(dialog, IDOK), &layout.okOnScreen);
            layout.cancel = dialogtest::ClientRectOf(dialog, ::GetDlgItem(dialog, IDCANCEL));
            layout.label = dialogtest::WindowText(::GetDlgItem(dialog, IDC_SET_PASSWORD_LABEL));
            for (int id :
                 {IDC_SET_PASSWORD_METHOD_LABEL, IDC_SET_PASSWORD_METHOD_STANDARD, IDC_SET_PASSWORD_METHOD_AES256})
                layout.methodVisible = layout.methodVisible || ::IsWindowVisible(::GetDlgItem(dialog, id));
            w.Click(dialog, IDCANCEL);
        });
        EncryptDlg dialog(showMethod);
        EXPECT_FALSE(dialog.DoModal());
        EXPECT_EQ(watcher.Finish(), "");
    }
    const Layout& with = layouts[0];
    const Layout& without = layouts[1];
    EXPECT_TRUE(with.methodVisible);
    EXPECT_FALSE(without.methodVisible);
    EXPECT_EQ(with.label, dialogs::LoadText(IDS_PASSWORD_LABEL_WITH_METHOD));
    EXPECT_EQ(without.label, dialogs::LoadText(IDS_PASSWORD_LABEL_PLAIN));
    int width = without.window.right - without.window.left;
    // Without the choice, the 10-pixel gap between the buttons is centred on half the window's
    // width. For a width of 300, OK ends at 145 and Cancel starts at 155, with both buttons the
    // same width.
    EXPECT_EQ(without.ok.right, width / 2 - 5);
    EXPECT_EQ(without.cancel.left, without.ok.right + 10);
    EXPECT_EQ(without.cancel.top, without.ok.top);
    EXPECT_EQ(without.ok.top, with.ok.top);
    EXPECT_EQ(without.cancel.right - without.cancel.left, without.ok.right - without.ok.left);
    EXPECT_LT(without.window.bottom - without.window.top, with.window.bottom - with.window.top);
    // The shortened window ends 10 pixels below OK's bottom edge on the screen.
    EXPECT_EQ(without.window.bottom, without.okOnScreen.bottom + 10);
}

} // namespace

namespace {

TEST(DialogOpenGuard, CountsTheOpenDialogsAndFallsWhenTheLastGoes)
{
    // A precondition: the tests before this one must have left no dialog counted as open.
    ASSERT_FALSE(IsDialogOpen());
    {
        DialogOpenGuard outer;
        {
            DialogOpenGuard inner;
            EXPECT_TRUE(IsDialogOpen());
        }
        EXPECT_TRUE(IsDialogOpen()) << "the inner dialog went while the outer is still open";
        {
            // Dialogs need not go in the order they came.
            auto second = std::make_unique<DialogOpenGuard>();
            auto third = std::make_unique<DialogOpenGuard>();
            // The earlier guard goes first while the later one and the outer one are still alive,
            // so the flag must stay up.
            second.reset();
            EXPECT_TRUE(IsDialogOpen());
            third.reset();
            EXPECT_TRUE(IsDialogOpen());
        }
    }
    // The flag falls only after the outer guard, the last one alive, is gone.
    EXPECT_FALSE(IsDialogOpen());
    // A lowering without its raising is ignored: the next dialog still raises the flag, and its
    // end lowers it.
    ClearDialogOpenFlag();
    {
        DialogOpenGuard next;
        EXPECT_TRUE(IsDialogOpen());
    }
    EXPECT_FALSE(IsDialogOpen());
}

} // namespace
