// The archive view's commands: selection, style views, list modes, view options, columns,
// sorting, and the context menus of the list, its header and the tree.
#include "ArchiveView.h"

#include "commands/CommandParams.h"
#include "commands/ECommand.h"
#include "commands/ICommandDispatcher.h"
#include "dialogs/SaveSortDlg.h"
#include "dialogs/SelectFilesDlg.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProcessWindow.h"
#include "foundation/ResourceStrings.h"
#include "framework/CommCtrlVersion.h"
#include "mainwindow/ComboWithCommand.h"
#include "mainwindow/CommandMenu.h"
#include "model/Archive.h"
#include "model/ArchiveModel.h"
#include "progress/ops/OperationChecks.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "Splitter.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include <algorithm>

namespace {

Settings::View& ViewSettings() { return GetSettingManager()->GetView(); }

// Stores a value that differs from the stored one; every store of an auto-saving value writes
// the whole settings file, and a store of the same value would write the same file again.
template <class Property, class Value>
void Store(Property& property, const Value& value)
{
    // Only `operator==` is needed of the value type, so the test negates an equality rather than
    // using `!=`.
    if (!(property.Get() == value)) property.Set(value);
}

// Assigns a value that differs from the stored one without writing the settings file; true
// when it differed.
template <class Property, class Value>
bool AssignIfChanged(Property& property, const Value& value)
{
    // Sort code ORs this result into `sortSettingsChanged_`, so that a single queued write later
    // covers every assignment made here.
    if (property.Get() == value) return false;
    AssignWithoutSaving(property, value);
    return true;
}

// The menus track the right mouse button as well as the left.
const UINT kContextMenuFlags = TPM_RIGHTBUTTON | TPM_VERTICAL;

// The list-view view of each list mode.
DWORD ListViewViewOf(int mode)
{
    // Details and any value outside the four other modes give the details view. For example, an
    // unknown stored mode 7 still shows the details view.
    switch (mode) {
    case Settings::View::Icons: return LV_VIEW_ICON;
    case Settings::View::List: return LV_VIEW_LIST;
    case Settings::View::SmallIcons: return LV_VIEW_SMALLICON;
    case Settings::View::Tiles: return LV_VIEW_TILE;
    default: return LV_VIEW_DETAILS;
    }
}

// Runs the numbered command that the table holds when the item is chosen.
boost::function<void()> Command(ICommandDispatcher& commands, unsigned number)
{
    // The dispatcher is held by raw pointer, and the command is looked up only when the item is
    // chosen. So the dispatcher must outlive every menu or button that holds this function.
    ICommandDispatcher* table = &commands;
    return [table, number]() { table->GetCommand(number)(); };
}

// Given as the enable test of the Name column's header item, so that item is never enabled and the
// name column can't be hidden from the menu.
bool Never() { return false; }

// Each int becomes a `ColumnIndex` by a plain cast, with no range check.
std::vector<Settings::View::ColumnIndex> ToStoredOrder(const std::vector<int>& order)
{
    std::vector<Settings::View::ColumnIndex> stored;
    for (int id : order) stored.push_back(static_cast<Settings::View::ColumnIndex>(id));
    return stored;
}

// The order without the path column, whose visibility follows the style view.
std::vector<int> WithoutPath(const std::vector<int>& order)
{
    // `IsSortChanged` compares orders through this, so showing or hiding the path column alone
    // never counts as a changed order.
    std::vector<int> result;
    for (int id : order)
        if (id != Settings::View::Path) result.push_back(id);
    return result;
}

} // namespace

// Menus ------------------------------------------------------------------------------------

