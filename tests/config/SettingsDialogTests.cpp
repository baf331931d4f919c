// The settings dialog from the real resource library, pressed from a second thread: its tabs
// show one page each, OK saves every page and applies the view once, unless the folder for
// temporary files cannot hold them, Cancel undoes nothing, the dialog-open flag stands while the
// dialog exists, however its run ends and whatever dialog came and went over it, the boxes its
// pages show belong to it, a file type cleared on its page goes back to the owner it had (none
// when it had none) and shows cleared, and Restore Defaults tells of each change once, as it is
// made.
#include "ConfigTestSupport.h"
#include "DialogDriver.h"
#include "dialogs/settings/Configuration.h"
#include "dialogs/update/UpdateDlg.h"
#include "foundation/file_toolkit/MappedFile.h"
#include "foundation/MessageFormat.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "framework/Module.h"
#include "integration/FileAssociations.h"
#include "integration/ShellExtensionSwitch.h"
#include "operations/DialogOpenGuard.h"
#include "PathUtils.h"
#include "ProgressTestSupport.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace {

using namespace configtest;
using dialogtest::Watcher;

// The control that only its page has, in tab order.
const int kPageMarks[] = {IDC_GENERAL_DESKTOP_SHORTCUT, IDC_FOLDERS_TEMPORARY, IDC_SHELL_FILE_TYPES, IDC_VIEW_TOOLBAR};

HWND SettingsDialog(Watcher& w)
{
    return w.WaitForDialog([](HWND d) { return ::GetDlgItem(d, IDC_SETTINGS_TABS) != nullptr; });
}

// The page windows of the dialog that are visible.
std::vector<HWND> VisiblePages(HWND dialog)
{
    std::vector<HWND> pages;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (dialogtest::ClassName(child) == L"#32770" && ::IsWindowVisible(child)) pages.push_back(child);
    return pages;
}

// Clicks the tab as a user does.
void ClickTab(Watcher& w, HWND dialog, int index)
{
    HWND tabs = ::GetDlgItem(dialog, IDC_SETTINGS_TABS);
    RECT item{};
    ::SendMessageW(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    ::PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(tabs, WM_LBUTTONUP, 0, at);
    w.Settle(dialog);
}

class SettingsDialogTest : public ::testing::Test {
protected:
    SettingsDialogTest()
    {
        PrepareProcess();
        platform_.registration = handles::ComPtr<IApplicationAssociationRegistration>();
    }

    // The dialog over the process, gone again when it returns; its result. applied_ counts the
    // window's applications of the view settings.
    int ShowDialog()
    {
        Configuration dialog([this](const ViewPageChanges&) { ++applied_; });
        return dialog.Show();
    }

    TestPlatform platform_;
    progresstest::ScriptedBoxes boxes_;
    int applied_ = 0;
};

TEST_F(SettingsDialogTest, EachTabShowsExactlyItsPageAndOkSavesEveryPage)
{
    testsupport::TempDir typed;   // a folder that can hold the temporary files
    std::vector<std::wstring> titles;
    std::vector<std::vector<int>> shown;   // per selected tab: which pages' marks are visible
    bool flagWhileOpen = false;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = SettingsDialog(w);
        if (!dialog) return;
        flagWhileOpen = IsDialogOpen();
        HWND tabs = ::GetDlgItem(dialog, IDC_SETTINGS_TABS);
        for (int i = 0; i < TabCtrl_GetItemCount(tabs); ++i) {
            wchar_t text[64] = {};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 64;
            TabCtrl_GetItem(tabs, i, &item);
            titles.push_back(text);
        }
        for (int index : {0, 2, 1, 3, 0}) {
            ClickTab(w, dialog, index);
            std::vector<int> marks;
            for (HWND page : VisiblePages(dialog))
                for (int mark = 0; mark < 4; ++mark)
                    if (::GetDlgItem(page, kPageMarks[mark])) marks.push_back(mark);
            if (TabCtrl_GetCurSel(tabs) != index) w.Fail("the clicked tab is not selected");
            shown.push_back(marks);
        }
        // A change on three pages, then OK.
        for (HWND page = ::GetWindow(dialog, GW_CHILD); page; page = ::GetWindow(page, GW_HWNDNEXT)) {
            if (HWND alert = ::GetDlgItem(page, IDC_GENERAL_AUDIO_ALERT)) SetChecked(alert, true);
            if (HWND folder = ::GetDlgItem(page, IDC_FOLDERS_TEMPORARY)) ::SetWindowTextW(folder, typed.Path().c_str());
            if (HWND row = ::GetDlgItem(page, IDC_VIEW_FULL_ROW)) SetChecked(row, true);
        }
        w.Click(dialog, IDOK);
        w.WaitUntilGone(dialog);
    });
    const int result = ShowDialog();
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_FALSE(IsDialogOpen()) << "the flag goes with the dialog";
    EXPECT_EQ((std::vector<std::wstring>{LoadResourceString(IDS_SETTINGS_GENERAL_PAGE),
                                         LoadResourceString(IDS_SETTINGS_FOLDERS_PAGE),
                                         LoadResourceString(IDS_SETTINGS_SHELL_PAGE),
                                         LoadResourceString(IDS_SETTINGS_VIEW_PAGE)}),
              titles);
    const std::vector<std::vector<int>> expected{{0}, {2}, {1}, {3}, {0}};
    EXPECT_EQ(expected, shown);
    EXPECT_EQ(1, applied_);
    EXPECT_EQ("1", StoredValue("longOperationsAudioAlert"));
    EXPECT_EQ(testsupport::Utf8(typed.Path()), StoredValue("temporaryFolder"));
    EXPECT_EQ("1", StoredValue("fullRowSelect"));
    EXPECT_TRUE(boxes_.shown.empty()) << "OK without a change of the shell extension asks nothing";
}

