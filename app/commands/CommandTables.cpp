/*
 * Holds the main menu and the command tool bar as static tables of rows and turns each row into a
 * bound item. BindCommandRows walks the rows in table order. For each row it takes the plain
 * command for the row's number from the dispatcher, builds a check test from the row's CheckTest
 * and checkValue against Settings::View, and builds an enable test from its EnableTest against
 * ICommandState, then hands all four to the caller's add function. The tests keep raw pointers to
 * the state and the view, so both must outlive every bound item.
 */
#include "CommandTables.h"

#include "ECommand.h"
#include "ICommandDispatcher.h"
#include "progress/ArchiveOperation.h"
#include "resource.h"
#include "settings/Settings.h"

namespace {

using E = EnableTest;
using C = CheckTest;

// Binding order is table order. checkValue matters only for ToolbarView, StyleView, ListMode and
// SortedBy rows: each row in such a group is checked when the setting equals its value. For
// example, ID_VIEW_TILES is checked when listViewMode is 4, and ID_VIEW_TREE, which runs
// ViewStyle1, is checked when styleView is 1.
const std::vector<CommandRow> kMainMenu = {
    {ID_ARCHIVE_NEW, ECommand::NewArchive, E::Always, C::Never, 0},
    {ID_ARCHIVE_OPEN, ECommand::OpenArchive, E::Always, C::Never, 0},
    {ID_ARCHIVE_CLOSE, ECommand::CloseArchive, E::ArchiveOpen, C::Never, 0},
    {ID_ARCHIVE_EMAIL, ECommand::SendByMail, E::ArchiveOpen, C::Never, 0},
    {ID_ARCHIVE_PRINT, ECommand::PrintArchive, E::ArchiveOpen, C::Never, 0},
    {ID_ARCHIVE_PROPERTIES, ECommand::ShowArchiveProperties, E::ArchiveCreated, C::Never, 0},
    {ID_ARCHIVE_SHORTCUT, ECommand::CreateArchiveShortcut, E::ArchiveOpen, C::Never, 0},
    {ID_APP_EXIT, ECommand::Exit, E::Always, C::Never, 0},
    {ID_ACTION_ADD, ECommand::AddToArchive, E::CanAdd, C::Never, 0},
    {ID_ACTION_DELETE, ECommand::DeleteFromArchive, E::ArchiveOpen, C::Never, 0},
    {ID_ACTION_EXTRACT, ECommand::ExtractFromArchive, E::HasItems, C::Never, 0},
    {ID_ACTION_VIEW, ECommand::ViewFile, E::ArchiveOpen, C::Never, 0},
    {ID_EDIT_COPY, ECommand::CopyToClipboard, E::ArchiveOpen, C::Never, 0},
    {ID_EDIT_PASTE, ECommand::ViewCommand18, E::CanPaste, C::Never, 0},
    {ID_EDIT_SELECT_ALL, ECommand::SelectAll, E::ArchiveOpen, C::Never, 0},
    {ID_EDIT_SELECT_NONE, ECommand::DeselectAll, E::ArchiveOpen, C::Never, 0},
    {ID_EDIT_INVERT_SELECTION, ECommand::InvertSelection, E::ArchiveOpen, C::Never, 0},
    {ID_EDIT_SELECT_BY_MASK, ECommand::SelectByMask, E::ArchiveOpen, C::Never, 0},
    {ID_ACTION_ENCRYPT, ECommand::EncryptArchive, E::CanEncrypt, C::Never, 0},
    {ID_ACTION_SPLIT_MERGE, ECommand::SplitMerge, E::ArchiveOpen, C::Never, 0},
    {ID_ACTION_TEST, ECommand::TestArchive, E::ArchiveOpen, C::Never, 0},
    {ID_TOOLBAR_HIDDEN, ECommand::ToolbarHidden, E::Always, C::ToolbarView, 0},
    {ID_TOOLBAR_LARGE, ECommand::ToolbarView1, E::Always, C::ToolbarView, 1},
    {ID_TOOLBAR_SMALL, ECommand::ToolbarView2, E::Always, C::ToolbarView, 2},
    {ID_TOOLBAR_CLASSIC, ECommand::ToolbarView3, E::Always, C::ToolbarView, 3},
    {ID_TOOLBAR_LABELS, ECommand::ToggleToolbarText, E::Always, C::ToolbarTextShown, 0},
    {ID_VIEW_STATUS_BAR, ECommand::ToggleStatusBar, E::Always, C::StatusBarShown, 0},
    {ID_VIEW_FLAT, ECommand::ViewStyle2, E::Always, C::StyleView, 2},
    {ID_VIEW_FOLDERS, ECommand::ViewStyle0, E::Always, C::StyleView, 0},
    {ID_VIEW_TREE, ECommand::ViewStyle1, E::Always, C::StyleView, 1},
    {ID_VIEW_DETAILS, ECommand::ListModeDetails, E::Always, C::ListMode, 0},
    {ID_VIEW_ICONS, ECommand::ListModeIcons, E::Always, C::ListMode, 1},
    {ID_VIEW_LIST, ECommand::ListModeList, E::Always, C::ListMode, 2},
    {ID_VIEW_TILES, ECommand::ListModeTiles, E::Always, C::ListMode, 4},
    {ID_SORT_NAME, ECommand::SortByColumn0, E::Always, C::SortedBy, 0},
    {ID_SORT_TYPE, ECommand::SortByColumn1, E::Always, C::SortedBy, 1},
    {ID_SORT_MODIFIED, ECommand::SortByColumn2, E::Always, C::SortedBy, 2},
    {ID_SORT_SIZE, ECommand::SortByColumn3, E::Always, C::SortedBy, 3},
    {ID_SORT_RATIO, ECommand::SortByColumn4, E::Always, C::SortedBy, 4},
    {ID_SORT_PACKED, ECommand::SortByColumn5, E::Always, C::SortedBy, 5},
    {ID_SORT_CRC, ECommand::SortByColumn6, E::Always, C::SortedBy, 6},
    {ID_SORT_ATTRIBUTES, ECommand::SortByColumn7, E::Always, C::SortedBy, 7},
    {ID_SORT_PATH, ECommand::SortByColumn8, E::Always, C::SortedBy, 8},
    {ID_TOOLS_SETTINGS, ECommand::ShowConfiguration, E::Always, C::Never, 0},
    {ID_HELP_WEB_SITE, ECommand::OpenURL289, E::Always, C::Never, 0},
    {ID_HELP_CHECK_UPDATE, ECommand::CheckForUpdatesNow, E::CanCheckForUpdates, C::Never, 0},
    {ID_HELP_SUPPORT, ECommand::OpenURL136, E::Always, C::Never, 0},
    {ID_HELP_ABOUT, ECommand::ShowAbout, E::Always, C::Never, 0},
};

// No button has a check test. ID_VIEW_NEXT_STYLE appears only here, so FindMainMenuRow gives null
// for it.
const std::vector<CommandRow> kToolbarButtons = {
    {ID_ARCHIVE_NEW, ECommand::NewArchive, E::Always, C::Never, 0},
    {ID_ARCHIVE_OPEN, ECommand::OpenArchive, E::Always, C::Never, 0},
    {ID_ACTION_ADD, ECommand::AddToArchive, E::CanAdd, C::Never, 0},
    {ID_ACTION_EXTRACT, ECommand::ExtractFromArchive, E::HasItems, C::Never, 0},
    {ID_ACTION_VIEW, ECommand::ViewFile, E::ArchiveOpen, C::Never, 0},
    {ID_VIEW_NEXT_STYLE, ECommand::CycleViewStyle, E::Always, C::Never, 0},
};

} // namespace

