/*
 * Builds and drives the archive view: the constructor creates the splitter, the folder pane, the
 * tree, the list and the address bar, and InitView then applies the saved layout, columns and
 * sort. When the model changes, Update runs FillFolderTree, which rebuilds the tree and then calls
 * Refresh; Refresh reloads the item list and calls RefillList, which refills the list rows and the
 * address bar. The list rows, the tree ids and the address bar all read the same ArchiveItemList.
 * Each row stores a raw pointer to an item that the item list keeps alive, and the code checks
 * these pointers against the shown items before it uses them. The fillingTree_ flag stops a tree
 * selection made during a refill from filling the list a second time. Icon indexes are cached per
 * kind of name, so the shell is asked once per extension.
 */
#include "ArchiveView.h"

#include "Clipboard.h"
#include "commands/CommandParams.h"
#include "commands/ECommand.h"
#include "commands/ICommandDispatcher.h"
#include "dialogs/NewFolderDlg.h"
#include "dialogs/SecurityWarningDlg.h"
#include "dialogs/ViewDlg.h"
#include "DragDropSource.h"
#include "DragDropTarget.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResourceStrings.h"
#include "framework/CommCtrlVersion.h"
#include "mainwindow/ComboWithCommand.h"
#include "mainwindow/CommandMenu.h"
#include "mainwindow/properties/ItemProperties.h"
#include "model/Archive.h"
#include "model/ArchiveModel.h"
#include "operations/DialogOpenGuard.h"
#include "PaneContainer.h"
#include "PathUtils.h"
#include "progress/CallbackFactory.h"
#include "progress/ops/OperationChecks.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "Splitter.h"
#include "temps/TempsManager.h"
#include "TreeViewFiller.h"

#include <boost/format.hpp>
#include <boost/make_shared.hpp>

#include <shellapi.h>
#include <shlobj.h>

#include <cwctype>
#include <map>

namespace {

// True only when the common-controls version query succeeds and reports major version 6 or higher;
// a failed query counts as an older library.
bool CommonControlsSixOrLater()
{
    DWORD major = 0, minor = 0;
    return fw::GetCommCtrlVersion(major, minor) && major >= 6;
}

// Fetches the view section from the setting manager on every call, so values changed meanwhile are
// seen.
Settings::View& ViewSettings() { return GetSettingManager()->GetView(); }

} // namespace

// Construction and set-up -----------------------------------------------------------------------

ArchiveView::ArchiveView(HWND frame, ArchiveModel* model, ICommandDispatcher& commands,
                         IMainWindowProvider* mainWindow)
    : model_(model), commands_(commands), mainWindow_(mainWindow), frame_(frame), itemList_(new ArchiveItemList)
{
    // The splitter comes first because the pane container and the list are created as children of
    // its window; the tree then goes inside the pane container.
    splitter_.reset(new Splitter(frame, nullptr));
    paneContainer_.reset(
        new PaneContainer(splitter_->GetHwnd(), LoadResourceString(IDS_FOLDER_PANE_CAPTION), commands_));
    list_.reset(new ListViewControl(this, splitter_->GetHwnd(), nullptr));
    tree_.reset(new TreeViewControl(this, paneContainer_->GetHwnd(), nullptr));

    RECT addressRect{100, 0, 100, 100};
    // Chosen once, at construction: the newer toolbar image resources for common controls 6 or
    // later, the older ones otherwise.
    const bool six = CommonControlsSixOrLater();
    addressBar_.reset(new ComboWithCommand(frame, addressRect, six ? IDR_ADDRESS_TOOLBAR : IDR_ADDRESS_TOOLBAR_OLD,
                                           six ? IDB_ADDRESS_TOOLBAR_DISABLED : IDB_ADDRESS_TOOLBAR_DISABLED_OLD));

    paneContainer_->SetClient(tree_->GetHwnd());
    // Pane 0 is the folder container and pane 1 the list; InitView and GetSelectedItems rely on
    // this numbering.
    splitter_->SetPanes(paneContainer_->GetHwnd(), list_->GetHwnd());

    // The whole frame takes dropped files.
    dropTarget_.reset(new DragDropTarget(*this));
    dropTarget_->Register(frame);
    dragSource_.reset(new DragDropSource(*this));
    clipboard_.reset(new Clipboard(*this));
}