TEST_F(SettingsDialogTest, CancelKeepsWhatTheFolderBrowserStored)
{
    testsupport::TempDir chosen;
    const std::wstring before = GetSettingManager()->GetFolders().temporaryFolder.Get();
    Watcher watcher([&](Watcher& w) {
        HWND dialog = SettingsDialog(w);
        if (!dialog) return;
        ClickTab(w, dialog, 1);
        HWND folders = nullptr;
        for (HWND page : VisiblePages(dialog))
            if (::GetDlgItem(page, IDC_FOLDERS_BROWSE)) folders = page;
        if (!folders) return w.Fail("no Folders page");
        ::PostMessageW(::GetDlgItem(folders, IDC_FOLDERS_BROWSE), BM_CLICK, 0, 0);
        HWND browser = w.WaitForDialog(
            [](HWND d) { return ::FindWindowExW(d, nullptr, L"SysTreeView32", nullptr) != nullptr; }, dialog);
        if (!browser) return;
        ChooseFolder(w, browser, chosen.Path());
        w.WaitUntilGone(browser);
        w.Click(dialog, IDCANCEL);
        w.WaitUntilGone(dialog);
    });
    EXPECT_EQ(IDCANCEL, ShowDialog());
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(0, applied_);
    EXPECT_NE(before, GetSettingManager()->GetFolders().temporaryFolder.Get());
    EXPECT_EQ(0, CompareNoCase(chosen.Path(), GetSettingManager()->GetFolders().temporaryFolder.Get()));
    EXPECT_EQ(testsupport::Utf8(GetSettingManager()->GetFolders().temporaryFolder.Get()),
              StoredValue("temporaryFolder"));
}

