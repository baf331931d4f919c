// The real add-files and archive-name dialogs, pressed as a user would: the system's dialogs with
// the program's options, found by their windows and driven from a second thread; and the
// new-archive and add commands end to end through them, checked with 7zz.
#include "AddCommandsHost.h"
#include "AddTestSupport.h"
#include "application/CommandExecutors.h"
#include "DialogDriver.h"
#include "dialogs/add/CompressAddFilesDlg.h"
#include "dialogs/add/CreateArchiveDlg.h"
#include "dialogs/add/ICreateArchiveDlg.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "Tarnel.h"
#include "TestSupport.h"

#include <dlgs.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using dialogtest::Watcher;
using testsupport::TempDir;

CompressorInfo Format(const std::wstring& name)
{
    // The match is on the exact name, so "Zip" and "zip" differ. When no name matches, a default
    // CompressorInfo is returned.
    const boost::shared_ptr<std::vector<CompressorInfo>> compressors = GetAvailableCompressors();
    for (const CompressorInfo& compressor : *compressors)
        if (compressor.name == name) return compressor;
    return CompressorInfo();
}

int FormatNumber(const std::wstring& name)
{
    // This returns the compressor's one-based position, or 0 when none matches; for example, the
    // second compressor gives 2. Callers subtract one to get an index into the type list.
    const boost::shared_ptr<std::vector<CompressorInfo>> compressors = GetAvailableCompressors();
    for (size_t index = 0; index < compressors->size(); ++index)
        if ((*compressors)[index].name == name) return static_cast<int>(index) + 1;
    return 0;
}

// The add-files dialog is recognised by its visible encrypt option, which the archive-name dialog
// lacks.
bool IsAddFilesDialog(HWND dialog) { return !dialogtest::VisibleChildren(dialog, IDC_ADD_ENCRYPT).empty(); }

// The archive-name dialog: the system's file dialog with its name box and type list.
bool IsArchiveNameDialog(HWND dialog)
{
    // Either edt1 or cmb13 stands for the name box, depending on the dialog's layout, and cmb1 is
    // the type list. The add-files dialog is excluded because it may also carry these controls.
    return (::GetDlgItem(dialog, edt1) != nullptr || ::GetDlgItem(dialog, cmb13) != nullptr) &&
           ::GetDlgItem(dialog, cmb1) != nullptr && !IsAddFilesDialog(dialog);
}

// The edit control of the Open dialog's file-name box.
HWND FileNameEdit(HWND dialog)
{
    // The combo box's own child of class Edit holds the typed text.
    for (HWND window : dialogtest::VisibleChildren(dialog, cmb13))
        if (dialogtest::ClassName(window) == L"Edit") return window;
    return nullptr;
}

// The name box of the archive-name dialog: the newer dialog's edit, or the classic one's box.
HWND ArchiveNameBox(HWND dialog)
{
    // edt1 is used only when it exists and is visible; otherwise the name box is the edit inside
    // the cmb13 combo.
    HWND edit = ::GetDlgItem(dialog, edt1);
    return edit && ::IsWindowVisible(edit) ? edit : FileNameEdit(dialog);
}

// Types into the Open dialog's file-name box; the box tells its dialog of the edit.
void TypeFileName(HWND dialog, const std::wstring& text)
{
    ::SendMessageW(FileNameEdit(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb13, CBN_EDITCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, cmb13)));
}

// The option template's control (a grandchild of the Open dialog).
HWND Option(HWND dialog, int id) { return dialogtest::VisibleChild(dialog, id); }