// Defaulted in this file, where the types held by the unique_ptr members are complete, so they can
// be destroyed here.
ArchiveView::~ArchiveView() = default;

HWND ArchiveView::GetSplitterWindow() const { return splitter_->GetHwnd(); }

HWND ArchiveView::GetAddressBarWindow() const { return addressBar_->GetHwnd(); }

HWND ArchiveView::GetListWindow() const { return list_->GetHwnd(); }

HWND ArchiveView::GetTreeWindow() const { return tree_->GetHwnd(); }

HWND ArchiveView::GetPaneContainerWindow() const { return paneContainer_->GetHwnd(); }

void ArchiveView::InitView(bool withIconLists)
{
    Settings::View& view = ViewSettings();
    const long splitterPos = view.splitterPos.Get();
    // A stored position of 0 counts as none saved, and the splitter then starts at a quarter of
    // the width.
    if (splitterPos != 0) splitter_->SetSplitterPos(static_cast<int>(splitterPos));
    else splitter_->SetSplitterPosPercent(25);
    splitter_->SetMinPaneSize(100);
    // Makes the list the active pane, so GetSelectedItems reads the list's selection from the
    // start.
    splitter_->SetActivePane(1);

    // The columns must exist before the saved column order is applied to them.
    SetupColumns();

    std::vector<Settings::View::ColumnIndex> order = view.orderArray.Get();
    // The loaded order is kept as an int vector so that a later order can be compared with the one
    // found at start.
    startColumnOrder_.assign(order.begin(), order.end());
    list_->SetColumnOrder(startColumnOrder_);

    ItemSortState& sort = itemList_->GetSortState();
    sort.directions = view.columnsSortOrders.Get();
    // Makes one direction per column: missing entries become ascending, and a longer saved vector
    // is cut to ColumnCount.
    sort.directions.resize(Settings::View::ColumnCount, true);
    startSortColumn_ = view.savedSort.Get();
    startAscending_ = view.sortAscending.Get();
    // The start column and direction are stored in members so that a changed sort can be told
    // apart from the loaded one.
    itemList_->SetSort(startSortColumn_, startAscending_);
    ApplySort(startSortColumn_);

    SetupMenus();
    SetShowWatermark(view.showWatermark.Get());
    SetFullRowSelect(view.fullRowSelect.Get());
    // When this is skipped, the list and the tree stay without images until AttachIconLists runs.
    if (withIconLists) SetupImageLists();
}

void ArchiveView::AttachIconLists()
{
    // iconListsAttached_ makes this run at most once, whether InitView or this call did the
    // set-up.
    if (!iconListsAttached_) SetupImageLists();
}

void ArchiveView::SetupColumns()
{
    Settings::View& view = ViewSettings();
    const std::vector<bool> visibility = view.columnsVisibility.Get();
    const std::map<Settings::View::ColumnIndex, unsigned> widths = view.columnSizes.Get();
    // Columns are added in index order, so a list column number equals its
    // Settings::View::ColumnIndex; GetItemText's switch depends on that.
    for (int column = 0; column < Settings::View::ColumnCount; ++column) {
        const ColumnDescription& description = DescribeColumn(column);
        auto width = widths.find(static_cast<Settings::View::ColumnIndex>(column));
        // The path column follows its own setting. Any other column is visible only if the saved
        // vector reaches it and marks it: with 5 saved flags, column 6 is hidden.
        bool visible = column == Settings::View::Path
                           ? IsPathColumnVisible()
                           : static_cast<size_t>(column) < visibility.size() && visibility[column];
        list_->AddColumn(LoadResourceString(description.titleId),
                         width == widths.end() ? 0 : static_cast<int>(width->second), description.alignment, visible);
    }
}