// A folder that cannot hold the temporary files is named at OK, and the dialog stays open on
// the Folders page with nothing saved; a folder that can is taken.
TEST_F(SettingsDialogTest, OkRefusesATemporaryFolderThatIsMissingOrTakesNoFilesAndStaysOnItsPage)
{
    testsupport::TempDir good;
    const std::wstring unwritable = testsupport::WindowsPath("/sys/kernel");   // sysfs takes no new file
    const std::wstring before = GetSettingManager()->GetFolders().temporaryFolder.Get();
    struct Attempt {
        std::wstring folder;
        bool stillOpen = false;
        std::vector<int> pagesShown;   // which pages' marks are visible after the press
        size_t boxesSoFar = 0;
        bool savedSoFar = true;        // another page's change reached the settings
    };
    std::vector<Attempt> attempts{{L"C:\\nosuch\\dir"}, {unwritable}, {good.Path()}};
    std::atomic<size_t> boxes{0};
    boxes_.onShow = [&] { ++boxes; };
    Watcher watcher([&](Watcher& w) {
        HWND dialog = SettingsDialog(w);
        if (!dialog) return;
        HWND folders = nullptr;
        for (HWND page = ::GetWindow(dialog, GW_CHILD); page; page = ::GetWindow(page, GW_HWNDNEXT)) {
            if (::GetDlgItem(page, IDC_FOLDERS_TEMPORARY)) folders = page;
            if (HWND alert = ::GetDlgItem(page, IDC_GENERAL_AUDIO_ALERT)) SetChecked(alert, true);
        }
        if (!folders) return w.Fail("no Folders page");
        for (Attempt& attempt : attempts) {
            ClickTab(w, dialog, 3);   // OK is pressed on another page
            w.Type(folders, IDC_FOLDERS_TEMPORARY, attempt.folder);
            w.Click(dialog, IDOK);
            attempt.stillOpen = w.StillOpen(dialog);
            if (!attempt.stillOpen) break;
            for (HWND page : VisiblePages(dialog))
                for (int mark = 0; mark < 4; ++mark)
                    if (::GetDlgItem(page, kPageMarks[mark])) attempt.pagesShown.push_back(mark);
            attempt.boxesSoFar = boxes;
            attempt.savedSoFar = GetSettingManager()->GetGeneral().longOperationsAudioAlert.Get();
        }
        w.WaitUntilGone(dialog);
    });
    const int result = ShowDialog();
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(IDOK, result);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(testsupport::Utf8(attempts[i].folder));
        EXPECT_TRUE(attempts[i].stillOpen);
        EXPECT_EQ(std::vector<int>{1}, attempts[i].pagesShown) << "the Folders page, alone";
        EXPECT_EQ(i + 1, attempts[i].boxesSoFar);
        EXPECT_FALSE(attempts[i].savedSoFar) << "nothing is saved while a page refuses";
    }
    EXPECT_FALSE(attempts[2].stillOpen);
    ASSERT_EQ(2u, boxes_.shown.size());
    const std::wstring refusedWrite = (MessageFormat(IDS_TEMP_FOLDER_NOT_WRITABLE) % unwritable %
                                       std::string(file_toolkit::error_text(ERROR_ACCESS_DENIED)))
                                          .str();
    EXPECT_EQ((MessageFormat(IDS_FOLDER_DOES_NOT_EXIST) % L"C:\\nosuch\\dir").str(), boxes_.shown[0].text);
    EXPECT_EQ(refusedWrite, boxes_.shown[1].text);
    for (const progresstest::ShownBox& box : boxes_.shown)
        EXPECT_EQ(static_cast<unsigned>(MB_ICONERROR), box.style & MB_ICONMASK);
    EXPECT_NE(before, good.Path());
    EXPECT_EQ(good.Path(), GetSettingManager()->GetFolders().temporaryFolder.Get());
    EXPECT_EQ(testsupport::Utf8(good.Path()), StoredValue("temporaryFolder"));
    EXPECT_EQ("1", StoredValue("longOperationsAudioAlert"));
    EXPECT_EQ(1, applied_);
}

TEST_F(SettingsDialogTest, ADialogThatCannotBeShownLowersTheDialogOpenFlag)
{
    const HINSTANCE resources = fw::GetModule().GetResourceInstance();
    fw::GetModule().SetResourceInstance(::GetModuleHandleW(nullptr));   // no template 205 here
    int result = 0;
    {
        Configuration dialog;
        EXPECT_TRUE(IsDialogOpen());
        result = dialog.Show();
    }
    fw::GetModule().SetResourceInstance(resources);
    EXPECT_EQ(-1, result);
    EXPECT_FALSE(IsDialogOpen());
}

