// The small dialogs: the rule for folder names in a table, and the new-folder, delete,
// save-sort, select-files and comment dialogs from the real resource library, pressed from a
// second thread.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "dialogs/CommentsDlg.h"
#include "dialogs/DeleteDlg.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/NewFolderDlg.h"
#include "dialogs/SaveSortDlg.h"
#include "dialogs/SelectFilesDlg.h"
#include "foundation/MessageBoxPresenter.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <string>
#include <vector>

using dialogtest::Watcher;

namespace {

// GetDlgItem finds only a direct child with the id.
bool HasControl(HWND dialog, int id) { return ::GetDlgItem(dialog, id) != nullptr; }

bool IsEnabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }

bool IsChecked(HWND dialog, int id)
{
    // Only BST_CHECKED counts, so an indeterminate box reads as not checked.
    return ::SendMessageW(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Clicks a radio button or check box the way the user does: its state changes, then the dialog
// hears of it.
void ClickButton(Watcher& w, HWND dialog, int id)
{
    ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
    w.Settle(dialog);
}

// The system's message box (not one of the program's dialogs) that names the text.
HWND WaitForMessageBox(Watcher& w, const std::wstring& text, HWND skip)
{
    // Whole-string equality against each static text of a dialog, so a message that merely
    // contains the text does not match; skip is handed on to WaitForDialog unchanged.
    return w.WaitForDialog(
        [&](HWND box) {
            for (const std::wstring& shown : dialogtest::StaticTexts(box))
                if (shown == text) return true;
            return false;
        },
        skip);
}

TEST(FolderNames, NamesNoFolderOnWindowsCanHaveAreRefused)
{
    struct Case {
        const wchar_t* name;
        bool invalid;
    };
    // The table expects a device name to be refused before any extension, judged by the part
    // before the first dot: "con.txt.bak" is refused, while "com10", "com0", "lpt" and "nul2" are
    // accepted because they are not exactly such a name.
    const Case cases[] = {
        // accepted
        {L"docs", false}, {L"com10", false}, {L".a", false}, {L"nul2", false}, {L"a b", false},
        {L"con_x", false}, {L"lpt", false}, {L"com0", false}, {L"\x00e9t\x00e9 \x6587", false}, {L"a.b.c", false},
        // empty, only blanks and dots, trailing blank or dot
        {L"", true}, {L" ", true}, {L"..", true}, {L". .", true}, {L"name ", true}, {L"name.", true},
        {L"a. ", true},
        // characters a name cannot hold
        {L"a?b", true}, {L"a*", true}, {L"a:b", true}, {L"a\"b", true}, {L"a/b", true}, {L"a\\b", true},
        {L"a|b", true}, {L"<a>", true}, {L"tab\there", true}, {L"\x1f", true},
        // device names, also before an extension or several
        {L"CON", true}, {L"con.txt", true}, {L"con.txt.bak", true}, {L"Lpt1", true}, {L"NUL", true},
        {L"nul.anything", true}, {L"aux.x", true}, {L"PRN", true}, {L"com9.tar.gz", true}, {L"con .txt", true},
    };
    // On a failure each case is reported under its own name in UTF-8, so the failing entry can be
    // seen.
    for (const Case& c : cases)
        EXPECT_EQ(c.invalid, IsInvalidFolderName(c.name)) << testsupport::Utf8(c.name);
}

// Types each name in turn and presses OK: a refused name brings up the message, after which the
// dialog stays open with the name as typed; the first accepted name ends it.
struct NewFolderRun {
    bool ended = false;
    std::wstring name;
    std::wstring location;
    // Starts true, so if the dialog never appears the test's expectation of a disabled OK fails.
    bool okEnabledWhenEmpty = true;
    // Filled only after the refusal message was found, so a missing box leaves the name out.
    std::vector<std::wstring> refusals;   // names the message was shown for, in order
};

NewFolderRun RunNewFolder(const std::wstring& location, const std::vector<std::wstring>& typed)
{
    NewFolderRun run;
    // The watcher's body presses the dialog from a second thread, while DoModal below runs the
    // dialog on this one.
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog([](HWND d) { return HasControl(d, IDC_NEW_FOLDER_NAME); });
        if (!dialog) return;
        // The location is read before anything is typed.
        run.location = dialogtest::WindowText(::GetDlgItem(dialog, IDC_NEW_FOLDER_LOCATION));
        run.okEnabledWhenEmpty = IsEnabled(dialog, IDOK);
        for (const std::wstring& name : typed) {
            w.Type(dialog, IDC_NEW_FOLDER_NAME, name);
            w.Settle(dialog);
            // Every name in the tests is non-empty, so a disabled OK is recorded as a failure, and
            // that name is not pressed.
            if (!IsEnabled(dialog, IDOK)) {
                w.Fail("OK disabled for a name that is not empty");
                continue;
            }
            w.Click(dialog, IDOK);
            // A closed dialog means the name was accepted: the remaining names are not typed, and
            // Cancel is not pressed.
            if (!w.StillOpen(dialog)) return;
            // The expected message is built from the same resource with the typed name; the
            // new-folder dialog is passed as skip.
            const std::wstring message = dialogs::FormatText(IDS_INVALID_FOLDER_NAME, {name});
            HWND box = WaitForMessageBox(w, message, dialog);
            if (!box) return;
            run.refusals.push_back(name);
            w.Command(box, IDOK);
            // Waits until the box is gone before reading the edit, so the dialog has taken back
            // control.
            w.WaitUntilGone(box);
            if (dialogtest::WindowText(::GetDlgItem(dialog, IDC_NEW_FOLDER_NAME)) != name)
                w.Fail("the typed name was not kept");
        }
        // Reached only when every name was refused, or when OK was never enabled; Cancel then ends
        // DoModal with a false result.
        w.Click(dialog, IDCANCEL);
    });
    NewFolderDlg dialog(location);
    run.ended = dialog.DoModal();
    run.name = dialog.GetName();
    // Finish returns the text of any failures the watcher recorded; an empty string means none.
    EXPECT_EQ("", watcher.Finish());
    return run;
}