// Clicks an option's check box as the user does: the state flips, then the template hears of it.
void ToggleOption(Watcher& w, HWND dialog, int id)
{
    // If the box is missing, the watcher records a failure and the click is skipped.
    HWND box = Option(dialog, id);
    if (!box) return w.Fail("no option " + std::to_string(id));
    // The state is read before it is flipped, so each call inverts whatever the box currently
    // shows.
    const bool checked = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
    ::SendMessageW(box, BM_SETCHECK, checked ? BST_UNCHECKED : BST_CHECKED, 0);
    ::SendMessageW(::GetParent(box), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
}

// The click is posted rather than sent, so the call returns at once even though the click may
// close the dialog. The caller can then wait for the dialog to go.
void PressOption(HWND dialog, int id)
{
    HWND button = Option(dialog, id);
    ::PostMessageW(::GetParent(button), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Each test starts from cleared options, add mode 0, the wide dialog and no stored position. The
// last add folder is dir_, which holds the files the tests type by their bare names.
class AddFilesWindowTest : public ::testing::Test {
protected:
    AddFilesWindowTest()
    {
        addtest::PrepareProgram();
        auto& settings = *GetSettingManager();
        settings.GetArchiver().advSettings.Set(0);
        settings.GetArchiver().addMode.Set(static_cast<Settings::Archiver::AddMode>(0));
        settings.GetAppState().narrowAddDialog.Set(false);
        settings.GetAppState().posAddDlg.Set(std::vector<int>());
        settings.GetFolders().lastAddFolder.Set(dir_.Path());
        EXPECT_TRUE(testsupport::WriteFileBytes(dir_ / L"a.txt", "a"));
        EXPECT_TRUE(testsupport::WriteFileBytes(dir_ / L"b.txt", "b"));
        EXPECT_TRUE(testsupport::WriteFileBytes(dir_ / L"c.log", "c"));
    }

    // The display names are sorted so the checks do not depend on the order in which the dialog
    // returns the files.
    static std::vector<std::wstring> Names(const AddItemList& files)
    {
        std::vector<std::wstring> names;
        for (const AddItem& file : files) names.push_back(file.second);
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir_;
};

TEST_F(AddFilesWindowTest, TheAddButtonTakesTheTypedFilesWithTheOptionsAndTheVolumeSize)
{
    Watcher watcher([](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsAddFilesDialog);
        if (!dialog) return;
        // Two quoted names in the box select both files at once.
        TypeFileName(dialog, L"\"a.txt\" \"b.txt\"");
        ToggleOption(w, dialog, IDC_ADD_INCLUDE_HIDDEN);
        // Switching split on must enable the volume size box; this is checked on the next line.
        ToggleOption(w, dialog, IDC_ADD_SPLIT);
        HWND volume = Option(dialog, IDC_ADD_VOLUME_SIZE);
        if (!volume || !::IsWindowEnabled(volume)) return w.Fail("the volume size is not offered");
        ::SetWindowTextW(volume, L"700");
        w.Click(dialog, IDOK);
    });
    // The dialog is run modally on this thread while the watcher drives it from its own thread.
    CompressAddFilesDlg dialog(Format(L"7z"), nullptr, true);
    ASSERT_TRUE(dialog.DoModal());
    // Finish returns the watcher's failures, and an empty string means there were none.
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"b.txt"}), Names(dialog.GetFiles()));
    EXPECT_EQ(716800u, dialog.GetCompressorProperties().volumeSize);
    EXPECT_EQ(L"7z", dialog.GetCompressorProperties().formatName);
    // The options are stored for the next run: bit 1 is the hidden files' box.
    EXPECT_EQ(2u, GetSettingManager()->GetArchiver().advSettings.Get());
}

TEST_F(AddFilesWindowTest, TheSixthOptionKeepsItsStoredBitWithoutBeingShown)
{
    // The stored options are bits 5 and 1, which is 32 | 2 = 34.
    GetSettingManager()->GetArchiver().advSettings.Set(32 | 2);
    bool kept = false, shown = true, checked = false;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsAddFilesDialog);
        if (!dialog) return;
        // The hidden box is looked up as a sibling of the encrypt option, inside the option
        // template.
        HWND box = ::GetDlgItem(::GetParent(Option(dialog, IDC_ADD_ENCRYPT)), IDC_ADD_OPTION_BIT5);
        kept = box != nullptr;
        shown = ::IsWindowVisible(box) != FALSE;
        checked = ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
        TypeFileName(dialog, L"a.txt");
        w.Click(dialog, IDOK);
    });
    CompressAddFilesDlg dialog(Format(L"7z"), nullptr, true);
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ("", watcher.Finish());
    EXPECT_TRUE(kept);
    EXPECT_FALSE(shown) << "the box has no meaning to show";
    EXPECT_TRUE(checked);
    // Both bits survive the round trip: the hidden box's check state is written back unchanged.
    EXPECT_EQ(32u | 2u, GetSettingManager()->GetArchiver().advSettings.Get());
}