void ArchiveView::SetupMenus()
{
    using boost::placeholders::_1;
    // The lambdas capture the raw view pointer. They are held by menus and buttons that this view
    // owns.
    ArchiveView* self = this;

    // The address bar's buttons and its list-mode menu.
    listModeMenu_.reset(new CommandMenu(addressBar_->GetHwnd(), IDR_LIST_MODE_MENU));
    // Each row ties a menu item to the command it runs and to the stored mode that puts its check
    // mark.
    const struct {
        UINT item;
        unsigned command;
        int mode;
    } modes[] = {{ID_VIEW_DETAILS, ECommand::ListModeDetails, Settings::View::Details},
                 {ID_VIEW_ICONS, ECommand::ListModeIcons, Settings::View::Icons},
                 {ID_VIEW_LIST, ECommand::ListModeList, Settings::View::List},
                 {ID_VIEW_TILES, ECommand::ListModeTiles, Settings::View::Tiles}};
    for (const auto& mode : modes) {
        // The mode is copied into the lambda because the array and the loop reference end with
        // this function, while the check test runs later.
        int value = mode.mode;
        // The third argument is the check test and the fourth the enable test, the same order as
        // the header menu's items below.
        listModeMenu_->AddItem(mode.item, Command(commands_, mode.command),
                               [value]() { return ViewSettings().listViewMode.Get() == value; },
                               boost::function<bool()>());
    }
    {
        // The control is laid out once for the four buttons.
        ComboWithCommand::ButtonBatch buttons(*addressBar_);
        // Go is enabled only while an archive is open.
        addressBar_->AddButton(ID_ADDRESS_GO, [self]() { self->NavigateToAddress(); }, boost::function<bool()>(),
                               [self]() { return self->IsArchiveOpen(); });
        // Up is enabled unless the current folder's id is 0 or 1.
        addressBar_->AddButton(ID_ADDRESS_UP, [self]() { self->GoUp(); }, boost::function<bool()>(), [self]() {
            unsigned id = self->itemList_->GetFolderId(self->itemList_->GetCurrentFolder());
            return id != 0 && id != 1;
        });
        addressBar_->AddButton(ID_ADDRESS_NEW_FOLDER, [self]() { self->OnNewFolder(); }, boost::function<bool()>(),
                               [self]() { return self->CanCreateFolder(); });
        addressBar_->AddDropDownButton(ID_ADDRESS_VIEW_STYLE, listModeMenu_, boost::function<bool()>(),
                                       boost::function<bool()>());
    }
    // The combo's own command navigates just as the Go button does.
    addressBar_->SetCommand([self]() { self->NavigateToAddress(); });
}

