// The split and merge dialog and the dropped-files dialog from the real resource library,
// pressed from a second thread: what they show, how their controls depend on each other, and
// what they hand back. Message boxes are recorded instead of shown.
#include "AddFilesTestSupport.h"
#include "application/AddDroppedFiles.h"
#include "DialogDriver.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/splitdrop/AddDroppedDlg.h"
#include "dialogs/splitdrop/SplitMergeDlg.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "model/ArchiveModel.h"
#include "operations/DialogOpenGuard.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "SplitDropTestSupport.h"
#include "Tarnel.h"
#include "TestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cwctype>

namespace {

using dialogtest::Watcher;
using splitdroptest::RecordedCommands;
using testsupport::TempDir;

// Each dialog is recognised by a control only it has; WaitForDialog uses these tests to pick the
// right window.
bool IsSplitDialog(HWND dialog) { return ::GetDlgItem(dialog, IDC_SPLIT_MODE) != nullptr; }
bool IsDroppedDialog(HWND dialog) { return ::GetDlgItem(dialog, IDC_DROP_TARGET) != nullptr; }

// Only BST_CHECKED counts, so an indeterminate box reads as unchecked.
bool IsChecked(HWND dialog, int id) { return ::SendMessageW(::GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool IsEnabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
bool IsShown(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }

// Clicks a check box or radio button the way the user does: its state changes, then the
// dialog hears of it.
void ClickCheck(Watcher& w, HWND dialog, int id, bool check)
{
    ::SendMessageW(::GetDlgItem(dialog, id), BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED, 0);
    // BM_SETCHECK alone sends the dialog no notification, so the press follows the state change to
    // make the dialog react to it.
    w.Press(dialog, id);
}

HWND SizeEdit(HWND dialog)
{
    // The size field is a ComboBoxEx, and typed text lives in its inner edit control, which
    // CBEM_GETEDITCONTROL returns; text set on the outer combo would not read back as typed.
    return reinterpret_cast<HWND>(::SendMessageW(::GetDlgItem(dialog, IDC_SPLIT_SIZE), CBEM_GETEDITCONTROL, 0, 0));
}

// Chooses an entry of the size field's list as the user does.
void ChooseSize(Watcher& w, HWND dialog, int index)
{
    // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE that a
    // real choice sends is built by hand as a WM_COMMAND carrying the control's id and handle.
    HWND field = ::GetDlgItem(dialog, IDC_SPLIT_SIZE);
    ::SendMessageW(field, CB_SETCURSEL, index, 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_SPLIT_SIZE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(field));
    w.Settle(field);
}

// The rectangle is in the dialog's client coordinates, so a control's top can be compared before
// and after the options fold.
RECT ChildRect(HWND dialog, int id) { return dialogtest::ClientRectOf(dialog, ::GetDlgItem(dialog, id)); }

class SplitDropWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Everything here runs once for the suite and before any dialog is created: the resources
        // hold the dialog templates and strings, and the recorders must be in place before a test
        // reaches the command table.
        dialogtest::UseLexornResources();
        SetWorkingDir(testsupport::BinDir().c_str());
        RecordedCommands::Install();
        // ICC_USEREX_CLASSES registers the ComboBoxEx class of the size field; without it that
        // control could not be created from the template.
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_USEREX_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&controls);
    }
    // Only the records are emptied; the recorders stay installed, so no test sees another test's
    // commands.
    void SetUp() override { RecordedCommands::Clear(); }

    // Writes size bytes of 'x' into the test's own folder: the dialogs look only at sizes and
    // names, never at the content.
    std::wstring MakeFile(const std::wstring& name, size_t size)
    {
        const std::wstring path = dir / name;
        EXPECT_TRUE(testsupport::WriteFileBytes(path, std::string(size, 'x')));
        return path;
    }

    // With volumeSet false the dialog opens in the split mode; with true it opens in the merge
    // mode.
    static SplitMergeSource Source(const std::wstring& path, bool volumeSet)
    {
        SplitMergeSource source;
        source.isVolumeSet = volumeSet;
        source.archivePath = path;
        source.format.name = L"Zip";
        source.format.extensions = {L"zip"};
        return source;
    }

    TempDir dir;
    // Each test builds its own fixture, so the recorded message boxes belong to that test alone.
    addtest::RecordingPresenter boxes;
};