void ArchiveView::SetupImageLists()
{
    LPITEMIDLIST desktop = nullptr;
    HIMAGELIST large = nullptr, small = nullptr, extraLarge = nullptr;
    // Passes the desktop's ID list with SHGFI_PIDL and SHGFI_SYSICONINDEX; with these flags
    // SHGetFileInfoW returns the handle of the system image list (large, or small with
    // SHGFI_SMALLICON).
    if (SUCCEEDED(::SHGetSpecialFolderLocation(splitter_->GetHwnd(), CSIDL_DESKTOP, &desktop)) && desktop) {
        SHFILEINFOW info{};
        large = reinterpret_cast<HIMAGELIST>(::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(desktop), 0, &info,
                                                              sizeof(info), SHGFI_SYSICONINDEX | SHGFI_PIDL));
        small = reinterpret_cast<HIMAGELIST>(::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(desktop), 0, &info,
                                                              sizeof(info),
                                                              SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON));
        ::CoTaskMemFree(desktop);
    }
    typedef HRESULT(WINAPI * GetImageListFunction)(int, REFIID, void**);
    // SHGetImageList is looked up at run time rather than linked. If shell32 lacks it, extraLarge
    // stays null and tiles fall back to the large list.
    HMODULE shell = ::GetModuleHandleW(L"shell32");
    auto getImageList = shell ? reinterpret_cast<GetImageListFunction>(
                                    reinterpret_cast<void*>(::GetProcAddress(shell, "SHGetImageList")))
                              : nullptr;
    if (getImageList) {
        static const GUID kImageListInterface = {0x46EB5926, 0x582E, 0x4017, {0x9F, 0xDF, 0xE8, 0x99, 0x8D, 0xAA, 0x09, 0x50}};
        void* list = nullptr;
        // On any failure extraLarge stays null.
        if (SUCCEEDED(getImageList(SHIL_EXTRALARGE, kImageListInterface, &list)) && list)
            extraLarge = static_cast<HIMAGELIST>(list);
    }
    iconListsAttached_ = true;
    list_->SetLargeImageList(large);
    list_->SetSmallImageList(small);
    // Tiles use the extra-large icons when they were obtained, otherwise the large ones.
    list_->SetTileImageList(extraLarge ? extraLarge : large);
    // The tree shares the list's small image list, so one index from GetIconIndex works in both
    // controls.
    tree_->SetImageList(small);
}

// Icons --------------------------------------------------------------------------------------

int ArchiveView::GetIconIndex(const std::wstring& name, bool folder, bool open)
{
    // Asked for the index only: asking for the icon as well would make the shell create an
    // icon at every drawn row that nobody destroys.
    UINT flags = SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES;
    // With SHGFI_USEFILEATTRIBUTES the shell answers from the name and these attributes alone and
    // does not touch the disk.
    DWORD attributes = folder ? (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_NORMAL) : FILE_ATTRIBUTE_NORMAL;
    std::wstring asked = name;
    std::wstring key;
    // The root "\" shows the icon of the program's own executable. Its real path is passed without
    // SHGFI_USEFILEATTRIBUTES, so the shell reads that file.
    if (folder && name == L"\\") {
        wchar_t path[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, path, MAX_PATH);
        asked = path;
        flags = SHGFI_SYSICONINDEX;
        attributes = FILE_ATTRIBUTE_NORMAL;
        key = L"\\";
    } else {
        // The parent entry is asked for as a folder named "_", always with the open-folder icon.
        if (folder && name == L"..") {
            asked = L"_";
            open = true;
        }
        std::wstring extension = folder ? std::wstring() : GetExtensionPart(asked);
        for (wchar_t& c : extension) c = static_cast<wchar_t>(std::towlower(c));
        // Folders share one key per open state; files are keyed by their lowercased extension, so
        // "a.TXT" and "b.txt" share one cache entry.
        key = (folder ? L"d" : L"f") + extension;
    }
    if (open) flags |= SHGFI_OPENICON;
    // The open state ends every key, for example "d|o" and "d|c" for folders, or "\|c" for the
    // root.
    key += open ? L"|o" : L"|c";

    auto known = iconIndexes_.find(key);
    if (known != iconIndexes_.end()) return known->second;
    SHFILEINFOW info{};
    // A failed lookup is cached as -1 too, so the shell is not asked again for that key.
    int index = ::SHGetFileInfoW(asked.c_str(), attributes, &info, sizeof(info), flags) ? info.iIcon : -1;
    iconIndexes_[key] = index;
    return index;
}