// Opened by a command while no window is active, the dialog belongs to the main window; centred
// over a main window at the screen's bottom, it stays whole on the screen.
TEST_F(AddFilesWindowTest, TheDialogBelongsToTheMainWindowAndStaysOnTheScreen)
{
    // The fake main window is placed 200 pixels in from the work area's left edge and 150 above
    // its bottom, and is 400 wide and 300 high. Its lower half therefore reaches past the screen.
    progresstest::FakeMainWindow main;
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    ::MoveWindow(main.GetMainWindow(), work.left + 200, work.bottom - 150, 400, 300, FALSE);
    ::ShowWindow(main.GetMainWindow(), SW_SHOWNOACTIVATE);
    ::SetActiveWindow(nullptr);
    HWND owner = nullptr;
    RECT shown{};
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsAddFilesDialog);
        if (!dialog) return;
        // The dialog's owner is read while the dialog is up; cancelling it makes DoModal return
        // false.
        owner = ::GetWindow(dialog, GW_OWNER);
        ::GetWindowRect(dialog, &shown);
        w.Click(dialog, IDCANCEL);
    });
    CompressAddFilesDlg dialog(Format(L"7z"), nullptr, true);
    EXPECT_FALSE(dialog.DoModal());
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(main.GetMainWindow(), owner);
    EXPECT_LE(work.left, shown.left);
    EXPECT_LE(work.top, shown.top);
    EXPECT_GE(work.right, shown.right);
    // Centring on the main window would push the dialog below the work area, so it is pushed up
    // until its bottom edge meets the work area's bottom.
    EXPECT_EQ(work.bottom, shown.bottom) << "as near to the main window's middle as the screen allows";
    // The main window's centre is at left + 200 + 400 / 2 = left + 400, and the dialog's centre is
    // expected there.
    EXPECT_EQ(work.left + 400, (shown.left + shown.right) / 2) << "centred across the main window";
}

TEST_F(AddFilesWindowTest, SplitSwitchedOnAndOffAgainMakesNoVolumes)
{
    Watcher watcher([](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsAddFilesDialog);
        if (!dialog) return;
        TypeFileName(dialog, L"a.txt");
        // Split is switched on and then off again, so the final state is off and no volume size is
        // taken.
        ToggleOption(w, dialog, IDC_ADD_SPLIT);
        ToggleOption(w, dialog, IDC_ADD_SPLIT);
        w.Click(dialog, IDOK);
    });
    CompressAddFilesDlg dialog(Format(L"7z"), nullptr, true);
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt"}), Names(dialog.GetFiles()));
    EXPECT_EQ(0u, dialog.GetCompressorProperties().volumeSize);
}

TEST_F(AddFilesWindowTest, AMaskIsAddedByTheModeButtonFromTheFolderShown)
{
    bool offeredForMask = false, offeredForName = true;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsAddFilesDialog);
        if (!dialog) return;
        TypeFileName(dialog, L"a.txt");
        // A plain name leaves the mask button disabled; typing a wildcard enables it.
        offeredForName = ::IsWindowEnabled(Option(dialog, IDC_ADD_BY_MASK)) != FALSE;
        TypeFileName(dialog, L"*.txt");
        offeredForMask = ::IsWindowEnabled(Option(dialog, IDC_ADD_BY_MASK)) != FALSE;
        // Pressing the mask button closes the dialog, so the watcher waits until the window is
        // gone.
        PressOption(dialog, IDC_ADD_BY_MASK);
        w.WaitUntilGone(dialog);
    });
    CompressAddFilesDlg dialog(Format(L"Zip"), nullptr, true);
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ("", watcher.Finish());
    EXPECT_FALSE(offeredForName);
    EXPECT_TRUE(offeredForMask);
    // The mask *.txt picks up a.txt and b.txt from the folder, and leaves out c.log.
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"b.txt"}), Names(dialog.GetFiles()));
}