void ArchiveView::MakeContextMenus()
{
    // Made at the first context menu: none is needed before the window is first shown. The
    // view has its menus once it is set up (InitView).
    if (headerMenu_ || !listModeMenu_) return;
    ArchiveView* self = this;

    headerMenu_.reset(new CommandMenu(list_->GetHwnd(), IDR_MENU_LIST_HEADER));
    // Item ids are `ID_COLUMN_SHOW_NAME` plus the column index, so the resource ids must run
    // consecutively in column order.
    for (int column = 0; column < Settings::View::ColumnCount; ++column) {
        boost::function<bool()> enable;
        if (column == Settings::View::Name) enable = &Never;
        // Each item is checked while its column is visible, and toggles that column when chosen.
        headerMenu_->AddItem(ID_COLUMN_SHOW_NAME + column,
                             [self, column]() { self->ToggleColumnVisibility(column); },
                             [self, column]() { return self->IsColumnVisible(column); }, enable);
    }

    // These tests are shared by the menus below and are evaluated when a menu is shown, not here.
    auto isOpen = [self]() { return self->IsArchiveOpen(); };
    auto hasItems = [self]() { return self->HasItems(); };
    auto canCreateFolder = [self]() { return self->CanCreateFolder(); };
    auto canPaste = [self]() { return self->CanPaste(); };
    auto anySelected = [self]() { return self->HasSelection(false); };
    auto oneSelected = [self]() { return self->HasSelection(true); };
    auto hasEntries = [self]() { return self->HasListEntries(); };
    // An empty function, passed wherever an item has no check test or no enable test.
    const boost::function<bool()> none;

    // The folder menu is shown when the focused list entry is a folder. Apart from new folder and
    // paste, its items have no enable test.
    folderMenu_.reset(new CommandMenu(list_->GetHwnd(), IDR_MENU_FOLDER_ENTRY));
    folderMenu_->AddItem(ID_ITEM_OPEN_FOLDER, [self]() { self->ActivateFocusedItem(); }, none, none);
    folderMenu_->AddItem(ID_ACTION_DELETE, Command(commands_, ECommand::DeleteFromArchive), none, none);
    folderMenu_->AddItem(ID_ACTION_EXTRACT, Command(commands_, ECommand::ExtractFromArchive), none, none);
    folderMenu_->AddItem(ID_EDIT_SELECT_ALL, Command(commands_, ECommand::SelectAll), none, none);
    folderMenu_->AddItem(ID_EDIT_SELECT_NONE, Command(commands_, ECommand::DeselectAll), none, none);
    folderMenu_->AddItem(ID_EDIT_INVERT_SELECTION, Command(commands_, ECommand::InvertSelection), none, none);
    folderMenu_->AddItem(ID_EDIT_SELECT_BY_MASK, Command(commands_, ECommand::SelectByMask), none, none);
    folderMenu_->AddItem(ID_ADDRESS_NEW_FOLDER, [self]() { self->OnNewFolder(); }, none, canCreateFolder);
    folderMenu_->AddItem(ID_ITEM_GO_UP, [self]() { self->GoUp(); }, none, none);
    folderMenu_->AddItem(ID_ITEM_FOLDER_PROPERTIES, [self]() { self->ShowItemProperties(); }, none, none);
    folderMenu_->AddItem(ID_EDIT_COPY, Command(commands_, ECommand::CopyToClipboard), none, none);
    folderMenu_->AddItem(ID_EDIT_PASTE, Command(commands_, ECommand::ViewCommand18), none, canPaste);

    // The file menu is shown for a focused file and for clicks with nothing focused or selected.
    // Its items are enabled by archive, item and selection state.
    fileMenu_.reset(new CommandMenu(list_->GetHwnd(), IDR_MENU_FILE_ENTRIES));
    fileMenu_->AddItem(ID_ACTION_DELETE, Command(commands_, ECommand::DeleteFromArchive), none, isOpen);
    fileMenu_->AddItem(ID_ACTION_EXTRACT, Command(commands_, ECommand::ExtractFromArchive), none, hasItems);
    fileMenu_->AddItem(ID_ADDRESS_NEW_FOLDER, [self]() { self->OnNewFolder(); }, none, canCreateFolder);
    fileMenu_->AddItem(ID_ACTION_VIEW, Command(commands_, ECommand::ViewFile), none, anySelected);
    fileMenu_->AddItem(ID_EDIT_COPY, Command(commands_, ECommand::CopyToClipboard), none, anySelected);
    fileMenu_->AddItem(ID_EDIT_PASTE, Command(commands_, ECommand::ViewCommand18), none, canPaste);
    fileMenu_->AddItem(ID_EDIT_SELECT_ALL, Command(commands_, ECommand::SelectAll), none, hasEntries);
    fileMenu_->AddItem(ID_EDIT_SELECT_NONE, Command(commands_, ECommand::DeselectAll), none, hasEntries);
    fileMenu_->AddItem(ID_EDIT_INVERT_SELECTION, Command(commands_, ECommand::InvertSelection), none, hasEntries);
    fileMenu_->AddItem(ID_EDIT_SELECT_BY_MASK, Command(commands_, ECommand::SelectByMask), none, hasEntries);
    fileMenu_->AddItem(ID_ITEM_FILE_PROPERTIES, [self]() { self->ShowItemProperties(); }, none, oneSelected);

    // The tree menu's own actions work on `treeMenuItem_`, the item under the click, through
    // `TreeMenuItems`.
    treeMenu_.reset(new CommandMenu(tree_->GetHwnd(), IDR_MENU_TREE));
    treeMenu_->AddItem(ID_ITEM_OPEN, [self]() { self->OpenTreeMenuFolder(); }, none,
                       [self]() { return self->CanOpenTreeMenuFolder(); });
    treeMenu_->AddItem(ID_ACTION_DELETE, [self]() { self->DeleteTreeMenuItems(); }, none, isOpen);
    treeMenu_->AddItem(ID_ACTION_EXTRACT, [self]() { self->ExtractTreeMenuItems(); }, none, isOpen);
    treeMenu_->AddItem(ID_ITEM_GO_UP, [self]() { self->GoUp(); }, none,
                       [self]() { return self->CanGoUpFromTreeMenu(); });
    treeMenu_->AddItem(ID_ADDRESS_NEW_FOLDER, [self]() { self->OnNewFolder(); }, none, canCreateFolder);
    treeMenu_->AddItem(ID_EDIT_COPY, Command(commands_, ECommand::CopyToClipboard), none, anySelected);
    treeMenu_->AddItem(ID_EDIT_PASTE, Command(commands_, ECommand::ViewCommand18), none, canPaste);
}