int ArchiveView::GetItemImage(int, int, LPARAM item)
{
    // The LPARAM is the raw item pointer that RefillList stored for the row; a row without one
    // gets no image.
    const ArchiveItem* entry = reinterpret_cast<const ArchiveItem*>(item);
    if (!entry) return -1;
    // The ".." row always shows the open-folder icon.
    if (IsParentEntry(entry)) return GetIconIndex(L"..", entry->IsFolder(), true);
    return GetIconIndex(entry->GetName(), entry->IsFolder(), false);
}

int ArchiveView::GetTreeImage(unsigned id)
{
    boost::shared_ptr<ArchiveItem> folder = itemList_->GetFolder(id);
    // A tree id that names no folder gets image 0.
    return folder ? GetIconIndex(folder->GetName(), folder->IsFolder(), false) : 0;
}

int ArchiveView::GetTreeSelectedImage(unsigned id)
{
    boost::shared_ptr<ArchiveItem> folder = itemList_->GetFolder(id);
    return folder ? GetIconIndex(folder->GetName(), folder->IsFolder(), true) : 0;
}

// Texts --------------------------------------------------------------------------------------

bool ArchiveView::IsParentEntry(const ArchiveItem* item) const
{
    boost::shared_ptr<ArchiveItem> parent = itemList_->GetParentFolder();
    // The ".." row holds the parent folder's own pointer, so it is recognised by pointer identity.
    return parent && parent.get() == item;
}

std::wstring ArchiveView::GetItemText(int row, int column, LPARAM item)
{
    ArchiveItem* entry = reinterpret_cast<ArchiveItem*>(item);
    // A row with no item shows its coordinates, for example "<empty><3, 1>" for row 3, column 1.
    if (!entry) return (boost::wformat(L"<empty><%1%, %2%>") % row % column).str();
    // The ".." row shows text only in the Name column.
    if (IsParentEntry(entry)) return column == Settings::View::Name ? std::wstring(L"..") : std::wstring();
    switch (column) {
    case Settings::View::Name: return FormatItemName(*entry);
    case Settings::View::Type: return FormatItemType(*entry);
    case Settings::View::Modified: return FormatItemModified(*entry);
    case Settings::View::Size: return FormatItemSize(*entry);
    case Settings::View::Ratio: return FormatItemRatio(*entry);
    case Settings::View::Packed: return FormatItemPacked(*entry);
    case Settings::View::Crc: return FormatItemCRC(*entry);
    case Settings::View::Attributes: return FormatItemAttributes(*entry);
    case Settings::View::Path: {
        boost::shared_ptr<Archive> archive = OpenArchive();
        return archive ? FormatItemPath(*archive, *entry) : std::wstring();
    }
    default: return std::wstring();
    }
}

bool ArchiveView::GetHeaderTip(int, int column, LPARAM, std::wstring& text)
{
    if (column != Settings::View::Attributes) return false;
    // The string is allocated on the first call and kept for the rest of the process, so the
    // resource is loaded once.
    static const std::wstring* tip = new std::wstring(LoadResourceString(IDS_ATTRIBUTES_COLUMN_TIP));
    text = *tip;
    return true;
}