TEST(NewFolderDlg, RefusesWithTheMessageAndStaysOpenUntilAValidName)
{
    // The first four names are refused (device names, a tab, a trailing blank), and "com10" is
    // then accepted, which ends the dialog.
    NewFolderRun run = RunNewFolder(L"\\docs\\old", {L"con.txt", L"Lpt1", L"a\tb", L"name ", L"com10"});
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(L"com10", run.name);
    EXPECT_EQ(L"\\docs\\old", run.location);
    EXPECT_FALSE(run.okEnabledWhenEmpty) << "OK waits for a name";
    EXPECT_EQ((std::vector<std::wstring>{L"con.txt", L"Lpt1", L"a\tb", L"name "}), run.refusals);

    NewFolderRun dotted = RunNewFolder(L"\\", {L".a"});
    EXPECT_TRUE(dotted.ended);
    EXPECT_EQ(L".a", dotted.name);
    EXPECT_TRUE(dotted.refusals.empty());

    // "con" is refused, the list of names runs out, and Cancel ends the dialog, so ended is false.
    NewFolderRun cancelled = RunNewFolder(L"\\", {L"con"});
    EXPECT_FALSE(cancelled.ended);
    // After the dialog ends, IsDialogOpen must be false again.
    EXPECT_FALSE(IsDialogOpen()) << "the flag goes with the dialog";
}

struct DeleteRun {
    int code = 0;
    // Starts at -2, so a choice that was never read back stays apart from the dialog's own values.
    int choice = -2;
    bool selectedEnabled = false;
    bool wholeChecked = false;
    bool selectedChecked = false;
    bool flagWhileOpen = false;
};

// Opens the delete dialog, optionally clicks a radio button, then presses the button.
DeleteRun RunDelete(bool hasItems, int clickRadio, int press)
{
    DeleteRun run;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog([](HWND d) { return HasControl(d, IDC_DELETE_WHOLE_CONTENT); });
        if (!dialog) return;
        // Read while the dialog is up, to show that the open-dialog flag is set during DoModal.
        run.flagWhileOpen = IsDialogOpen();
        run.selectedEnabled = IsEnabled(dialog, IDC_DELETE_SELECTED_ITEMS);
        run.wholeChecked = IsChecked(dialog, IDC_DELETE_WHOLE_CONTENT);
        run.selectedChecked = IsChecked(dialog, IDC_DELETE_SELECTED_ITEMS);
        // Zero means no radio button is clicked, so the dialog's initial choice is what gets
        // pressed.
        if (clickRadio) ClickButton(w, dialog, clickRadio);
        w.Click(dialog, press);
    });
    DeleteDlg dialog(hasItems);
    run.code = dialog.DoModal();
    run.choice = dialog.GetChoice();
    EXPECT_EQ("", watcher.Finish());
    return run;
}