const std::vector<CommandRow>& MainMenuRows()
{
    // The reference points at a namespace-scope vector and stays valid for the rest of the
    // program.
    return kMainMenu;
}

const std::vector<CommandRow>& ToolbarButtonRows()
{
    return kToolbarButtons;
}

const CommandRow* FindMainMenuRow(unsigned itemId)
{
    // A linear scan where the first row with the identifier wins, so a duplicated identifier would
    // always resolve to its earlier row.
    for (const CommandRow& row : kMainMenu)
        if (row.itemId == itemId) return &row;
    return nullptr;
}

// The returned tests keep the address of state, not a copy of it, so state must outlive them.
// EnableTest::Always gives an empty function.
StateTest MakeEnableTest(const CommandRow& row, ICommandState& state)
{
    ICommandState* s = &state;
    switch (row.enable) {
    case E::Always: return StateTest();
    case E::ArchiveOpen: return [s] { return s->IsArchiveOpen(); };
    case E::ArchiveCreated: return [s] { return s->IsArchiveCreated(); };
    // Operation codes come from ArchiveOperation.h. The check runs again on every call, so the
    // answer follows the current archive.
    case E::CanAdd: return [s] { return s->CanRunOperation(OpAdd); };
    case E::CanEncrypt: return [s] { return s->CanRunOperation(OpEncrypt); };
    case E::HasItems: return [s] { return s->HasItems(); };
    case E::CanPaste: return [s] { return s->CanPaste(); };
    case E::CanCheckForUpdates: return [s] { return s->CanCheckForUpdates(); };
    }
    // Reached only for a value outside the enumerators, and then treated like Always.
    return StateTest();
}

StateTest MakeCheckTest(const CommandRow& row, Settings::View& view)
{
    Settings::View* v = &view;
    // checkValue is copied into the lambdas, so the row need not outlive the test.
    const int value = row.checkValue;
    switch (row.check) {
    case C::Never: return StateTest();
    // The setting is cast to int and compared with the row's value. For example, ID_TOOLBAR_SMALL,
    // whose value is 2, is checked while toolbarView casts to 2.
    case C::ToolbarView: return [v, value] { return static_cast<int>(v->toolbarView.Get()) == value; };
    case C::ToolbarTextShown: return [v] { return v->isToolbarTextShown.Get(); };
    case C::StatusBarShown: return [v] { return v->isStatusBarShown.Get(); };
    case C::StyleView: return [v, value] { return static_cast<int>(v->styleView.Get()) == value; };
    case C::ListMode: return [v, value] { return static_cast<int>(v->listViewMode.Get()) == value; };
    case C::SortedBy: return [v, value] { return static_cast<int>(v->sortedBy.Get()) == value; };
    }
    // Reached only for a value outside the enumerators, and then treated like Never.
    return StateTest();
}

void BindCommandRows(const std::vector<CommandRow>& rows, ICommandDispatcher& commands, ICommandState& state,
                     Settings::View& view, const AddMenuItem& add)
{
    // The check test is passed before the enable test, as AddMenuItem expects. Both are StateTest,
    // so swapping them would still compile but would grey items by their check state.
    for (const CommandRow& row : rows)
        add(row.itemId, commands.GetCommand(row.command), MakeCheckTest(row, view), MakeEnableTest(row, state));
}