// The model and the tree ------------------------------------------------------------------------

boost::shared_ptr<Archive> ArchiveView::OpenArchive() const
{
    // With no model there is no archive; every "is an archive open" check goes through here.
    return model_ ? model_->GetArchive() : boost::shared_ptr<Archive>();
}

void ArchiveView::Update()
{
    // Notifications that arrive once the tree's window is gone are ignored.
    if (!::IsWindow(tree_->GetHwnd())) return;
    FillFolderTree(OpenArchive());
}

void ArchiveView::FillFolderTree(const boost::shared_ptr<Archive>& archive)
{
    // The rows point at items of the old tree, which may go with the item list's references.
    list_->DeleteAllItems();
    tree_->DeleteAllItems();
    // The item list is cleared only after both controls have dropped the rows and tree items that
    // refer to its folders.
    itemList_->Clear();
    list_->SetEmptyText(std::wstring());
    if (archive) {
        // The archive's file name becomes the root tree item. The filler visits the folder
        // hierarchy below it, so the item list can afterwards map folders to tree ids.
        unsigned root = tree_->AddItem(archive->GetFileName()).GetId();
        TreeViewFiller filler(itemList_.get(), tree_.get(), root);
        archive->GetRootFolder()->Accept(filler);
        unsigned current = itemList_->GetFolderId(archive->GetCurrentFolder());
        // Id 0 means the archive's current folder was not found in the tree, so the root item is
        // selected instead.
        if (current == 0) current = root;
        // The refresh below loads the folder's entries and fills the list, once: the tree's
        // selection of it leaves the list alone meanwhile.
        itemList_->NameCurrentFolder(current);
        // The flag is reset on both the normal and the exception path, so a throwing selection
        // cannot leave OnFolderSelected in name-only mode.
        fillingTree_ = true;
        try {
            tree_->SelectItem(current);
        } catch (...) {
            fillingTree_ = false;
            throw;
        }
        fillingTree_ = false;
        if (archive->IsEmpty()) list_->SetEmptyText(LoadResourceString(IDS_ARCHIVE_EMPTY));
    }
    // Runs whether or not an archive is open.
    Refresh();
}

void ArchiveView::RefillList()
{
    list_->DeleteAllItems();
    const Items& shown = itemList_->GetShownItems();
    for (size_t row = 0; row < shown.size(); ++row)
        list_->AddItem(static_cast<int>(row), reinterpret_cast<LPARAM>(shown[row].get()));
    list_->EndUpdate();
    // When the list has rows, the first one gets the focus.
    if (!shown.empty()) list_->FocusItem(0);
    UpdateAddressBar();
}

void ArchiveView::UpdateAddressBar()
{
    boost::shared_ptr<Archive> archive = OpenArchive();
    if (!archive) {
        addressBar_->Show(std::vector<std::wstring>(), false);
        return;
    }
    boost::shared_ptr<ArchiveItem> current = itemList_->GetCurrentFolder();
    // The current folder's path relative to the archive root; it is empty at the root or when no
    // folder is current.
    std::wstring path = current ? archive->GetRelativePath(current, boost::shared_ptr<ArchiveFolder>()) : std::wstring();
    std::vector<std::wstring> entries{L"\\"};
    std::wstring accumulated;
    size_t start = 0;
    // Splits the path into cumulative prefixes, each ending in a backslash, and skips empty
    // pieces. "a\b" gives "\", "a\", "a\b\", and an empty path gives only "\". The <= makes sure
    // the last piece is read.
    while (start <= path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos) end = path.size();
        if (end > start) {
            accumulated += path.substr(start, end - start) + L"\\";
            entries.push_back(accumulated);
        }
        start = end + 1;
    }
    addressBar_->Show(entries, archive->HasFolders());
}