TEST_F(SplitDropWindows, SplittingTakesATypedSizeAndTheOptions)
{
    // 2 MiB is 2097152 bytes, so the 1.5 MB typed below is smaller than the archive and is
    // accepted.
    const std::wstring archive = MakeFile(L"data.zip", 2 * 1024 * 1024);
    bool mergeOffered = true, placeholderShown = true, openForced = false, openReleased = false;
    std::wstring pathShown;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsSplitDialog);
        if (!dialog) return;
        mergeOffered = IsEnabled(dialog, IDC_MERGE_MODE);
        // A missing size field also counts as showing the placeholder, so a dialog without the
        // field fails this test.
        placeholderShown = IsShown(dialog, IDC_SPLIT_SIZE_PLACEHOLDER) || !::GetDlgItem(dialog, IDC_SPLIT_SIZE);
        pathShown = dialogtest::WindowText(::GetDlgItem(dialog, IDC_SPLIT_PATH));
        // Checking delete-source forces open-result on and greys it out; unchecking hands it back
        // unchecked and enabled; the final check leaves both options set for the choice below.
        ClickCheck(w, dialog, IDC_SPLIT_DELETE_SOURCE, true);
        openForced = IsChecked(dialog, IDC_SPLIT_OPEN_RESULT) && !IsEnabled(dialog, IDC_SPLIT_OPEN_RESULT);
        ClickCheck(w, dialog, IDC_SPLIT_DELETE_SOURCE, false);
        openReleased = !IsChecked(dialog, IDC_SPLIT_OPEN_RESULT) && IsEnabled(dialog, IDC_SPLIT_OPEN_RESULT);
        ClickCheck(w, dialog, IDC_SPLIT_DELETE_SOURCE, true);
        ::SendMessageW(SizeEdit(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1.5 mb"));
        // The size was typed straight into the inner edit: "1.5 mb" reads as 1.5 × 1048576 =
        // 1572864 bytes.
        w.Click(dialog, IDOK);
    });
    SplitMergeDlg dialog(Source(archive, false));
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("", watcher.Finish());
    EXPECT_FALSE(mergeOffered);
    EXPECT_FALSE(placeholderShown);
    // The path field shows the first volume's name with ".001", while the choice's targetPath
    // below has no suffix.
    EXPECT_EQ(archive + L".001", pathShown);
    EXPECT_TRUE(openForced);
    EXPECT_TRUE(openReleased);
    const SplitMergeChoice choice = dialog.GetChoice();
    EXPECT_TRUE(choice.split);
    EXPECT_EQ(archive, choice.targetPath);
    EXPECT_EQ(1572864u, choice.volumeSize);
    EXPECT_TRUE(choice.deleteSource);
    EXPECT_TRUE(choice.openResult);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SplitDropWindows, AChosenPresetSplitsAtItsExactSizeAndTheLastEntryIsForTyping)
{
    const std::wstring archive = MakeFile(L"data.zip", 2 * 1024 * 1024);
    std::wstring presetText, afterLastEntry = L"?";
    bool okFocused = false, stillOpen = false;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsSplitDialog);
        if (!dialog) return;
        // Index 10 is the last of the eleven entries, the one for typing, and choosing it empties
        // the edit.
        ChooseSize(w, dialog, 10);
        afterLastEntry = dialogtest::WindowText(SizeEdit(dialog));
        w.Click(dialog, IDOK);
        stillOpen = w.StillOpen(dialog);   // an empty size is refused
        // Index 1 is the second preset, whose text must match IDS_VOLUME_1_44_MB.
        ChooseSize(w, dialog, 1);
        presetText = dialogtest::WindowText(SizeEdit(dialog));
        okFocused = w.StillOpen(dialog) && ::GetDlgCtrlID(::GetFocus()) == IDOK;
        w.Click(dialog, IDOK);
    });
    SplitMergeDlg dialog(Source(archive, false));
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(L"", afterLastEntry);
    EXPECT_TRUE(stillOpen);
    // The single box comes from the refused OK with an empty size; the preset that follows is
    // accepted silently.
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ(LoadResourceString(IDS_SPLIT_ENTER_SIZE), boxes.boxes[0].text);
    EXPECT_EQ(dialogs::LoadText(IDS_VOLUME_1_44_MB), presetText);
    (void)okFocused;   // the focus belongs to the dialog's thread; not readable from here
    // The preset gives its exact byte count, not the number its label would parse to.
    EXPECT_EQ(1457664u, dialog.GetVolumeSize());
}