void ArchiveView::ShowContextMenu(const boost::shared_ptr<CommandMenu>& menu, int x, int y)
{
    // A null menu, as when the menus aren't made yet, shows nothing.
    if (menu) menu->TrackPopup(kContextMenuFlags, x, y);
}

void ArchiveView::OnHeaderContextMenu(int x, int y)
{
    MakeContextMenus();
    ShowContextMenu(headerMenu_, x, y);
}

void ArchiveView::OnTreeContextMenu(unsigned id, int x, int y)
{
    // The id is stored before the menu opens, so the actions see the item under the click. An id
    // of 0 makes them fall back to the list's selection.
    treeMenuItem_ = id;
    MakeContextMenus();
    ShowContextMenu(treeMenu_, x, y);
}

void ArchiveView::OnContextMenu(int x, int y)
{
    MakeContextMenus();
    if (!fileMenu_) return;
    // Row params are the raw `ArchiveItem` pointers that `ApplySort` and the list fill in. Zero
    // means no focused row.
    const ArchiveItem* focused = reinterpret_cast<const ArchiveItem*>(list_->GetFocusedItemParam());
    std::vector<LPARAM> selected;
    list_->GetSelectedItemParams(selected);
    // A folder or file menu is chosen only when a row is focused and at least one row is selected.
    // Otherwise the file menu opens without its "Open with" item.
    if (focused && !selected.empty()) {
        // The parent entry gets no menu at all.
        if (IsParentEntry(focused)) return;
        // Maps the raw pointer back to its shared item. An item no longer shown gives no menu.
        boost::shared_ptr<ArchiveItem> entry = itemList_->FindShownItem(focused);
        if (!entry) return;
        if (entry->IsFolder()) {
            ShowContextMenu(folderMenu_, x, y);
            return;
        }
        std::vector<int> rows;
        list_->GetSelectedIndexes(rows);
        ArchiveView* self = this;
        // "Open with" is offered at the top only for a single selected row. With two or more rows
        // it is removed again, because the file menu persists between clicks.
        if (rows.size() == 1)
            fileMenu_->InsertItem(0, ID_ITEM_OPEN, LoadResourceString(IDS_OPEN_WITH),
                                  [self]() { self->OpenWithSystemDialog(); }, boost::function<bool()>(),
                                  boost::function<bool()>());
        else
            fileMenu_->RemoveItem(ID_ITEM_OPEN);
        ShowContextMenu(fileMenu_, x, y);
        return;
    }
    fileMenu_->RemoveItem(ID_ITEM_OPEN);
    ShowContextMenu(fileMenu_, x, y);
}

// The tree's menu --------------------------------------------------------------------------------