void ArchiveView::Refresh()
{
    Settings::View& view = ViewSettings();
    bool pathVisible;
    // The flat list shows every file of the archive, whatever the current folder, and hides the
    // address band. The folder styles reload the current folder and leave the pane layout to
    // ApplyStyleView.
    if (view.styleView.Get() == Settings::View::FlatList) {
        itemList_->ShowAllFiles(OpenArchive());
        RefillList();
        splitter_->SetSinglePane(false);
        addressBar_->ShowBand(false);
        pathVisible = view.simpleViewPathVisibility.Get();
    } else {
        itemList_->ReloadCurrentFolder();
        RefillList();
        ApplyStyleView();
        addressBar_->ShowBand(true);
        pathVisible = view.folderViewPathVisibility.Get();
    }
    // The path column's visibility is set last, from the setting of the active style.
    list_->SetColumnVisible(Settings::View::Path, pathVisible);
}

// Navigation ----------------------------------------------------------------------------------

void ArchiveView::OnFolderSelected(unsigned id)
{
    if (fillingTree_) {
        // The refresh that follows the tree's filling loads the folder and fills the list.
        if (!itemList_->NameCurrentFolder(id)) return;
    } else {
        // If the item list refuses the id, nothing else changes.
        if (!itemList_->SetCurrentFolder(id)) return;
        RefillList();
    }
    boost::shared_ptr<ArchiveItem> folder = itemList_->GetFolder(id);
    // Mirrors the choice into the archive, so the next FillFolderTree selects the same folder
    // again.
    if (boost::shared_ptr<Archive> archive = OpenArchive()) archive->SetCurrentFolder(folder);
    tree_->Expand(id);
}

void ArchiveView::OnFolderDeselected(unsigned) {}

void ArchiveView::OnItemChanged(int row, int flag, LPARAM item)
{
    // Only flag 0 on a real row activates an item; other flags and row -1 are ignored.
    if (flag == 0 && row != -1) ActivateItem(reinterpret_cast<const ArchiveItem*>(item));
}

void ArchiveView::ActivateItem(const ArchiveItem* item)
{
    // The raw pointer is matched against the shown items first, so a pointer that no longer
    // belongs to a row is dropped.
    boost::shared_ptr<ArchiveItem> entry = itemList_->FindShownItem(item);
    if (!entry) return;
    unsigned id = itemList_->GetFolderId(entry);
    // A nonzero tree id means a folder, including "..": it is entered by selecting its tree item,
    // which calls OnFolderSelected. Any other entry is viewed through the ViewFile command.
    if (id != 0) tree_->SelectItem(id);
    else RunParamCommand(commands_, ECommand::ViewFile, true);
}

void ArchiveView::ActivateFocusedItem()
{
    ActivateItem(reinterpret_cast<const ArchiveItem*>(list_->GetFocusedItemParam()));
}

void ArchiveView::GoUp()
{
    if (!IsArchiveOpen()) return;
    boost::shared_ptr<ArchiveItem> parent = itemList_->GetParentFolder();
    // At the root there is no parent folder, so nothing happens.
    if (parent) tree_->SelectItem(itemList_->GetFolderId(parent));
}

void ArchiveView::NavigateToAddress()
{
    boost::shared_ptr<Archive> archive = OpenArchive();
    if (!archive) return;
    std::wstring text = addressBar_->GetText();
    if (text.empty()) return;
    boost::shared_ptr<ArchiveItem> folder = archive->FindItem(text, true);
    // Text that matches no item in the archive leaves the view unchanged.
    if (folder) tree_->SelectItem(itemList_->GetFolderId(folder));
}

bool ArchiveView::OnKeyDown(UINT key, LPARAM)
{
    // Only Backspace is handled, as going up; every other key is passed back as unhandled.
    if (key != VK_BACK) return false;
    GoUp();
    return true;
}

// Services ------------------------------------------------------------------------------------