TEST_F(SplitDropWindows, AVolumeSetOpensInTheMergeModeAndMaySplitAgain)
{
    const std::wstring first = MakeFile(L"x.zip.001", 5000);
    MakeFile(L"x.zip.002", 5000);
    bool mergeChecked = false, splitDisabled = false, splitEnabledAfter = false, mergeDisabledAfter = false;
    std::wstring mergePath;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsSplitDialog);
        if (!dialog) return;
        mergeChecked = IsChecked(dialog, IDC_MERGE_MODE) && !IsChecked(dialog, IDC_SPLIT_MODE);
        // In the merge mode both split controls start greyed out.
        splitDisabled = !IsEnabled(dialog, IDC_SPLIT_PATH) && !IsEnabled(dialog, IDC_SPLIT_SIZE);
        mergePath = dialogtest::WindowText(::GetDlgItem(dialog, IDC_MERGE_PATH));
        ::SendMessageW(::GetDlgItem(dialog, IDC_MERGE_MODE), BM_SETCHECK, BST_UNCHECKED, 0);
        // Merge was unchecked by hand just above, since BM_SETCHECK on one radio leaves the other
        // as it was; the press then runs the mode change.
        ClickCheck(w, dialog, IDC_SPLIT_MODE, true);
        splitEnabledAfter = IsEnabled(dialog, IDC_SPLIT_PATH) && IsEnabled(dialog, IDC_SPLIT_SIZE);
        mergeDisabledAfter = !IsEnabled(dialog, IDC_MERGE_PATH);
        w.Click(dialog, IDCANCEL);
    });
    SplitMergeDlg dialog(Source(first, true));
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_EQ("", watcher.Finish());
    EXPECT_TRUE(mergeChecked);
    EXPECT_TRUE(splitDisabled);
    EXPECT_EQ(dir / L"x.zip", mergePath);
    EXPECT_TRUE(splitEnabledAfter);
    EXPECT_TRUE(mergeDisabledAfter);
}

class DroppedWindow : public SplitDropWindows {
protected:
    DroppedWindow()
    {
        // The three dropped items are files under a "data" subfolder, so the proposed target is
        // named after that folder.
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"})
            EXPECT_TRUE(testsupport::WriteFileBytes(dir / (std::wstring(L"data\\") + name), "text"));
        paths = {dir / L"data\\a.txt", dir / L"data\\b.txt", dir / L"data\\c.txt"};
    }
    ArchiveModel model;
    std::vector<std::wstring> paths;
};