TEST_F(AddFilesWindowTest, TheOptionsFoldAwayAndBackAndCancelChoosesNothing)
{
    int unfolded = 0, folded = 0, again = 0;
    bool enabledFolded = true;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsAddFilesDialog);
        if (!dialog) return;
        auto height = [dialog] {
            RECT rect{};
            ::GetWindowRect(dialog, &rect);
            return static_cast<int>(rect.bottom - rect.top);
        };
        // The dialog's height is measured before folding, after one press of pshHelp, and after a
        // second press.
        unfolded = height();
        w.Press(dialog, pshHelp);
        folded = height();
        // The option template as a whole is disabled.
        enabledFolded = ::IsWindowEnabled(::GetParent(Option(dialog, IDC_ADD_ENCRYPT))) != FALSE;
        w.Press(dialog, pshHelp);
        again = height();
        TypeFileName(dialog, L"a.txt");
        w.Click(dialog, IDCANCEL);
    });
    {
        CompressAddFilesDlg dialog(Format(L"Zip"), nullptr, true);
        EXPECT_FALSE(dialog.DoModal());
        EXPECT_TRUE(dialog.GetFiles().empty());
    }
    EXPECT_EQ("", watcher.Finish());
    EXPECT_GT(unfolded, folded);
    EXPECT_FALSE(enabledFolded);
    EXPECT_EQ(unfolded, again);
    // Cancelling stores no option bits. The dialog ended unfolded, so the narrow-dialog setting
    // stays false.
    EXPECT_EQ(0u, GetSettingManager()->GetArchiver().advSettings.Get());
    EXPECT_FALSE(GetSettingManager()->GetAppState().narrowAddDialog.Get());
}

class ArchiveNameWindowTest : public ::testing::Test {
protected:
    ArchiveNameWindowTest()
    {
        addtest::PrepareProgram();
        // The last new folder is cleared so later checks can tell whether the dialog stored the
        // chosen folder.
        GetSettingManager()->GetFolders().lastNewFolder.Set(std::wstring());
    }
    TempDir dir_;
};

// Both windows: the newer file dialog of this system, and the classic Save dialog of older ones.
TEST_F(ArchiveNameWindowTest, TheTypedNameGetsTheExtensionOfTheFilterOrKeepsAWritableOne)
{
    // Each case gives the filter to pick, the name to type, and then the expected path, format and
    // type-list text. "backup.txt" has no archive extension, so ".zip" is appended. "b.gz" keeps
    // its writable extension, and its format follows the extension, not the Zip filter shown.
    struct Case {
        const wchar_t* filter;   // chosen in the type list, or null for the one preset
        const wchar_t* typed;
        const wchar_t* path;
        const wchar_t* format;
        const wchar_t* shown;    // the type list's text when the name was typed
    } cases[] = {
        {nullptr, L"backup", L"backup.zip", L"Zip", L"Zip (*.zip)"},
        {nullptr, L"backup.txt", L"backup.txt.zip", L"Zip", L"Zip (*.zip)"},
        {nullptr, L"b.gz", L"b.gz", L"GZip", L"Zip (*.zip)"},
        {L"7z", L"backup", L"backup.7z", L"7z", L"7z (*.7z)"},
    };
    for (bool classic : {false, true}) {
        std::unique_ptr<CreateArchiveDlgMakerReplacement> road;
        // The classic dialog is substituted only for the passes where classic is true, and only
        // while the replacement object is alive.
        if (classic) road.reset(new CreateArchiveDlgMakerReplacement(&MakeClassicCreateArchiveDlgImpl));
        for (const Case& c : cases) {
            SCOPED_TRACE(testsupport::Utf8(c.typed) + (classic ? " classic" : " newer"));
            std::wstring shownFilter;
            Watcher watcher([&](Watcher& w) {
                HWND dialog = w.WaitForDialog(IsArchiveNameDialog);
                if (!dialog) return;
                HWND types = ::GetDlgItem(dialog, cmb1);
                if (c.filter) {
                    ::SendMessageW(types, CB_SETCURSEL, FormatNumber(c.filter) - 1, 0);
                    // As a list closed on its choice tells: the change, then the end of the choice.
                    for (WORD code : {CBN_SELCHANGE, CBN_SELENDOK})
                        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, code), reinterpret_cast<LPARAM>(types));
                }
                // The filter text is read before the name is typed, so it shows what the type list
                // held at that moment.
                shownFilter = dialogtest::WindowText(types);
                ::SendMessageW(ArchiveNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>((dir_ / c.typed).c_str()));
                w.Click(dialog, IDOK);
            });
            CreateArchiveDlg dialog(nullptr, false);
            // A result of 1 means the name was accepted; the empty argument means no name is
            // proposed.
            EXPECT_EQ(1, dialog.DoModal(std::wstring()));
            EXPECT_EQ("", watcher.Finish());
            EXPECT_EQ(c.shown, shownFilter);
            EXPECT_EQ(dir_ / c.path, dialog.GetArchivePath());
            CompressorInfo format;
            dialog.GetCompressorInfo(format);
            EXPECT_EQ(c.format, format.name);
        }
    }
    // After every case, the folder stored for the next new archive is dir_.
    EXPECT_EQ(dir_.Path(), GetSettingManager()->GetFolders().lastNewFolder.Get());
}

