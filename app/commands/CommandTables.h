// The commands of the main window as data: which menu item and which tool-bar button runs
// which numbered command, when it is greyed and when it is checked. The menu bar, the tool bar
// and the accelerators (which the frame routes to the menu bar) are bound from these rows, and
// so is the frame's own view menu, whose items are rows of the main menu.
#pragma once

#include <boost/function.hpp>

#include <vector>

class ICommandDispatcher;

namespace Settings {
class View;
}

// When an item is enabled.
enum class EnableTest {
    Always,
    ArchiveOpen,         // an archive is open
    ArchiveCreated,      // an archive is open and its file exists
    CanAdd,              // the operation check allows adding to the open archive
    CanEncrypt,          // the operation check allows encrypting it
    HasItems,            // the view shows an open archive that is not empty
    CanPaste,            // an archive is open and the clipboard holds a file list
    CanCheckForUpdates,  // no update check is running
};

// When an item is checked: never, or when a view setting has the row's value.
enum class CheckTest {
    Never,
    ToolbarView,        // toolbarView == value
    ToolbarTextShown,   // isToolbarTextShown
    StatusBarShown,     // isStatusBarShown
    StyleView,          // styleView == value
    ListMode,           // listViewMode == value
    SortedBy,           // sortedBy == value, in either direction
};

struct CommandRow {
    unsigned itemId;    // menu item or tool-bar button
    unsigned command;   // ECommand
    EnableTest enable;
    CheckTest check;
    int checkValue;
};

// The items of the main menu, in the order they are bound.
const std::vector<CommandRow>& MainMenuRows();
// The buttons of the command tool bar, in their order on the bar.
const std::vector<CommandRow>& ToolbarButtonRows();
// The main menu's row of an item; null for an item that is not in the main menu.
const CommandRow* FindMainMenuRow(unsigned itemId);

// The range of the recent-archives entries of the menu.
const unsigned kFirstRecentArchiveId = 0xE110;
const unsigned kLastRecentArchiveId = 0xE11F;

// What the enable tests ask of the program's state. Every answer is a query without side
// effects; nothing is shown.
class ICommandState {
public:
    virtual bool IsArchiveOpen() = 0;
    virtual bool IsArchiveCreated() = 0;
    // The operation check in its quiet form, for an open archive.
    virtual bool CanRunOperation(int operation) = 0;
    virtual bool HasItems() = 0;
    virtual bool CanPaste() = 0;
    virtual bool CanCheckForUpdates() = 0;
protected:
    ~ICommandState() = default;
};

using StateTest = boost::function<bool()>;

// Empty for EnableTest::Always: the item takes part in no enabling.
StateTest MakeEnableTest(const CommandRow& row, ICommandState& state);
// Empty for CheckTest::Never. Each test reads the setting anew (under its lock) when asked.
StateTest MakeCheckTest(const CommandRow& row, Settings::View& view);

// Adds one item: identifier, command, check test, enable test (the order of the menu bar).
using AddMenuItem = boost::function<void(unsigned, boost::function<void()>, StateTest, StateTest)>;
// Binds every row: the command is the plain command the command table holds for the row's
// number now, so the table must be filled first.
void BindCommandRows(const std::vector<CommandRow>& rows, ICommandDispatcher& commands, ICommandState& state,
                     Settings::View& view, const AddMenuItem& add);
