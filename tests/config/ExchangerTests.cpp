// The exchangers on the real controls of the View and Folders pages and of a check list: what a
// stored value shows, what a chosen row, button or text stores, what an empty choice leaves, and
// what the View page tells the window it has to take.
#include "ConfigTestSupport.h"
#include "DialogDriver.h"
#include "dialogs/settings/CheckListExchanger.h"
#include "dialogs/settings/ConfigurationPage.h"
#include "dialogs/settings/FoldersPage.h"
#include "dialogs/settings/ViewPage.h"
#include "foundation/ResourceStrings.h"
#include "PathUtils.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <shlobj.h>

#include <functional>
#include <memory>

namespace {

using namespace configtest;
using Settings::View;

class ExchangerTest : public ::testing::Test {
protected:
    // PrepareProcess runs before every test, so each test starts with the settings at their
    // defaults and the resource library loaded, whatever an earlier test stored.
    ExchangerTest() { PrepareProcess(); }
    View& view() { return GetSettingManager()->GetView(); }

    // The View page made and loaded as the settings dialog makes it.
    std::unique_ptr<ViewPage> MakeViewPage()
    {
        // The page calls this back each time a save applies the view to the window; the fixture
        // counts the calls in applied_ and keeps each ViewPageChanges in changes_ so tests can
        // check both how often and what was reported.
        std::unique_ptr<ViewPage> page(new ViewPage(parent_.Get(), [this](const ViewPageChanges& changes) {
            ++applied_;
            changes_.push_back(changes);
        }));
        // The page posts its loading, so its controls stay empty until the queue is run; reading
        // them before this would see no rows and no selection.
        PumpPending();
        return page;
    }
    // CB_GETCURSEL gives -1 when no row is chosen, so a cleared list reads as -1 here.
    static int Row(HWND list) { return static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0)); }
    // Passing -1 clears the selection, which is how a test makes a list with no choice.
    static void Choose(HWND list, int row) { ::SendMessageW(list, CB_SETCURSEL, row, 0); }
    static std::wstring RowText(HWND list, int row)
    {
        // CB_GETLBTEXT takes no length, so each row's text must fit in 255 characters plus its
        // terminator.
        wchar_t text[256] = {};
        ::SendMessageW(list, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(text));
        return text;
    }

    PageParent parent_;
    int applied_ = 0;
    std::vector<ViewPageChanges> changes_;   // as each save told the window
};

// Each case stores a mode, makes a fresh page, and checks the row shown and what a save writes
// back; SmallIcons has no row of its own, so it shows as row 3 and returns as Tiles.
TEST_F(ExchangerTest, TheListModeShowsTilesForTheModesWithoutARowAndStoresRowThreeAsTiles)
{
    struct Case {
        View::ListMode stored;
        int shownRow;
        View::ListMode savedBack;
    };
    const Case cases[] = {{View::Details, 0, View::Details},
                          {View::Icons, 1, View::Icons},
                          {View::List, 2, View::List},
                          {View::SmallIcons, 3, View::Tiles},
                          {View::Tiles, 3, View::Tiles}};
    for (const Case& c : cases) {
        // Set before the page is made, because the page reads the stored mode only when it loads.
        AssignWithoutSaving(view().listViewMode, c.stored);
        std::unique_ptr<ViewPage> page = MakeViewPage();
        HWND list = page->GetItem(IDC_VIEW_LIST_MODE);
        EXPECT_EQ(c.shownRow, Row(list)) << c.stored;
        page->SaveAll();
        EXPECT_EQ(c.savedBack, view().listViewMode.Get()) << c.stored;
    }
}