ArchiveView::Items ArchiveView::TreeMenuItems()
{
    // A click on a tree item acts on that folder alone. If `GetFolder` finds nothing, the list is
    // empty and the delete and extract actions return without running a command.
    if (treeMenuItem_ != 0) {
        Items items;
        if (boost::shared_ptr<ArchiveItem> folder = itemList_->GetFolder(treeMenuItem_)) items.push_back(folder);
        return items;
    }
    return GetSelectedItems();
}

void ArchiveView::OpenTreeMenuFolder() { tree_->SelectItem(treeMenuItem_); }

void ArchiveView::DeleteTreeMenuItems()
{
    // Deleting asks first, in the delete dialog, whatever the menu was opened over (a click
    // beside the items would otherwise name the whole archive).
    Items items = TreeMenuItems();
    // Without an open archive or any items, nothing is run and nothing is reported.
    if (!IsArchiveOpen() || items.empty()) return;
    RunParamCommand(commands_, ECommand::DeleteFromArchive, DeleteFromArchiveParam(items, true, CommandCompletion()));
}

void ArchiveView::ExtractTreeMenuItems()
{
    // Extraction does not check whether an archive is open here, only that there are items.
    Items items = TreeMenuItems();
    if (items.empty()) return;
    RunParamCommand(commands_, ECommand::ExtractFromArchive,
                    StdExtarctArchiveParam(std::wstring(), items, CommandCompletion()));
}

// Selection ---------------------------------------------------------------------------------

void ArchiveView::OnSelectAll()
{
    // `OnInvertSelection` makes the same call with the flag true. The flag is the only difference
    // between the two.
    list_->SelectItems(std::vector<int>(), false);
    ::SetFocus(list_->GetHwnd());
}

void ArchiveView::OnDeselectAll()
{
    // Only the currently selected rows are passed back, and the call is skipped when none are
    // selected.
    std::vector<int> selected;
    list_->GetSelectedIndexes(selected);
    if (!selected.empty()) list_->SelectItems(selected, true);
    ::SetFocus(list_->GetHwnd());
}

void ArchiveView::OnInvertSelection()
{
    list_->SelectItems(std::vector<int>(), true);
    ::SetFocus(list_->GetHwnd());
}

void ArchiveView::OnSelectByMask()
{
    // The select-files dialog asks for the mask and calls SelectByMask with it.
    SelectFilesDlg dialog([this](const std::wstring& mask) { SelectByMask(mask); });
    // The mask is applied by the callback while the dialog runs. Focus goes back to the list
    // afterwards so the keyboard keeps working there.
    dialog.Run();
    ::SetFocus(list_->GetHwnd());
}

void ArchiveView::SelectByMask(const std::wstring& mask)
{
    // Row numbers are positions in the shown items. They match the list rows because `ApplySort`
    // orders the rows the same way.
    const Items shown = itemList_->GetShownItems();
    std::vector<int> rows;
    for (size_t row = 0; row < shown.size(); ++row) {
        if (IsParentEntry(shown[row].get())) continue;
        // A row counts as matching unless `MatchWildcard` answers -1. For example, with shown
        // items [parent, a, b] and only b matching, `rows` is {2}, and row 0 is skipped as the
        // parent entry.
        if (MatchWildcard(shown[row]->GetName(), mask, false) != -1) rows.push_back(static_cast<int>(row));
    }
    if (rows.empty()) {
        // When nothing matches, the error is shown and the current selection is left as it was.
        ShowError(MessageFormat(IDS_NO_ITEM_MATCHES_MASK), MessageFormat(IDS_PROGRAM_NAME), MB_OK);
    } else {
        // The old selection is cleared first, so afterwards exactly the matching rows are
        // selected.
        OnDeselectAll();
        list_->SelectItems(rows, false);
    }
    ::SetFocus(list_->GetHwnd());
}

// Style views and list modes ----------------------------------------------------------------

void ArchiveView::SetStyleView(Settings::View::StyleView style)
{
    // The style is stored first because `ApplyStyle` and `Refresh` read it from the settings.
    Store(ViewSettings().styleView, style);
    ApplyStyle();
}