TEST_F(DroppedWindow, ProposesATargetRefusesABadOneAndCreatesTheArchive)
{
    // The setting is read as the dialog opens, so it must be set beforehand.
    GetSettingManager()->GetAppState().narrowAddDroppedDialog.Set(true);   // options shown
    std::wstring count, target, toggleShown, toggleFolded;
    bool flagWhileOpen = false, optionsHidden = false, optionsBack = false, stayed = false;
    int addTop = 0, addTopFolded = 0, addTopUnfolded = 0, fold = 0, heightShown = 0, heightFolded = 0;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsDroppedDialog);
        if (!dialog) return;
        // Read from the watcher's thread while the dialog is modal; after the dialog goes, the
        // same flag must be false again.
        flagWhileOpen = IsDialogOpen();
        count = dialogtest::WindowText(::GetDlgItem(dialog, IDC_DROP_COUNT));
        target = dialogtest::WindowText(::GetDlgItem(dialog, IDC_DROP_TARGET));
        toggleShown = dialogtest::WindowText(::GetDlgItem(dialog, IDC_DROP_TOGGLE_OPTIONS));
        RECT measure{};
        ::GetClientRect(::GetDlgItem(dialog, IDC_DROP_FOLD_HEIGHT), &measure);
        // The client height of the IDC_DROP_FOLD_HEIGHT control is taken as the amount folding
        // removes: both the Add button and the window height must shrink by exactly this.
        fold = measure.bottom;
        RECT window{};
        ::GetWindowRect(dialog, &window);
        heightShown = window.bottom - window.top;
        addTop = ChildRect(dialog, IDC_DROP_ADD).top;

        // The first press folds the options and the second unfolds them, so the Add button must
        // end at its starting top.
        w.Press(dialog, IDC_DROP_TOGGLE_OPTIONS);
        optionsHidden = !IsShown(dialog, IDC_DROP_ENCRYPT) && !IsShown(dialog, IDC_DROP_VOLUME_SIZE);
        toggleFolded = dialogtest::WindowText(::GetDlgItem(dialog, IDC_DROP_TOGGLE_OPTIONS));
        addTopFolded = ChildRect(dialog, IDC_DROP_ADD).top;
        ::GetWindowRect(dialog, &window);
        heightFolded = window.bottom - window.top;
        w.Press(dialog, IDC_DROP_TOGGLE_OPTIONS);
        optionsBack = IsShown(dialog, IDC_DROP_ENCRYPT);
        addTopUnfolded = ChildRect(dialog, IDC_DROP_ADD).top;

        // A target without an archive extension is refused with IDS_PATH_NOT_USABLE and the dialog
        // stays open; the ".zip" name typed next is accepted.
        w.Type(dialog, IDC_DROP_TARGET, dir / L"data\\pack");
        w.Press(dialog, IDC_DROP_ADD);
        stayed = w.StillOpen(dialog);
        w.Type(dialog, IDC_DROP_TARGET, dir / L"data\\pack.zip");
        w.Click(dialog, IDC_DROP_ADD);
    });
    {
        AddDroppedDlg dialog(paths, &model);
        // The choice reaches AddDroppedFiles only when Init reports acceptance, and it goes
        // through the recording table, so the new archive lands in newArchives instead of being
        // created.
        if (dialog.Init(std::wstring())) AddDroppedFiles(RecordedCommands::Commands(), &model, dialog.GetChoice());
        EXPECT_EQ("", watcher.Finish());
        // Hidden, then shown again: the next dialog starts as this one ended.
    }
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_FALSE(IsDialogOpen());
    EXPECT_EQ((MessageFormat(IDS_ITEMS_DROPPED) % MessageFormat::Number(3)).str(), count);
    // The proposed target takes the name of the files' folder: data\data.zip.
    EXPECT_EQ(dir / L"data\\data.zip", target);
    EXPECT_EQ(LoadResourceString(IDS_ADD_HIDE_OPTIONS), toggleShown);
    EXPECT_EQ(LoadResourceString(IDS_ADD_SHOW_OPTIONS), toggleFolded);
    EXPECT_TRUE(optionsHidden);
    EXPECT_TRUE(optionsBack);
    EXPECT_GT(fold, 0);
    EXPECT_EQ(addTop - fold, addTopFolded);
    EXPECT_EQ(heightShown - fold, heightFolded);
    EXPECT_EQ(addTop, addTopUnfolded);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(1u, boxes.boxes.size());
    EXPECT_EQ(LoadResourceString(IDS_PATH_NOT_USABLE), boxes.boxes[0].text);
    ASSERT_EQ(1u, RecordedCommands::newArchives.size());
    EXPECT_EQ(dir / L"data\\pack.zip", RecordedCommands::newArchives[0].GetArchivePath());
    // All three dropped files go into the single new-archive command.
    EXPECT_EQ(3u, RecordedCommands::newArchives[0].GetFiles().size());
    // The dialog ended unfolded, so the stored state stays true.
    EXPECT_TRUE(GetSettingManager()->GetAppState().narrowAddDroppedDialog.Get());
}