// The toolbar and mode lists have four rows and the sort list nine, each row's text being the
// resource string at the same position.
TEST_F(ExchangerTest, TheDropDownListsHoldTheirTextsAndStoreTheChosenRow)
{
    std::unique_ptr<ViewPage> page = MakeViewPage();
    HWND toolbar = page->GetItem(IDC_VIEW_TOOLBAR);
    HWND modes = page->GetItem(IDC_VIEW_LIST_MODE);
    HWND sort = page->GetItem(IDC_VIEW_SORT);
    const unsigned toolbarTexts[] = {IDS_TOOLBAR_STYLE_HIDDEN, IDS_TOOLBAR_STYLE_LARGE, IDS_TOOLBAR_STYLE_SMALL,
                                     IDS_TOOLBAR_STYLE_CLASSIC};
    const unsigned modeTexts[] = {IDS_LIST_MODE_DETAILS, IDS_LIST_MODE_ICONS, IDS_LIST_MODE_LIST, IDS_LIST_MODE_TILES};
    const unsigned columnTexts[] = {IDS_COLUMN_NAME,   IDS_COLUMN_TYPE, IDS_COLUMN_MODIFIED,
                                    IDS_COLUMN_SIZE,   IDS_COLUMN_RATIO, IDS_COLUMN_PACKED,
                                    IDS_COLUMN_CRC,    IDS_COLUMN_ATTRIBUTES, IDS_COLUMN_PATH};
    ASSERT_EQ(4, ::SendMessageW(toolbar, CB_GETCOUNT, 0, 0));
    ASSERT_EQ(4, ::SendMessageW(modes, CB_GETCOUNT, 0, 0));
    ASSERT_EQ(9, ::SendMessageW(sort, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(LoadResourceString(toolbarTexts[i]), RowText(toolbar, i));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(LoadResourceString(modeTexts[i]), RowText(modes, i));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(LoadResourceString(columnTexts[i]), RowText(sort, i));

    struct Case {
        int row;
        View::ColumnIndex stored;
    };
    // The attributes title stores column 7, the CRC title column 6: the rows are column indexes.
    for (const Case& c : {Case{7, View::Attributes}, Case{6, View::Crc}, Case{5, View::Packed}, Case{0, View::Name}}) {
        Choose(sort, c.row);
        Choose(toolbar, c.row % 4);
        page->SaveAll();
        EXPECT_EQ(c.stored, view().savedSort.Get()) << c.row;
        EXPECT_EQ(c.row % 4, static_cast<int>(view().toolbarView.Get())) << c.row;
    }
    // The last pass chose row 0 (Name), and the file holds "0", so the save reached the file and
    // not only the value in memory.
    EXPECT_EQ("0", StoredValue("savedSort")) << "each save rewrote the settings file";
}

TEST_F(ExchangerTest, AListOrRadioGroupWithoutAChoiceLeavesItsSettingAsItIs)
{
    // Both values are stored before the page loads, so what an empty choice leaves can be told
    // apart from what a chosen row would store.
    AssignWithoutSaving(view().savedSort, View::Size);
    AssignWithoutSaving(view().styleView, View::FlatList);
    std::unique_ptr<ViewPage> page = MakeViewPage();
    EXPECT_TRUE(IsChecked(page->GetItem(IDC_VIEW_STYLE_FLAT)));
    // The sort list ends with no selection and the three radio buttons all unchecked, so neither
    // control has a choice to store.
    Choose(page->GetItem(IDC_VIEW_SORT), -1);
    for (int id : {IDC_VIEW_STYLE_FOLDERS, IDC_VIEW_STYLE_TREE, IDC_VIEW_STYLE_FLAT})
        SetChecked(page->GetItem(id), false);
    page->SaveAll();
    EXPECT_EQ(View::Size, view().savedSort.Get());
    EXPECT_EQ(View::FlatList, view().styleView.Get()) << "no checked button must not store -1";

    // A checked button stores its position in the group.
    struct Case {
        int id;
        View::StyleView stored;
    };
    for (const Case& c : {Case{IDC_VIEW_STYLE_TREE, View::TreeAndList}, Case{IDC_VIEW_STYLE_FOLDERS, View::FolderList},
                          Case{IDC_VIEW_STYLE_FLAT, View::FlatList}}) {
        // Exactly one button of the group is checked in each pass before the save.
        for (int id : {IDC_VIEW_STYLE_FOLDERS, IDC_VIEW_STYLE_TREE, IDC_VIEW_STYLE_FLAT})
            SetChecked(page->GetItem(id), id == c.id);
        page->SaveAll();
        EXPECT_EQ(c.stored, view().styleView.Get());
    }
}

TEST_F(ExchangerTest, TheCheckBoxesLoadAndStoreTheirFlagsAndSavingAppliesTheViewOnce)
{
    // Each case fills exactly one of flag and defaultOn, depending on whether the setting's
    // default is off or on; the other stays null.
    struct Case {
        int id;
        AutoSaveProperty<bool>* flag;
        AutoSaveProperty<bool, 1>* defaultOn;
        const char* element;
    };
    const Case cases[] = {{IDC_VIEW_STATUS_BAR, nullptr, &view().isStatusBarShown, "isStatusBarShown"},
                          {IDC_VIEW_ALTERNATE_ROWS, &view().showAlternateRows, nullptr, "showAlternateRows"},
                          {IDC_VIEW_WATERMARK, nullptr, &view().showWatermark, "showWatermark"},
                          {IDC_VIEW_FULL_ROW, &view().fullRowSelect, nullptr, "fullRowSelect"}};
    std::unique_ptr<ViewPage> page = MakeViewPage();
    for (const Case& c : cases) {
        // Each box must first show its stored value and is then flipped, so the single save below
        // changes all four.
        const bool stored = c.flag ? c.flag->Get() : c.defaultOn->Get();
        EXPECT_EQ(stored, IsChecked(page->GetItem(c.id))) << c.element;
        SetChecked(page->GetItem(c.id), !stored);
    }
    page->SaveAll();
    // Four boxes changed, yet one SaveAll calls the window back once.
    EXPECT_EQ(1, applied_) << "the main window applies the view settings once per save";
    for (const Case& c : cases) {
        const bool stored = c.flag ? c.flag->Get() : c.defaultOn->Get();
        EXPECT_EQ(IsChecked(page->GetItem(c.id)), stored) << c.element;
        // The file holds "1" or "0" for each flag, matching what the box shows after the save.
        EXPECT_EQ(stored ? "1" : "0", StoredValue(c.element)) << c.element;
    }
}

// The names of the values a save told the window the user changed.
std::string Named(const ViewPageChanges& changes)
{
    // Each changed value adds its name with a leading space, always in the order sort, list mode,
    // tool bar, status bar; for example a changed sort and status bar give " sort status bar", and
    // no change gives "".
    std::string names;
    if (changes.sort) names += " sort";
    if (changes.listMode) names += " list mode";
    if (changes.toolbar) names += " tool bar";
    if (changes.statusBar) names += " status bar";
    return names;
}

// The window may show another sort, list mode, tool bar or status bar than the settings say:
// each save tells it which of them the user changed on the page since it was loaded or last
// saved, and only those.
TEST_F(ExchangerTest, SavingTellsTheWindowWhichOfSortListModeToolBarAndStatusBarTheUserChanged)
{
    struct Case {
        const char* what;
        std::function<void(ViewPage&)> change;
        std::string changed;
    };
    // "the sort, and back" expects nothing, because only the value at save time is compared with
    // the loaded one. The last case changes controls outside the four that ViewPageChanges
    // reports, so it too expects nothing.
    const Case cases[] = {
        {"nothing", [](ViewPage&) {}, ""},
        {"the sort", [](ViewPage& p) { Choose(p.GetItem(IDC_VIEW_SORT), 3); }, " sort"},
        {"the sort, and back",
         [](ViewPage& p) {
             Choose(p.GetItem(IDC_VIEW_SORT), 3);
             Choose(p.GetItem(IDC_VIEW_SORT), 0);
         },
         ""},
        {"the list mode", [](ViewPage& p) { Choose(p.GetItem(IDC_VIEW_LIST_MODE), 1); }, " list mode"},
        {"the tool bar", [](ViewPage& p) { Choose(p.GetItem(IDC_VIEW_TOOLBAR), 0); }, " tool bar"},
        {"the status bar", [](ViewPage& p) { SetChecked(p.GetItem(IDC_VIEW_STATUS_BAR), false); }, " status bar"},
        {"all four",
         [](ViewPage& p) {
             Choose(p.GetItem(IDC_VIEW_SORT), 8);
             Choose(p.GetItem(IDC_VIEW_LIST_MODE), 2);
             Choose(p.GetItem(IDC_VIEW_TOOLBAR), 1);
             SetChecked(p.GetItem(IDC_VIEW_STATUS_BAR), false);
         },
         " sort list mode tool bar status bar"},
        {"the values the window always shows as stored",
         [](ViewPage& p) {
             SetChecked(p.GetItem(IDC_VIEW_FULL_ROW), true);
             SetChecked(p.GetItem(IDC_VIEW_ALTERNATE_ROWS), true);
             SetChecked(p.GetItem(IDC_VIEW_STYLE_FOLDERS), false);
             SetChecked(p.GetItem(IDC_VIEW_STYLE_TREE), true);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the defaults, not from what the previous case saved.
        GetSettingManager()->ResetToDefaults();
        // Small icons have no row: the page shows tiles and saves them, the window keeps its icons.
        AssignWithoutSaving(view().listViewMode, View::SmallIcons);
        std::unique_ptr<ViewPage> page = MakeViewPage();
        // Anything recorded before the change is dropped, so changes_[0] is this case's first
        // save.
        changes_.clear();
        c.change(*page);
        page->SaveAll();
        // A second save with nothing changed in between must report no change. In the "nothing"
        // case the loaded small icons are saved as tiles, yet that is not reported as a user
        // change.
        page->SaveAll();
        // Both entries are indexed next, so a wrong count stops the case here.
        ASSERT_EQ(2u, changes_.size());
        EXPECT_EQ(c.changed, Named(changes_[0]));
        EXPECT_EQ("", Named(changes_[1])) << "saved again without a change";
    }
}

// A page with a check list of its own, over the file-type dialog's template.
class CheckListPage : public ConfigurationPage<CheckListPage, IDD_FILE_ASSOCIATIONS> {
public:
    // The members are built in declaration order, so checked exists before list takes its address.
    explicit CheckListPage(HWND parent) : ConfigurationPage(parent), list(&checked, *this, IDC_ASSOC_FILE_TYPES)
    {
        // Four rows, numbered 0 to 3; stored indexes outside that range have no row.
        list.SetRowNames({L"*.zip", L"*.rar", L"*.7z", L"*.tar"});
    }
    std::wstring GetTitle() override { return std::wstring(); }
    bool IsAtDefaults() override { return true; }
    void RestoreDefaults() override {}

    AutoSaveProperty<std::vector<int>> checked;
    CheckListExchanger list;
};

TEST_F(ExchangerTest, ACheckListLoadsItsRowsOnceAndReloadingOnlyAddsChecks)
{
    CheckListPage page(parent_.Get());
    // 9 and -1 match no row and are left out, so only rows 1 and 3 load checked.
    page.checked.Set({1, 3, 9, -1});
    PumpPending();
    HWND list = page.GetItem(IDC_ASSOC_FILE_TYPES);
    ASSERT_EQ(4, ListView_GetItemCount(list));
    const std::vector<bool> loaded{false, true, false, true};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(loaded[row], ListView_GetCheckState(list, row) != 0) << row;
    EXPECT_FALSE(page.list.AreAllChecked());

    // Row 0 is checked by hand and the stored set becomes {2}. Reloading adds the check on row 2
    // and keeps the others, so all four end up checked and the row count stays 4.
    ListView_SetCheckState(list, 0, TRUE);
    page.checked.Set({2});
    page.LoadAll();
    EXPECT_EQ(4, ListView_GetItemCount(list));
    for (int row = 0; row < 4; ++row) EXPECT_TRUE(ListView_GetCheckState(list, row)) << row;
    EXPECT_TRUE(page.list.AreAllChecked());
    page.SaveAll();
    // The save stores the checked row indexes in ascending order.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), page.checked.Get());

    // Clearing every row and saving stores an empty vector.
    page.list.SetAllChecked(false);
    page.SaveAll();
    EXPECT_TRUE(page.checked.Get().empty());
}

TEST_F(ExchangerTest, TheFolderIsStoredAsTypedAndTheBrowserStoresItsChoiceAtOnce)
{
    testsupport::TempDir chosen;
    FoldersPage page(parent_.Get());
    PumpPending();
    HWND edit = page.GetItem(IDC_FOLDERS_TEMPORARY);
    EXPECT_EQ(GetSettingManager()->GetFolders().temporaryFolder.Get(), dialogtest::WindowText(edit));
    ::SetWindowTextW(edit, L"  not a folder  ");
    page.SaveAll();
    EXPECT_EQ(L"  not a folder  ", GetSettingManager()->GetFolders().temporaryFolder.Get());

    std::wstring browserTitle;
    // The callback waits for a dialog that has an OK button and a SysTreeView32 tree, the shape of
    // the shell's folder browser. It keeps the browser's static text if it equals the expected
    // title, then chooses the folder.
    dialogtest::Watcher watcher([&](dialogtest::Watcher& w) {
        HWND browser = w.WaitForDialog([](HWND d) { return ::GetDlgItem(d, IDOK) && ::FindWindowExW(d, nullptr, L"SysTreeView32", nullptr); });
        // With no browser found, browserTitle stays empty and the title expectation below fails.
        if (!browser) return;
        for (const std::wstring& text : dialogtest::StaticTexts(browser))
            if (text == LoadResourceString(IDS_CHOOSE_TEMP_FOLDER)) browserTitle = text;
        ChooseFolder(w, browser, chosen.Path());
    });
    ::SendMessageW(page.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_FOLDERS_BROWSE, BN_CLICKED),
                   reinterpret_cast<LPARAM>(page.GetItem(IDC_FOLDERS_BROWSE)));
    EXPECT_EQ("", watcher.Finish());
    EXPECT_EQ(LoadResourceString(IDS_CHOOSE_TEMP_FOLDER), browserTitle);
    // Compared without case, since the chosen path may come back in another case.
    EXPECT_EQ(0, CompareNoCase(chosen.Path(), GetSettingManager()->GetFolders().temporaryFolder.Get()));
    EXPECT_EQ(GetSettingManager()->GetFolders().temporaryFolder.Get(), dialogtest::WindowText(edit));
    // The file already holds the chosen folder although no SaveAll ran after browsing.
    EXPECT_EQ(testsupport::Utf8(GetSettingManager()->GetFolders().temporaryFolder.Get()),
              StoredValue("temporaryFolder"));
}

} // namespace