void ArchiveView::OnSimpleView() { SetStyleView(Settings::View::FlatList); }
void ArchiveView::OnFolderListView() { SetStyleView(Settings::View::FolderList); }
void ArchiveView::OnFolderTreeView() { SetStyleView(Settings::View::TreeAndList); }
// Gives the same style as `OnFolderListView`.
void ArchiveView::OnFolderListView2() { SetStyleView(Settings::View::FolderList); }

void ArchiveView::CycleStyleView()
{
    // The cycle runs folder list, then tree and list, then flat list, and back. An unknown stored
    // value stays as it is and is only re-applied.
    switch (ViewSettings().styleView.Get()) {
    case Settings::View::FolderList: SetStyleView(Settings::View::TreeAndList); break;
    case Settings::View::TreeAndList: SetStyleView(Settings::View::FlatList); break;
    case Settings::View::FlatList: SetStyleView(Settings::View::FolderList); break;
    default: ApplyStyle(); break;
    }
}

void ArchiveView::ApplyStyle()
{
    Settings::View& view = ViewSettings();
    std::vector<int> order;
    // The current column order is stored before `Refresh` and set back from the settings after it.
    // Whatever `Refresh` does to the columns, they end in the user's order.
    list_->GetColumnOrder(order);
    Store(view.orderArray, ToStoredOrder(order));
    Refresh();
    std::vector<Settings::View::ColumnIndex> stored = view.orderArray.Get();
    list_->SetColumnOrder(std::vector<int>(stored.begin(), stored.end()));
}

void ArchiveView::ApplyStyleView()
{
    // Only the tree-and-list style shows both splitter panes. Every other style gets a single
    // pane.
    if (ViewSettings().styleView.Get() == Settings::View::TreeAndList) splitter_->ShowBothPanes();
    else splitter_->SetSinglePane(false);
}

void ArchiveView::ApplyViewSettings()
{
    Settings::View& view = ViewSettings();
    // The flat list also hides the address band. Other styles show it and set their panes through
    // `ApplyStyleView`.
    if (view.styleView.Get() == Settings::View::FlatList) {
        splitter_->SetSinglePane(false);
        addressBar_->ShowBand(false);
    } else {
        ApplyStyleView();
        addressBar_->ShowBand(true);
    }
    // These setters store the values they were just given. `Store` skips equal values, so
    // re-applying writes no settings file.
    SetListMode(view.listViewMode.Get());
    SetShowAlternateRows(view.showAlternateRows.Get());
}

void ArchiveView::SetListMode(int mode)
{
    // The int is cast to `ListMode` unchecked. An unknown value is stored as given, while the
    // control shows details.
    Store(ViewSettings().listViewMode, static_cast<Settings::View::ListMode>(mode));
    list_->SetView(ListViewViewOf(mode));
}

// View options ----------------------------------------------------------------------------------

void ArchiveView::SetShowAlternateRows(bool on)
{
    // The control is changed before the setting is stored. The repaint then redraws the rows
    // without erasing the background.
    list_->SetAlternateRows(on);
    Store(ViewSettings().showAlternateRows, on);
    ::InvalidateRect(list_->GetHwnd(), nullptr, FALSE);
}

void ArchiveView::SetShowWatermark(bool on)
{
    DWORD major = 0, minor = 0;
    // With common controls version 5 or below, or when the version can't be read, nothing changes
    // and nothing is stored, so toggling has no effect.
    if (!fw::GetCommCtrlVersion(major, minor) || major <= 5) return;
    // The setting follows the control: it is stored only when the list accepted the change.
    if (list_->SetWatermark(IDB_WATERMARK, on)) Store(ViewSettings().showWatermark, on);
}

void ArchiveView::SetFullRowSelect(bool on)
{
    if (list_->SetFullRowSelect(on)) Store(ViewSettings().fullRowSelect, on);
}