// The classic road's Open dialog of an existing archive refuses a name without a file.
TEST_F(ArchiveNameWindowTest, TheClassicOpenDialogTakesAnExistingArchiveOnly)
{
    // The classic road holds for the whole test.
    CreateArchiveDlgMakerReplacement road(&MakeClassicCreateArchiveDlgImpl);
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"there.zip", "zip"));
    // The local box recorder catches the message that refuses the missing file.
    progresstest::ScriptedBoxes boxes;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsArchiveNameDialog);
        if (!dialog) return;
        ::SendMessageW(ArchiveNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>((dir_ / L"gone.zip").c_str()));
        // Press leaves the dialog open when the name is refused, so StillOpen can then check that
        // nothing was taken.
        w.Press(dialog, IDOK);
        if (!w.StillOpen(dialog)) return w.Fail("a missing archive was taken");
        ::SendMessageW(ArchiveNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>((dir_ / L"there").c_str()));
        w.Click(dialog, IDOK);
    });
    // A true second argument makes this the open road, which takes only existing archives.
    CreateArchiveDlg dialog(nullptr, true);
    EXPECT_EQ(1, dialog.DoModal(std::wstring()));
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(1u, boxes.shown.size());
    EXPECT_EQ(dir_ / L"there.zip", dialog.GetArchivePath());
}

// The newer road's Open dialog finds the archive typed without its extension.
TEST_F(ArchiveNameWindowTest, TheNewerOpenDialogFindsAnArchiveTypedWithoutItsExtension)
{
    // Only demo.7z exists, so typing "demo" has a single file to find.
    ASSERT_TRUE(testsupport::WriteFileBytes(dir_ / L"demo.7z", "7z"));
    Watcher watcher([&](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsArchiveNameDialog);
        if (!dialog) return;
        ::SendMessageW(ArchiveNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>((dir_ / L"demo").c_str()));
        w.Click(dialog, IDOK);
    });
    CreateArchiveDlg dialog(nullptr, true);
    EXPECT_EQ(1, dialog.DoModal(std::wstring()));
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(dir_ / L"demo.7z", dialog.GetArchivePath());
}

TEST_F(ArchiveNameWindowTest, CancelChoosesNothing)
{
    Watcher watcher([](Watcher& w) {
        HWND dialog = w.WaitForDialog(IsArchiveNameDialog);
        if (dialog) w.Click(dialog, IDCANCEL);
    });
    CreateArchiveDlg dialog(nullptr, false);
    // A proposed name is passed in, but cancelling returns something other than 1.
    EXPECT_NE(1, dialog.DoModal(dir_ / L"proposed"));
    EXPECT_EQ("", watcher.Finish());
    // Cancelling stores no folder.
    EXPECT_TRUE(GetSettingManager()->GetFolders().lastNewFolder.Get().empty());
}

// The commands through the real dialogs ---------------------------------------------------------

class AddCommandsWindowTest : public ::testing::Test {
protected:
    AddCommandsWindowTest()
    {
        addtest::PrepareProgram();
        progresstest::ResetOperationSettings();
        GUIThreadCommandExecutor::Instance();
        auto& settings = *GetSettingManager();
        settings.GetArchiver().advSettings.Set(0);
        settings.GetAppState().narrowAddDialog.Set(false);
        // The last add folder is the data folder, so the files dialog finds x.txt and y.txt by
        // their bare names.
        settings.GetFolders().lastAddFolder.Set(dir_ / L"data");
        EXPECT_TRUE(testsupport::WriteFileBytes(dir_ / L"data\\x.txt", "the x file"));
        EXPECT_TRUE(testsupport::WriteFileBytes(dir_ / L"data\\y.txt", "the y file"));
    }
    bool WaitForCompletion()
    {
        return progresstest::PumpUntil([&] { return log_.calls.size() >= 1 && window_.LockCount() == 0; }, 60000);
    }

