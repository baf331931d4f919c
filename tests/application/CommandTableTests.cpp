/*
 * Tests the command tables that tie main-menu items and tool-bar buttons to command numbers and
 * give each row an enable test and a check test. Enable tests ask an ICommandState, faked here by
 * a set of flags, and check tests read the global view settings. Tests change those settings with
 * AssignWithoutSaving, and the fixture's destructor sets the changed fields to fixed values.
 * BindCommandRows is checked to pass each row's item, the command registered for its number and
 * both tests to a callback.
 */
#include "application/CommandManager.h"
#include "commands/CommandTables.h"
#include "progress/ArchiveOperation.h"
#include "resource.h"
#include "settings/SettingManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Answers every enable question from a set of flags; records the operations asked about.
class FakeState : public ICommandState {
public:
    bool IsArchiveOpen() override { return archiveOpen; }
    bool IsArchiveCreated() override { return archiveCreated; }
    // Every operation asked about is recorded, allowed or not, so a test can see which operations
    // the tables query.
    bool CanRunOperation(int operation) override
    {
        operationsAsked.insert(operation);
        return allowed.count(operation) != 0;
    }
    bool HasItems() override { return hasItems; }
    bool CanPaste() override { return canPaste; }
    bool CanCheckForUpdates() override { return updatesFinished; }

    bool archiveOpen = false;
    bool archiveCreated = false;
    std::set<int> allowed;
    bool hasItems = false;
    bool canPaste = false;
    // True by default, so the update-check item stays enabled unless a test clears it.
    bool updatesFinished = true;
    std::set<int> operationsAsked;
};

// The view settings belong to the global setting manager, so a change made here stays for later
// tests unless it is undone.
Settings::View& View()
{
    return GetSettingManager()->GetView();
}

// The items whose enable test answers true (items without a test count as enabled).
std::set<unsigned> EnabledItems(const std::vector<CommandRow>& rows, ICommandState& state)
{
    std::set<unsigned> enabled;
    for (const CommandRow& row : rows) {
        StateTest test = MakeEnableTest(row, state);
        if (test.empty() || test()) enabled.insert(row.itemId);
    }
    return enabled;
}

// Unlike EnabledItems, a row with no check test never counts as checked.
std::set<unsigned> CheckedItems(const std::vector<CommandRow>& rows)
{
    std::set<unsigned> checked;
    for (const CommandRow& row : rows) {
        StateTest test = MakeCheckTest(row, View());
        if (!test.empty() && test()) checked.insert(row.itemId);
    }
    return checked;
}

class CommandTableTest : public ::testing::Test {
protected:
    // Sets six view fields to fixed values without saving, so later tests find them in a known
    // state.
    ~CommandTableTest() override
    {
        AssignWithoutSaving(View().toolbarView, Settings::View::ButtonSet2);
        AssignWithoutSaving(View().listViewMode, Settings::View::Details);
        AssignWithoutSaving(View().styleView, Settings::View::FolderList);
        AssignWithoutSaving(View().sortedBy, Settings::View::Name);
        AssignWithoutSaving(View().isToolbarTextShown, true);
        AssignWithoutSaving(View().isStatusBarShown, true);
    }
    FakeState state;
};

TEST_F(CommandTableTest, EveryRowNamesACommandOfTheTableAndEveryItemIsBoundOnce)
{
    std::set<unsigned> items;
    for (const CommandRow& row : MainMenuRows()) {
        // Each row must name a valid command, bind an item no other row binds, and be the row
        // FindMainMenuRow returns for that item.
        EXPECT_LT(row.command, ECommand::Count) << row.itemId;
        EXPECT_TRUE(items.insert(row.itemId).second) << row.itemId;
        EXPECT_EQ(&row, FindMainMenuRow(row.itemId));
    }
    EXPECT_EQ(48u, MainMenuRows().size());
    EXPECT_EQ(nullptr, FindMainMenuRow(ID_VIEW_NEXT_STYLE));   // a tool-bar button only
    // The sort items follow the columns: item 0x805A + n sorts by column n.
    for (unsigned n = 0; n < 9; ++n) {
        const CommandRow* row = FindMainMenuRow(ID_SORT_NAME + n);
        ASSERT_NE(nullptr, row);
        // For n = 3 the item ID_SORT_NAME + 3 runs ECommand::SortByColumn0 + 3 and is checked when
        // the sort column is 3.
        EXPECT_EQ(ECommand::SortByColumn0 + n, row->command);
        EXPECT_EQ(static_cast<int>(n), row->checkValue);
    }
}