// Each toggle flips the stored value, not the control's state. The setters then keep the two
// together when the control accepts the change.
void ArchiveView::ToggleShowAlternateRows() { SetShowAlternateRows(!ViewSettings().showAlternateRows.Get()); }
void ArchiveView::ToggleShowWatermark() { SetShowWatermark(!ViewSettings().showWatermark.Get()); }
void ArchiveView::ToggleFullRowSelect() { SetFullRowSelect(!ViewSettings().fullRowSelect.Get()); }

// Columns ------------------------------------------------------------------------------------

bool ArchiveView::IsColumnVisible(int column) const
{
    // Visibility is read from the list control. An index outside its range counts as hidden.
    std::vector<bool> visibility;
    list_->GetColumnsVisibility(visibility);
    return column >= 0 && static_cast<size_t>(column) < visibility.size() && visibility[column];
}

void ArchiveView::ToggleColumnVisibility(int column)
{
    // The name column, and any index at or below it, never changes; neither does an index past the
    // last column.
    if (column <= Settings::View::Name || column >= Settings::View::ColumnCount) return;   // the name stays
    bool visible = !IsColumnVisible(column);
    // Path visibility is stored per style view rather than in `columnsVisibility`.
    if (column == Settings::View::Path) {
        SetPathColumnVisible(visible);
    } else {
        Settings::View& view = ViewSettings();
        std::vector<bool> visibility = view.columnsVisibility.Get();
        // A stored vector shorter than the column count is padded with visible entries. For
        // example, 5 stored entries with 8 columns leave columns 5 to 7 visible.
        visibility.resize(Settings::View::ColumnCount, true);
        visibility[column] = visible;
        Store(view.columnsVisibility, visibility);
    }
    // The control is updated after the settings in both branches.
    list_->SetColumnVisible(column, visible);
}

bool ArchiveView::IsPathColumnVisible() const
{
    Settings::View& view = ViewSettings();
    // The flat list keeps one path setting and the folder styles share another.
    return view.styleView.Get() == Settings::View::FlatList ? view.simpleViewPathVisibility.Get()
                                                             : view.folderViewPathVisibility.Get();
}

void ArchiveView::SetPathColumnVisible(bool visible)
{
    Settings::View& view = ViewSettings();
    if (view.styleView.Get() == Settings::View::FlatList) Store(view.simpleViewPathVisibility, visible);
    else Store(view.folderViewPathVisibility, visible);
}

void ArchiveView::OnColumnsChanged(int)
{
    // Widths and order are both stored from the control, then the list's update is ended.
    Settings::View& view = ViewSettings();
    std::map<Settings::View::ColumnIndex, unsigned> widths;
    list_->GetColumnWidths(widths);
    Store(view.columnSizes, widths);
    std::vector<int> order;
    list_->GetColumnOrder(order);
    Store(view.orderArray, ToStoredOrder(order));
    list_->EndUpdate();
}

// Sorting ------------------------------------------------------------------------------------

void ArchiveView::SortByColumn(int column)
{
    // Sorting is recorded without a write, and at most one write is queued afterwards.
    SortWithoutWriting(column);
    WriteSortSettingsOnceShown();
}

int ArchiveView::GetSortColumn() const
{
    return itemList_->GetSortColumn();
}

bool ArchiveView::IsSortAscending() const
{
    return itemList_->IsAscending(itemList_->GetSortColumn());
}

void ArchiveView::SortTo(int column, bool ascending)
{
    // An explicit column and direction bypass `SortBy`'s flipping, and `ApplySort` records them.
    itemList_->SetSort(column, ascending);
    ApplySort(column);
    WriteSortSettingsOnceShown();
}

void ArchiveView::OnColumnClick(int column)
{
    SortWithoutWriting(column);
    // A header click also records every column's direction, which the other sort paths leave
    // unassigned.
    sortSettingsChanged_ |= AssignIfChanged(ViewSettings().columnsSortOrders, itemList_->GetSortState().directions);
    WriteSortSettingsOnceShown();
}