// The update check shows its dialog from its own thread, also while the settings dialog is
// open; when the update dialog goes, the settings dialog is still open.
TEST_F(SettingsDialogTest, TheFlagStaysRaisedWhileTheSettingsDialogOutlivesADialogOverIt)
{
    ProcessWindow::Instance();   // this thread is the GUI thread
    UpdateDlg update([](HWND, const std::wstring&) {});
    std::promise<void> updateEnded;
    std::thread checker;
    bool flagUnderUpdate = false;
    bool flagAfterUpdate = true;
    Watcher watcher([&](Watcher& w) {
        HWND dialog = SettingsDialog(w);
        if (!dialog) return;
        checker = std::thread([&] {
            update.Show(L"http://127.0.0.1/get", L"http://127.0.0.1/new", true);
            updateEnded.set_value();
        });
        HWND offer = w.WaitForDialogWithControl(IDC_UPDATE_DOWNLOAD, dialog);
        if (!offer) return;
        flagUnderUpdate = IsDialogOpen();
        w.Click(offer, IDCANCEL);
        if (updateEnded.get_future().wait_for(std::chrono::seconds(30)) != std::future_status::ready)
            return w.Fail("the update dialog did not end");
        flagAfterUpdate = IsDialogOpen();
        w.Click(dialog, IDCANCEL);
        w.WaitUntilGone(dialog);
    });
    {
        Configuration dialog;
        dialog.Show();
    }
    EXPECT_EQ("", watcher.Finish());
    if (checker.joinable()) checker.join();
    EXPECT_TRUE(flagUnderUpdate);
    EXPECT_TRUE(flagAfterUpdate) << "the update dialog lowered the flag of the settings dialog";
    EXPECT_FALSE(IsDialogOpen());
}

// The settings dialog over a main window, with the system's own message boxes, the shell
// extension in a program folder of the test's own, and the system's association object, which
// refuses every file type under Wine.
class SettingsBoxesTest : public ::testing::Test {
protected:
    SettingsBoxesTest() : kept_(ArchiveClassKeysAndExtension())
    {
        PrepareProcess();
        DeleteClassKey(kShellExtensionClassKey);
        platform_.registration = handles::ComPtr<IApplicationAssociationRegistration>();
        platform_.programFolder = folder_.Path();
        for (const wchar_t* library : {L"RavoShell.dll", L"Lexorn.dll", L"Tarnel.dll", L"7z.dll"})
            ::CopyFileW((testsupport::BinDir() + L"\\" + library).c_str(), (folder_ / library).c_str(), FALSE);
    }
    static std::vector<std::wstring> ArchiveClassKeysAndExtension()
    {
        std::vector<std::wstring> keys = ArchiveClassKeys();
        keys.push_back(kShellExtensionClassKey);
        return keys;
    }

    struct Box {
        std::wstring text;
        bool ownedByTheDialog;
        bool dialogEnabled;   // while the box is up
    };
    // Changes the Shell integration page, presses OK and answers the boxes that come, as many
    // as expected, before the dialog ends.
    std::vector<Box> OkWithShellPage(const std::function<void(HWND page)>& change, size_t expected)
    {
        std::vector<Box> boxes;
        Watcher watcher([&](Watcher& w) {
            HWND dialog = SettingsDialog(w);
            if (!dialog) return;
            ClickTab(w, dialog, 2);
            HWND shell = nullptr;
            for (HWND page : VisiblePages(dialog))
                if (::GetDlgItem(page, IDC_SHELL_FILE_TYPES)) shell = page;
            if (!shell) return w.Fail("no Shell integration page");
            change(shell);
            w.Click(dialog, IDOK);
            for (size_t i = 0; i < expected; ++i) {
                HWND box = w.WaitForDialog([](HWND d) { return !dialogtest::StaticTexts(d).empty(); }, dialog);
                if (!box) return;
                std::wstring text;
                for (const std::wstring& shown : dialogtest::StaticTexts(box))
                    if (shown.size() > text.size()) text = shown;
                boxes.push_back({text, ::GetWindow(box, GW_OWNER) == dialog, ::IsWindowEnabled(dialog) != FALSE});
                w.Click(box, IDOK);
                w.WaitUntilGone(box);
            }
            w.WaitUntilGone(dialog);
        });
        {
            Configuration dialog;
            EXPECT_EQ(IDOK, dialog.Show());
        }
        EXPECT_EQ("", watcher.Finish());
        return boxes;
    }
    std::wstring Library() const { return folder_ / L"RavoShell.dll"; }

    KeptClassKeys kept_;
    testsupport::TempDir folder_;
    TestPlatform platform_;
    progresstest::FakeMainWindow main_;
};