ArchiveView::Items ArchiveView::GetSelectedItems()
{
    Items items;
    // Pane 1 is the list, as set up in the constructor.
    if (splitter_->GetActivePane() == 1) {
        std::vector<LPARAM> parameters;
        list_->GetSelectedItemParams(parameters);
        for (LPARAM parameter : parameters) {
            const ArchiveItem* item = reinterpret_cast<const ArchiveItem*>(parameter);
            // The ".." row and pointers that are no longer among the shown items are skipped.
            if (IsParentEntry(item)) continue;
            if (boost::shared_ptr<ArchiveItem> found = itemList_->FindShownItem(item)) items.push_back(found);
        }
    } else if (boost::shared_ptr<ArchiveItem> current = itemList_->GetCurrentFolder()) {
        items.push_back(current);
    }
    return items;
}

ArchiveView::Items ArchiveView::GetListItems() const { return itemList_->GetShownItems(); }

std::wstring ArchiveView::GetCurrentFolderPath() const
{
    boost::shared_ptr<ArchiveItem> current = itemList_->GetCurrentFolder();
    if (!current) return std::wstring();
    const std::wstring& path = current->GetFolderPath();
    // The root folder has an empty folder path, which is reported as "\".
    return path.empty() ? std::wstring(L"\\") : path;
}

std::wstring ArchiveView::GetArchivePath()
{
    boost::shared_ptr<Archive> archive = OpenArchive();
    return archive ? archive->GetPath() : std::wstring();
}

bool ArchiveView::CanAddFiles()
{
    boost::shared_ptr<Archive> archive = OpenArchive();
    return archive && CheckArchiveOperation(archive, OpAdd, true);
}

bool ArchiveView::IsArchiveOpen() const { return static_cast<bool>(OpenArchive()); }

bool ArchiveView::HasItems() const
{
    // The same as asking whether the archive is empty, without collecting the root's entries:
    // the tool bar asks this whenever the program falls idle.
    boost::shared_ptr<Archive> archive = OpenArchive();
    return archive && archive->GetRootFolder() && !archive->GetRootFolder()->GetChildren().empty();
}

bool ArchiveView::CanCreateFolder() const
{
    boost::shared_ptr<Archive> archive = OpenArchive();
    // New folders are offered only in the folder styles, not in the flat list.
    return archive && CheckArchiveOperation(archive, OpNewFolder, true) &&
           ViewSettings().styleView.Get() != Settings::View::FlatList;
}

bool ArchiveView::HasSelection(bool single)
{
    if (!IsArchiveOpen()) return false;
    size_t count = GetSelectedItems().size();
    // With single set, exactly one item must be selected; otherwise at least one.
    return single ? count == 1 : count >= 1;
}

bool ArchiveView::HasListEntries() const { return itemList_->GetShownCount() > 0; }

bool ArchiveView::CanOpenTreeMenuFolder()
{
    // A treeMenuItem_ of 0 means no tree item is remembered for the context menu.
    if (treeMenuItem_ == 0) return false;
    boost::shared_ptr<ArchiveItem> remembered = itemList_->GetFolder(treeMenuItem_);
    Items selected = GetSelectedItems();
    // Items are compared by archive index, so two shared pointers to the same entry count as one.
    return remembered && selected.size() == 1 && selected.front()->GetIndex() != remembered->GetIndex();
}

bool ArchiveView::CanGoUpFromTreeMenu()
{
    if (treeMenuItem_ == 0) return false;
    boost::shared_ptr<ArchiveItem> remembered = itemList_->GetFolder(treeMenuItem_);
    // Going up is offered only when the remembered folder is the selected one and its name differs
    // from that of tree id 1; if id 1 names no folder, the name check is skipped.
    boost::shared_ptr<ArchiveItem> root = itemList_->GetFolder(1);
    Items selected = GetSelectedItems();
    return remembered && selected.size() == 1 && selected.front()->GetIndex() == remembered->GetIndex() &&
           (!root || remembered->GetName() != root->GetName());
}

// Opening files, new folders, properties ------------------------------------------------------