TEST_F(CommandTableTest, WithNoArchiveOpenOnlyTheItemsThatNeedNoneAreEnabled)
{
    const std::set<unsigned> expected = {
        ID_ARCHIVE_NEW, ID_ARCHIVE_OPEN, ID_APP_EXIT,
        ID_TOOLBAR_HIDDEN, ID_TOOLBAR_LARGE, ID_TOOLBAR_SMALL, ID_TOOLBAR_CLASSIC, ID_TOOLBAR_LABELS,
        ID_VIEW_STATUS_BAR, ID_VIEW_FLAT, ID_VIEW_FOLDERS, ID_VIEW_TREE,
        ID_VIEW_DETAILS, ID_VIEW_ICONS, ID_VIEW_LIST, ID_VIEW_TILES,
        ID_SORT_NAME, ID_SORT_TYPE, ID_SORT_MODIFIED, ID_SORT_SIZE, ID_SORT_RATIO, ID_SORT_PACKED, ID_SORT_CRC,
        ID_SORT_ATTRIBUTES, ID_SORT_PATH,
        ID_TOOLS_SETTINGS, ID_HELP_WEB_SITE, ID_HELP_CHECK_UPDATE, ID_HELP_SUPPORT, ID_HELP_ABOUT};
    // With every flag false only these menu items pass; the tool bar also enables
    // ID_VIEW_NEXT_STYLE, which has no menu row.
    EXPECT_EQ(expected, EnabledItems(MainMenuRows(), state));
    EXPECT_EQ((std::set<unsigned>{ID_ARCHIVE_NEW, ID_ARCHIVE_OPEN, ID_VIEW_NEXT_STYLE}),
              EnabledItems(ToolbarButtonRows(), state));
}

TEST_F(CommandTableTest, EachEnableTestAsksItsOwnQuestion)
{
    struct Case {
        const char* name;
        std::function<void(FakeState&)> set;
        std::set<unsigned> gained;   // beyond the items enabled with no archive open
    };
    // Each case sets one flag on a fresh state and expects exactly the listed items beyond the
    // base set.
    const std::vector<Case> cases = {
        {"open, file not written yet", [](FakeState& s) { s.archiveOpen = true; },
         {ID_ARCHIVE_CLOSE, ID_ARCHIVE_EMAIL, ID_ARCHIVE_PRINT, ID_ARCHIVE_SHORTCUT, ID_ACTION_DELETE,
          ID_ACTION_VIEW, ID_EDIT_COPY, ID_EDIT_SELECT_ALL, ID_EDIT_SELECT_NONE, ID_EDIT_INVERT_SELECTION,
          ID_EDIT_SELECT_BY_MASK, ID_ACTION_SPLIT_MERGE, ID_ACTION_TEST}},
        {"created", [](FakeState& s) { s.archiveCreated = true; }, {ID_ARCHIVE_PROPERTIES}},
        {"add allowed", [](FakeState& s) { s.allowed.insert(OpAdd); }, {ID_ACTION_ADD}},
        {"encrypt allowed", [](FakeState& s) { s.allowed.insert(OpEncrypt); }, {ID_ACTION_ENCRYPT}},
        {"items shown", [](FakeState& s) { s.hasItems = true; }, {ID_ACTION_EXTRACT}},
        {"file list on the clipboard", [](FakeState& s) { s.canPaste = true; }, {ID_EDIT_PASTE}},
    };
    const std::set<unsigned> base = EnabledItems(MainMenuRows(), state);
    for (const Case& c : cases) {
        FakeState changed;
        c.set(changed);
        std::set<unsigned> gained;
        for (unsigned item : EnabledItems(MainMenuRows(), changed))
            if (!base.count(item)) gained.insert(item);
        EXPECT_EQ(c.gained, gained) << c.name;
    }
    FakeState checking;
    checking.updatesFinished = false;
    // Clearing updatesFinished disables the update-check item.
    EXPECT_FALSE(EnabledItems(MainMenuRows(), checking).count(ID_HELP_CHECK_UPDATE));
    // Evaluating every enable test on a fresh state queries OpAdd and OpEncrypt and no other
    // operation.
    EXPECT_EQ((std::set<int>{OpAdd, OpEncrypt}), [] {
        FakeState asked;
        EnabledItems(MainMenuRows(), asked);
        return asked.operationsAsked;
    }());
}