    TempDir dir_;
    progresstest::FakeMainWindow window_;
    progresstest::ScriptedBoxes boxes_;
    progresstest::RecordedDialogs progress_;
    ArchiveModel model_;
    addtest::RecordingTemps temps_;
    addtest::TestHost host_{window_, model_, temps_};
    // The real window dialogs are used here in place of the scripted ones.
    AddCommands commands_{model_, temps_, host_, GetWindowAddDialogs()};
    progresstest::CompletionLog log_;
};

TEST_F(AddCommandsWindowTest, ANewArchiveIsNamedThenFilledThroughTheDialogs)
{
    const std::wstring typed = dir_ / L"backup";
    Watcher watcher([&](Watcher& w) {
        HWND name = w.WaitForDialog(IsArchiveNameDialog);
        if (!name) return;
        ::SetWindowTextW(::GetDlgItem(name, edt1), typed.c_str());
        w.Click(name, IDOK);
        // The files dialog is waited for with the name dialog passed as well, since it appears
        // only after the name is accepted.
        HWND files = w.WaitForDialog(IsAddFilesDialog, name);
        if (!files) return;
        TypeFileName(files, L"\"x.txt\" \"y.txt\"");
        w.Click(files, IDOK);
    });
    commands_.NewArchive(NewArchiveParam(std::wstring(), SourceList(), log_.Function(), FilePairList(),
                                         CompressorProperties()));
    EXPECT_EQ("", watcher.Finish());
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ((std::vector<bool>{true}), log_.calls);
    // The typed "backup" became backup.zip, so Zip was the format chosen by default.
    const std::wstring made = dir_ / L"backup.zip";
    EXPECT_EQ((std::vector<std::string>{"x.txt", "y.txt"}), addtest::Listing(made));
    EXPECT_EQ(0, testsupport::Run7zz("t -tzip " + testsupport::ShellQuote(testsupport::UnixPath(made))).exitCode);
    ASSERT_TRUE(model_.GetArchive());
    EXPECT_EQ(L"backup.zip", model_.GetArchive()->GetFileName());
}

TEST_F(AddCommandsWindowTest, FilesChosenInTheDialogLandInTheFolderShown)
{
    EXPECT_TRUE(testsupport::WriteFileBytes(dir_ / L"tree\\sub\\old.txt", "old"));
    auto made = testsupport::Run7zz("a -tzip " + testsupport::ShellQuote(testsupport::UnixPath(dir_ / L"tree.zip")) +
                                        " tree",
                                    testsupport::UnixPath(dir_.Path()));
    ASSERT_EQ(0, made.exitCode) << made.output;
    // The archive is opened synchronously before the command starts, so the model already shows
    // it.
    ASSERT_TRUE(host_.OpenArchive(OpenArchiveParam(dir_ / L"tree.zip", CommandCompletion(), false)));
    ASSERT_TRUE(model_.GetArchive()->SetCurrentFolder(L"tree\\sub"));

    Watcher watcher([](Watcher& w) {
        HWND files = w.WaitForDialog(IsAddFilesDialog);
        if (!files) return;
        TypeFileName(files, L"x.txt");
        w.Click(files, IDOK);
    });
    commands_.AddToArchive(AddToArchiveParam(SourceList(), log_.Function(), FilePairList(), CompressorProperties(),
                                             true, false));
    EXPECT_EQ("", watcher.Finish());
    ASSERT_TRUE(WaitForCompletion());
    EXPECT_EQ((std::vector<bool>{true}), log_.calls);
    // x.txt chosen in the dialog lands inside tree/sub, the folder shown, next to old.txt.
    EXPECT_EQ((std::vector<std::string>{"tree/", "tree/sub/", "tree/sub/old.txt", "tree/sub/x.txt"}),
              addtest::Listing(dir_ / L"tree.zip"));
}

} // namespace