void ArchiveView::OpenSelectedItems(bool view)
{
    DialogOpenGuard dialogOpen;
    // Each call replaces the previous ViewDlg; the member keeps the new one alive after this
    // function returns.
    viewDlg_ = boost::make_shared<ViewDlg>(*this, *TempsManager::Instance(), SystemViewExecutors(mainWindow_));
    if (!view) {
        viewDlg_->OpenWith();
        return;
    }
    // Every selected file is looked at, not only the first: any one of them may be a program.
    if (!AllowsSelectedFiles(*this)) return;
    viewDlg_->View();
}

void ArchiveView::OpenWithSystemDialog()
{
    viewDlg_ = boost::make_shared<ViewDlg>(*this, *TempsManager::Instance(), SystemViewExecutors(mainWindow_));
    viewDlg_->OpenWithSystemDialog();
}

ViewItems ArchiveView::GetAllFiles()
{
    boost::shared_ptr<Archive> archive = OpenArchive();
    if (!archive) return ViewItems();
    const ArchiveItemSet files = archive->GetAllFiles();
    // The archive's file set is copied into the returned ViewItems.
    return ViewItems(files.begin(), files.end());
}

void ArchiveView::ExtractForView(const std::wstring& folder, const ViewPlacements& files,
                                 const boost::function<void(bool)>& done)
{
    std::map<unsigned, std::wstring> selection;
    // Keyed by item index, so if two placements share one item, only the later path is kept.
    for (const ViewPlacement& file : files) selection[static_cast<unsigned>(file.item->GetIndex())] = file.path;
    RunParamCommand(commands_, ECommand::ExtractToTemp, TempExtarctArchiveParam(folder, selection, done));
}

bool ArchiveView::AskNewFolderName(const std::wstring& folderPath, std::wstring& name)
{
    NewFolderDlg dialog(folderPath);
    // A cancelled dialog leaves name unchanged and asks for no folder.
    if (!dialog.DoModal()) return false;
    name = dialog.GetName();
    return true;
}

void ArchiveView::OnNewFolder()
{
    boost::shared_ptr<Archive> archive = OpenArchive();
    if (!archive) return;
    std::wstring name;
    if (!AskNewFolderName(GetCurrentFolderPath(), name)) return;

    // The completion holds only a weak pointer, so once the view is destroyed it does nothing.
    // weak_from_this requires the view to be owned by a boost::shared_ptr.
    boost::weak_ptr<ArchiveView> self = weak_from_this();
    ArchiveOperationInitializer initializer;
    initializer.mainWindow = mainWindow_;
    initializer.model = model_;
    initializer.completion = [self, name](bool success) {
        if (boost::shared_ptr<ArchiveView> view = self.lock()) view->OnFolderCreated(name, success);
    };
    boost::shared_ptr<IClientCallback> callback = GetCallbackFactory()->Create(OpNewFolder, initializer);
    // The folder goes below the current folder: its path inside the archive, empty at the root.
    archive->CreateFolder(archive->GetCurrentFolder()->GetFolderPath(), name, callback);
}

void ArchiveView::OnFolderCreated(const std::wstring& name, bool success)
{
    // Only a failure is reported; success needs no message here.
    if (!success)
        ShowError(MessageFormat(IDS_CANNOT_CREATE_ARCHIVE_FOLDER) % name, MessageFormat(IDS_NEW_FOLDER_NAME), MB_OK);
}

void ArchiveView::ShowItemProperties()
{
    const ArchiveItem* focused = reinterpret_cast<const ArchiveItem*>(list_->GetFocusedItemParam());
    // The focused pointer is checked against the shown items. Without a focused row or an open
    // archive, nothing is shown.
    boost::shared_ptr<ArchiveItem> item = focused ? itemList_->FindShownItem(focused) : boost::shared_ptr<ArchiveItem>();
    boost::shared_ptr<Archive> archive = OpenArchive();
    if (!item || !archive) return;
    ItemProperties(item.get(), archive).Show();
}