TEST(DeleteDlg, OffersTheSelectedItemsOnlyWhenThereAreAny)
{
    DeleteRun nothingSelected = RunDelete(false, 0, IDOK);
    EXPECT_EQ(IDOK, nothingSelected.code);
    EXPECT_EQ(DeleteDlg::WholeContent, nothingSelected.choice);
    EXPECT_FALSE(nothingSelected.selectedEnabled);
    EXPECT_TRUE(nothingSelected.wholeChecked);
    EXPECT_TRUE(nothingSelected.flagWhileOpen);

    DeleteRun selected = RunDelete(true, 0, IDOK);
    EXPECT_EQ(IDOK, selected.code);
    EXPECT_EQ(DeleteDlg::SelectedItems, selected.choice);
    EXPECT_TRUE(selected.selectedEnabled);
    EXPECT_TRUE(selected.selectedChecked);

    DeleteRun whole = RunDelete(true, IDC_DELETE_WHOLE_CONTENT, IDOK);
    EXPECT_EQ(DeleteDlg::WholeContent, whole.choice);

    DeleteRun confirmed = RunDelete(true, IDC_DELETE_WHOLE_CONTENT, IDC_DELETE_CONFIRM);
    // The confirm button ends the dialog with IDOK, like OK itself.
    EXPECT_EQ(IDOK, confirmed.code) << "the second confirming button ends like OK";
    EXPECT_EQ(DeleteDlg::WholeContent, confirmed.choice);

    DeleteRun cancelled = RunDelete(true, 0, IDCANCEL);
    EXPECT_EQ(IDCANCEL, cancelled.code);
    // IsDialogOpen is checked once more after Cancel, so the flag is cleared on that path too.
    EXPECT_FALSE(IsDialogOpen());
}

class SaveSortTest : public ::testing::Test {
protected:
    // Resetting in both SetUp and TearDown means each test starts from "save, and ask", and leaves
    // the shared settings that way for the tests after it.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        AssignWithoutSaving(GetSettingManager()->GetView().isSaveSort, true);
        AssignWithoutSaving(GetSettingManager()->GetDontShowAgain().dontShowSortAsking, false);
    }

    // Runs the question: ticks "do not ask again" when asked, then presses the button.
    bool Ask(bool tick, int press)
    {
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialog([](HWND d) { return HasControl(d, IDC_SAVE_SORT_DONT_ASK); });
            if (!dialog) return;
            if (tick) ClickButton(w, dialog, IDC_SAVE_SORT_DONT_ASK);
            w.Click(dialog, press);
        });
        // AskToSaveSortOrder shows the question on this thread, while the watcher answers it.
        const bool answer = AskToSaveSortOrder();
        EXPECT_EQ("", watcher.Finish());
        return answer;
    }

    // References into the shared setting manager, bound when the fixture is constructed.
    Settings::View& view = GetSettingManager()->GetView();
    Settings::DontShowAgain& dontShow = GetSettingManager()->GetDontShowAgain();
};

TEST_F(SaveSortTest, YesKeepsTheOrderNoPutsItBackAndBothStoreTheCheckBox)
{
    EXPECT_TRUE(Ask(false, IDOK));
    EXPECT_TRUE(view.isSaveSort.Get());
    EXPECT_FALSE(dontShow.dontShowSortAsking.Get());

    // Cancel answers No; the ticked box is stored anyway, and isSaveSort becomes false.
    EXPECT_FALSE(Ask(true, IDCANCEL)) << "No, and do not ask again";
    EXPECT_FALSE(view.isSaveSort.Get());
    EXPECT_TRUE(dontShow.dontShowSortAsking.Get()) << "kept with No too";

    // Not asked again: the remembered answer stands, and no dialog comes.
    EXPECT_FALSE(AskToSaveSortOrder());
    // Flipping the stored answer flips the result with no dialog shown, so the answer comes from
    // isSaveSort.
    AssignWithoutSaving(view.isSaveSort, true);
    EXPECT_TRUE(AskToSaveSortOrder());
}