void ArchiveView::SortWithoutWriting(int column)
{
    // The item list flips the stored direction of a column sorted again without writing it.
    const bool ascendingBefore = ViewSettings().sortAscending.Get();
    itemList_->SortBy(column);
    sortSettingsChanged_ |= ViewSettings().sortAscending.Get() != ascendingBefore;
    ApplySort(column);
}

void ArchiveView::WriteSortSettingsOnceShown()
{
    // When nothing changed there is no write. While a job is already queued, later sorts only set
    // the flag, so the queued job writes once for all of them.
    if (!sortSettingsChanged_ || sortSettingsWriteQueued_) return;
    // Each write rewrites the whole settings file (14-85 ms): one write for a sort, after the
    // rows are painted in their new order, rather than up to three before.
    sortSettingsWriteQueued_ = true;
    // The job may run after the view is gone. The weak pointer stops it from touching `this` then.
    const boost::weak_ptr<ArchiveView> alive = weak_from_this();
    ProcessWindow::Instance().Post(AOTL::detail::ActiveJob<>([this, alive] {
        if (!alive.lock()) return;
        sortSettingsWriteQueued_ = false;
        // Painting first makes the rows appear in their new order before the slow settings write.
        if (::IsWindow(list_->GetHwnd())) ::UpdateWindow(list_->GetHwnd());
        // The flag is checked again because the job may run after the flag was cleared. It is
        // cleared before the write, so a sort made during the write queues another.
        if (!sortSettingsChanged_) return;
        sortSettingsChanged_ = false;
        GetAutoSaveHelper()->OnPropertyChanged();
    }));
}

void ArchiveView::ApplySort(int column)
{
    // The item list has just sorted its entries; the rows take the same order.
    const Items& shown = itemList_->GetShownItems();
    std::vector<LPARAM> rows;
    rows.reserve(shown.size());
    for (const auto& item : shown) rows.push_back(reinterpret_cast<LPARAM>(item.get()));
    list_->ReorderItems(rows);
    const bool ascending = itemList_->IsAscending(column);
    list_->SetSortColumn(column, ascending);
    Settings::View& view = ViewSettings();
    // Column and direction are assigned without writing; the caller decides when the write
    // happens.
    sortSettingsChanged_ |= AssignIfChanged(view.sortedBy, static_cast<Settings::View::ColumnIndex>(column));
    sortSettingsChanged_ |= AssignIfChanged(view.sortAscending, ascending);
}

bool ArchiveView::IsSortChanged() const
{
    Settings::View& view = ViewSettings();
    std::vector<Settings::View::ColumnIndex> stored = view.orderArray.Get();
    // Orders are compared without the path column, since that column comes and goes with the style
    // view.
    const bool orderDiffers =
        WithoutPath(std::vector<int>(stored.begin(), stored.end())) != WithoutPath(startColumnOrder_);
    const Settings::View::ColumnIndex sortedBy = view.sortedBy.Get();
    // Compares the direction of the column sorted now with the direction at the start.
    const bool directionDiffers = startAscending_ != itemList_->IsAscending(sortedBy);
    // For example, start Name ascending, now Size ascending, with `savedSort` Size and the order
    // unchanged: the column differs, `savedSort` matches, and neither direction nor order differs,
    // so the answer is false.
    if (sortedBy == startSortColumn_) return directionDiffers || orderDiffers;
    return view.savedSort.Get() != sortedBy || directionDiffers || orderDiffers;
}

void ArchiveView::SaveSortState()
{
    Settings::View& view = ViewSettings();
    if (IsSortChanged()) {
        // The remembered answer when the user asked not to be asked again, else the question's.
        if (AskToSaveSortOrder()) {
            // Keeping the change records the sorted column as saved and leaves the current
            // direction and order stored.
            Store(view.savedSort, view.sortedBy.Get());
            return;
        }
    }
    // Otherwise the starting direction and column order are stored back. The sorted column itself
    // stays as it is now.
    Store(view.sortAscending, startAscending_);
    Store(view.orderArray, ToStoredOrder(startColumnOrder_));
}