TEST_F(CommandTableTest, CheckMarksFollowTheViewSettingsAsTheyAreNow)
{
    const std::map<int, unsigned> toolbar = {
        {0, ID_TOOLBAR_HIDDEN}, {1, ID_TOOLBAR_LARGE}, {2, ID_TOOLBAR_SMALL}, {3, ID_TOOLBAR_CLASSIC}};
    // Labels and the status bar are turned off so that only tool-bar items can be checked in the
    // loop.
    AssignWithoutSaving(View().isToolbarTextShown, false);
    AssignWithoutSaving(View().isStatusBarShown, false);
    // For each of the four tool-bar values exactly its own item is checked and the other three are
    // not.
    for (const auto& entry : toolbar) {
        AssignWithoutSaving(View().toolbarView, static_cast<Settings::View::ToolbarView>(entry.first));
        const std::set<unsigned> checked = CheckedItems(MainMenuRows());
        EXPECT_EQ(1u, checked.count(entry.second));
        for (const auto& other : toolbar) {
            if (other.first != entry.first) {
                EXPECT_EQ(0u, checked.count(other.second));
            }
        }
    }

    // Small icons have no item: none of the four list modes is checked.
    AssignWithoutSaving(View().listViewMode, Settings::View::SmallIcons);
    AssignWithoutSaving(View().styleView, Settings::View::TreeAndList);
    AssignWithoutSaving(View().sortedBy, Settings::View::Crc);
    AssignWithoutSaving(View().sortAscending, false);
    AssignWithoutSaving(View().toolbarView, Settings::View::Hidden);
    // Sorting descending still checks the CRC item; with labels and the status bar off, only these
    // three items are checked.
    EXPECT_EQ((std::set<unsigned>{ID_TOOLBAR_HIDDEN, ID_VIEW_TREE, ID_SORT_CRC}), CheckedItems(MainMenuRows()));

    AssignWithoutSaving(View().listViewMode, Settings::View::Tiles);
    AssignWithoutSaving(View().isToolbarTextShown, true);
    AssignWithoutSaving(View().isStatusBarShown, true);
    const std::set<unsigned> checked = CheckedItems(MainMenuRows());
    EXPECT_TRUE(checked.count(ID_VIEW_TILES));
    EXPECT_TRUE(checked.count(ID_TOOLBAR_LABELS));
    EXPECT_TRUE(checked.count(ID_VIEW_STATUS_BAR));
}

TEST_F(CommandTableTest, BindingGivesEachItemTheCommandRegisteredForItsNumber)
{
    std::vector<unsigned> ran;
    CommandManager table;
    // Only these two numbers get recording commands on a fresh table; every other number keeps its
    // default handler.
    for (unsigned id : {ECommand::CloseArchive, ECommand::ViewStyle1})
        table.SetCommand(id, [&ran, id] { ran.push_back(id); });
    std::vector<unsigned> bound;
    std::map<unsigned, boost::function<void()>> commands;
    BindCommandRows(MainMenuRows(), table, state, View(),
                    [&](unsigned item, boost::function<void()> command, StateTest check, StateTest enable) {
                        bound.push_back(item);
                        commands[item] = command;
                        const CommandRow* row = FindMainMenuRow(item);
                        EXPECT_EQ(row->check == CheckTest::Never, check.empty()) << item;
                        EXPECT_EQ(row->enable == EnableTest::Always, enable.empty()) << item;
                    });
    std::vector<unsigned> expected;
    for (const CommandRow& row : MainMenuRows()) expected.push_back(row.itemId);
    EXPECT_EQ(expected, bound);
    // Calling the commands bound to the close and tree items runs the commands registered for
    // their numbers, in call order.
    commands[ID_ARCHIVE_CLOSE]();
    commands[ID_VIEW_TREE]();
    EXPECT_EQ((std::vector<unsigned>{ECommand::CloseArchive, ECommand::ViewStyle1}), ran);
}

TEST_F(CommandTableTest, TheToolBarHasSixButtonsInTheirOrder)
{
    std::vector<std::pair<unsigned, unsigned>> buttons;
    for (const CommandRow& row : ToolbarButtonRows()) buttons.emplace_back(row.itemId, row.command);
    // Item ids paired with command numbers, in the order ToolbarButtonRows returns them.
    const std::vector<std::pair<unsigned, unsigned>> expected = {
        {0xE100, ECommand::NewArchive},        {0xE101, ECommand::OpenArchive},
        {0x8009, ECommand::AddToArchive},      {0x8017, ECommand::ExtractFromArchive},
        {0x8018, ECommand::ViewFile},          {0x8076, ECommand::CycleViewStyle}};
    EXPECT_EQ(expected, buttons);
}

} // namespace