TEST_F(SettingsBoxesTest, TheShellExtensionsBoxesBelongToTheSettingsDialog)
{
    struct Case {
        const char* what;
        bool check;
        bool keepLibrary;
        std::wstring text;
    };
    const Case cases[] = {
        {"switched on", true, true, LoadResourceString(IDS_SHELL_EXTENSION_ON)},
        {"switched off", false, true, LoadResourceString(IDS_SHELL_EXTENSION_OFF)},
        {"not switched on", true, false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.keepLibrary) ::DeleteFileW(Library().c_str());
        const std::vector<Box> boxes =
            OkWithShellPage([&](HWND page) { SetChecked(::GetDlgItem(page, IDC_SHELL_EXTENSION), c.check); }, 1);
        ASSERT_EQ(1u, boxes.size());
        if (!c.text.empty()) {
            EXPECT_EQ(c.text, boxes[0].text);
        } else {
            EXPECT_NE(std::wstring::npos, boxes[0].text.find(Library())) << testsupport::Utf8(boxes[0].text);
        }
        EXPECT_TRUE(boxes[0].ownedByTheDialog);
        EXPECT_FALSE(boxes[0].dialogEnabled) << "the settings dialog stays usable under its box";
        EXPECT_EQ(c.check && c.keepLibrary, ClassKeyExists(kShellExtensionClassKey));
    }
}

TEST_F(SettingsBoxesTest, TypesTheSystemRefusesAreNamedInABoxOfTheSettingsDialog)
{
    const std::vector<std::wstring> extensions = GetAssociableExtensions();
    ASSERT_GE(extensions.size(), 2u);
    const std::vector<Box> boxes = OkWithShellPage(
        [](HWND page) {
            HWND list = ::GetDlgItem(page, IDC_SHELL_FILE_TYPES);
            ListView_SetCheckState(list, 0, TRUE);
            ListView_SetCheckState(list, 1, TRUE);
        },
        1);
    ASSERT_EQ(1u, boxes.size());
    const std::wstring types = L"*." + extensions[0] + L", *." + extensions[1];
    EXPECT_EQ((MessageFormat(IDS_TYPES_NOT_ASSOCIATED) % types).str(), boxes[0].text);
    EXPECT_TRUE(boxes[0].ownedByTheDialog);
    EXPECT_FALSE(boxes[0].dialogEnabled);
    EXPECT_TRUE(GetAssociatedExtensionIndices().empty());
}

// The Shell integration page on the older road, where the class key of each type names its
// owner; no archive type belongs to anyone when a test starts.
class ShellPageClassKeysTest : public SettingsBoxesTest {
protected:
    ShellPageClassKeysTest()
    {
        platform_.vista = false;
        for (const std::wstring& key : ArchiveClassKeys()) DeleteClassKey(key);
    }
    // Ticks or clears the row and presses OK.
    void Tick(int row, bool ticked)
    {
        OkWithShellPage(
            [&](HWND page) { ListView_SetCheckState(::GetDlgItem(page, IDC_SHELL_FILE_TYPES), row, ticked); }, 0);
    }
    // Whether the page shows the row ticked; OK then changes nothing.
    bool ShownTicked(int row)
    {
        bool ticked = false;
        OkWithShellPage(
            [&](HWND page) { ticked = ListView_GetCheckState(::GetDlgItem(page, IDC_SHELL_FILE_TYPES), row) != 0; }, 0);
        return ticked;
    }
};

TEST_F(ShellPageClassKeysTest, AnUntickedTypeGoesBackToTheOwnerItHadAndToNoneWhenItHadNone)
{
    struct Case {
        const char* what;
        std::wstring extension;
        std::wstring owner;   // what the type's class key named before; empty: no key
        bool ownerIsAClass;   // the owner has a class key of its own
    };
    const Case cases[] = {
        {"no owner", L"gz", L"", false},
        {"a registered class", L"zip", L"Other.zip", true},
        {"a class that is not registered", L"tar", L"Gone.tar", false},
    };
    KeptClassKeys owners({L"Other.zip", L"Gone.tar"});
    const std::vector<std::wstring> extensions = GetAssociableExtensions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring dotted = L"." + c.extension;
        const auto found = std::find(extensions.begin(), extensions.end(), c.extension);
        ASSERT_NE(extensions.end(), found);
        const int row = static_cast<int>(found - extensions.begin());
        if (c.owner.empty()) {
            DeleteClassKey(dotted);
        } else {
            SetClassDefault(dotted, c.owner);
            if (c.ownerIsAClass) SetClassDefault(c.owner, L"Other archive");
            else DeleteClassKey(c.owner);
        }

        Tick(row, true);
        EXPECT_EQ(L"Ravo.file", ClassDefault(dotted));
        EXPECT_TRUE(ShownTicked(row));

        Tick(row, false);
        EXPECT_EQ(c.owner, ClassDefault(dotted));
        EXPECT_FALSE(IsExtensionAssociated(c.extension));
        EXPECT_FALSE(ShownTicked(row)) << "the page shows the type as the user left it";
    }
}