TEST_F(SaveSortTest, TheDialogShowsTheStoredCheckBox)
{
    // With the stored tick set, the dialog must open checked; clicking it unticks it, and OK
    // stores the cleared value.
    AssignWithoutSaving(dontShow.dontShowSortAsking, true);
    bool shown = false;
    Watcher watcher([&](Watcher& w) {
        HWND box = w.WaitForDialog([](HWND d) { return HasControl(d, IDC_SAVE_SORT_DONT_ASK); });
        if (!box) return;
        shown = IsChecked(box, IDC_SAVE_SORT_DONT_ASK);
        ClickButton(w, box, IDC_SAVE_SORT_DONT_ASK);
        w.Click(box, IDOK);
    });
    SaveSortDlg asked;
    EXPECT_TRUE(asked.Ask());
    EXPECT_EQ("", watcher.Finish());
    EXPECT_TRUE(shown);
    EXPECT_FALSE(dontShow.dontShowSortAsking.Get()) << "cleared by the user";
    EXPECT_TRUE(view.isSaveSort.Get());
}

TEST(SelectFilesDlg, SelectsByTheTypedMaskAndOffersItAgain)
{
    Settings::View& view = GetSettingManager()->GetView();
    // Cleared before the first run, which must offer an empty mask.
    view.selectFilesMask.Set(std::wstring());
    std::vector<std::wstring> selected;
    // Each run returns the mask the dialog showed when it opened, and then types and presses.
    auto run = [&](const std::wstring& type, int press) {
        std::wstring offered;
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialog([](HWND d) { return HasControl(d, IDC_SELECT_FILES_MASK); });
            if (!dialog) return;
            offered = dialogtest::WindowText(::GetDlgItem(dialog, IDC_SELECT_FILES_MASK));
            w.Type(dialog, IDC_SELECT_FILES_MASK, type);
            w.Click(dialog, press);
        });
        // The callback receives the typed mask; the later checks show that this happens only on
        // OK.
        SelectFilesDlg dialog([&](const std::wstring& mask) { selected.push_back(mask); });
        dialog.Run();
        EXPECT_EQ("", watcher.Finish());
        return offered;
    };
    EXPECT_EQ(L"", run(L"*.txt", IDOK));
    EXPECT_EQ((std::vector<std::wstring>{L"*.txt"}), selected);
    EXPECT_EQ(L"*.txt", run(L"*.none", IDCANCEL)) << "the last mask is offered again";
    EXPECT_EQ(1u, selected.size()) << "Cancel selects nothing";
    // The third run offers "*.txt" again, even though the run before it was cancelled with
    // "*.none" typed.
    EXPECT_EQ(L"*.txt", run(L"", IDOK)) << "Cancel kept the mask";
    EXPECT_EQ((std::vector<std::wstring>{L"*.txt", L""}), selected) << "an empty mask selects too";
    // view.selectFilesMask stays empty through all three runs.
    EXPECT_EQ(L"", view.selectFilesMask.Get());
}

TEST(CommentsDlg, ShowsAnEmptyCommentAndEndsWithItsButton)
{
    for (int press : {IDOK, IDCANCEL}) {
        // Starts as "?", so if the dialog never appears, the empty-comment check fails.
        std::wstring comment = L"?";
        bool flagWhileOpen = false;
        Watcher watcher([&](Watcher& w) {
            HWND dialog = w.WaitForDialog([](HWND d) { return HasControl(d, IDC_COMMENT_TEXT); });
            if (!dialog) return;
            comment = dialogtest::WindowText(::GetDlgItem(dialog, IDC_COMMENT_TEXT));
            flagWhileOpen = IsDialogOpen();
            w.Click(dialog, press);
        });
        CommentsDlg dialog;
        EXPECT_EQ(press, dialog.DoModal());
        EXPECT_EQ("", watcher.Finish());
        EXPECT_EQ(L"", comment);
        // The open-dialog flag must be set while the comment dialog is up, for both buttons.
        EXPECT_TRUE(flagWhileOpen);
    }
}

} // namespace