TEST_F(DroppedWindow, StartingFoldedTheDialogIsShorterByTheOptionArea)
{
    // False makes the dialog open folded.
    GetSettingManager()->GetAppState().narrowAddDroppedDialog.Set(false);
    int fold = 0, addTopFolded = 0, addTopShown = 0;
    bool optionsHidden = false, optionsShown = false, bit5Kept = false, bit5Shown = true;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsDroppedDialog);
        if (!dialog) return;
        RECT measure{};
        ::GetClientRect(::GetDlgItem(dialog, IDC_DROP_FOLD_HEIGHT), &measure);
        fold = measure.bottom;
        optionsHidden = !IsShown(dialog, IDC_DROP_ENCRYPT);
        addTopFolded = ChildRect(dialog, IDC_DROP_ADD).top;
        w.Press(dialog, IDC_DROP_TOGGLE_OPTIONS);
        addTopShown = ChildRect(dialog, IDC_DROP_ADD).top;
        optionsShown = IsShown(dialog, IDC_DROP_ENCRYPT);
        // The sixth option's control exists in the template but must stay hidden even with the
        // options unfolded.
        bit5Kept = ::GetDlgItem(dialog, IDC_DROP_OPTION_BIT5) != nullptr;
        bit5Shown = IsShown(dialog, IDC_DROP_OPTION_BIT5);
        w.Click(dialog, IDCANCEL);
    });
    {
        AddDroppedDlg dialog(paths, &model);
        dialog.Init(std::wstring());
        EXPECT_EQ("", watcher.Finish());
    }
    EXPECT_TRUE(optionsHidden);
    EXPECT_GT(fold, 0);
    // Unfolding moves the Add button down by exactly the fold height.
    EXPECT_EQ(addTopFolded + fold, addTopShown);
    EXPECT_TRUE(optionsShown);
    EXPECT_TRUE(bit5Kept);
    EXPECT_FALSE(bit5Shown) << "the sixth option has no meaning to show";
    EXPECT_TRUE(RecordedCommands::newArchives.empty());
    // The unfold is kept even though the dialog was cancelled.
    EXPECT_TRUE(GetSettingManager()->GetAppState().narrowAddDroppedDialog.Get()) << "left unfolded";
}

// The caption of a button as its text names it: without the mnemonic's "&" and the "...".
std::wstring ButtonName(HWND button)
{
    // For example a caption "Co&mpress..." gives "Compress": each "&" is dropped and the trailing
    // dots are trimmed.
    std::wstring name;
    for (wchar_t c : dialogtest::WindowText(button))
        if (c != L'&') name += c;
    while (!name.empty() && name.back() == L'.') name.pop_back();
    return name;
}

TEST_F(DroppedWindow, EveryTextFitsItsControlAndTheCompressionLineNamesItsButton)
{
    GetSettingManager()->GetAppState().narrowAddDroppedDialog.Set(true);   // options shown
    std::vector<std::string> cut;
    std::wstring info, button;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsDroppedDialog);
        if (!dialog) return;
        // The dialog settles before its texts are measured, so the check sees its final layout.
        w.Settle(dialog);
        cut = dialogtest::TextsCutOff(dialog);
        info = dialogtest::WindowText(::GetDlgItem(dialog, IDC_DROP_COMPRESSION_INFO));
        button = ButtonName(::GetDlgItem(dialog, IDC_DROP_COMPRESSION));
        w.Click(dialog, IDCANCEL);
    });
    {
        AddDroppedDlg dialog(paths, &model);
        dialog.Init(std::wstring());
        EXPECT_EQ("", watcher.Finish());
    }
    // An empty list means no text is cut off by its control.
    EXPECT_EQ(std::vector<std::string>(), cut);
    ASSERT_FALSE(button.empty());
    // The compression line must name the button exactly as its caption reads.
    EXPECT_NE(std::wstring::npos, info.find(L"press " + button)) << testsupport::Utf8(info);
}

// Dropping, Edit > Paste and the shell extension's hand-over all ask with this dialog, so its
// caption and its count of the items say nothing of dropping.
TEST_F(DroppedWindow, NeitherCaptionNorCountSpeaksOfDropping)
{
    std::wstring caption, count;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsDroppedDialog);
        if (!dialog) return;
        caption = dialogtest::WindowText(dialog);
        count = dialogtest::WindowText(::GetDlgItem(dialog, IDC_DROP_COUNT));
        w.Click(dialog, IDCANCEL);
    });
    {
        AddDroppedDlg dialog(paths, &model);
        dialog.Init(std::wstring());
        EXPECT_EQ("", watcher.Finish());
    }
    // Each text is copied, so lowercasing for the case-blind search leaves the original strings
    // unchanged.
    for (std::wstring text : {caption, count}) {
        SCOPED_TRACE(testsupport::Utf8(text));
        EXPECT_FALSE(text.empty());
        std::transform(text.begin(), text.end(), text.begin(), ::towlower);
        EXPECT_EQ(std::wstring::npos, text.find(L"drop"));
    }
    // Three paths were given, so the count must show the digit 3.
    EXPECT_NE(std::wstring::npos, count.find(L"3")) << "the count is there";
}

} // namespace