// Restore Defaults makes its changes at once, and each change tells of itself once, as it is
// made; OK afterwards makes none of them again. The boxes are counted as they come.
class RestoreDefaultsTest : public SettingsBoxesTest {
protected:
    enum Phase { Opening, Restoring, Confirming };
    struct Told {
        Phase phase;
        std::string what;
        bool extensionOn;   // the class key, as the box came
    };
    std::string What(const std::wstring& text, const std::wstring& refusedTypes) const
    {
        if (text == LoadResourceString(IDS_ASK_RESTORE_DEFAULTS)) return "restore?";
        if (text == LoadResourceString(IDS_SHELL_EXTENSION_ON)) return "switched on";
        if (text.find(Library()) != std::wstring::npos) return "not switched";
        if (text == refusedTypes) return "types refused";
        return testsupport::Utf8(text);
    }

    progresstest::ScriptedBoxes boxes_;
};

TEST_F(RestoreDefaultsTest, EachChangeIsToldOnceAsItIsMadeAndOkRepeatsNone)
{
    std::wstring types;
    for (const std::wstring& extension : GetAssociableExtensions())
        types += (types.empty() ? L"*." : L", *.") + extension;
    ASSERT_FALSE(types.empty());
    const std::wstring refusedTypes = (MessageFormat(IDS_TYPES_NOT_ASSOCIATED) % types).str();
    struct Case {
        const char* what;
        bool keepLibrary;
        std::vector<std::string> whileRestoring;
        bool extensionOn;   // when the second box came, and at the end
    };
    const Case cases[] = {
        {"the extension switched on", true, {"restore?", "switched on", "types refused"}, true},
        {"the extension not switched", false, {"restore?", "not switched", "types refused"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteClassKey(kShellExtensionClassKey);
        if (!c.keepLibrary) ::DeleteFileW(Library().c_str());
        std::atomic<Phase> phase{Opening};
        std::vector<Told> told;
        boxes_.shown.clear();
        boxes_.Answer(IDYES);
        boxes_.onShow = [&] {
            told.push_back({phase.load(), What(boxes_.shown.back().text, refusedTypes),
                            ClassKeyExists(kShellExtensionClassKey)});
        };
        Watcher watcher([&](Watcher& w) {
            HWND dialog = SettingsDialog(w);
            if (!dialog) return;
            HWND general = nullptr;
            for (HWND page = ::GetWindow(dialog, GW_CHILD); page; page = ::GetWindow(page, GW_HWNDNEXT))
                if (::GetDlgItem(page, IDC_GENERAL_RESTORE_DEFAULTS)) general = page;
            if (!general) return w.Fail("no General page");
            // The button is enabled once every page has loaded.
            HWND restore = ::GetDlgItem(general, IDC_GENERAL_RESTORE_DEFAULTS);
            for (int round = 0; round < 10 && !IsEnabled(restore); ++round) w.Settle(general);
            if (!IsEnabled(restore)) return w.Fail("Restore Defaults stays disabled");
            phase = Restoring;
            w.Press(general, IDC_GENERAL_RESTORE_DEFAULTS);
            phase = Confirming;
            w.Click(dialog, IDOK);
            w.WaitUntilGone(dialog);
        });
        {
            Configuration dialog;
            EXPECT_EQ(IDOK, dialog.Show());
        }
        EXPECT_EQ("", watcher.Finish());
        boxes_.onShow = nullptr;
        std::vector<std::string> whileRestoring;
        for (const Told& box : told) {
            EXPECT_EQ(Restoring, box.phase) << box.what;
            if (box.phase == Restoring) whileRestoring.push_back(box.what);
        }
        EXPECT_EQ(c.whileRestoring, whileRestoring);
        if (told.size() > 1) {
            EXPECT_EQ(c.extensionOn, told[1].extensionOn) << "told as the change was made";
        }
        EXPECT_EQ(c.extensionOn, ClassKeyExists(kShellExtensionClassKey));
    }
}

} // namespace
