// The archive view: the open archive in the main window, as a folder tree beside an item list,
// with the address bar that the main frame puts into its rebar. It owns the controls of the
// window's client area, mirrors the archive model after every change, and carries out the view
// commands (selection, style views, list modes, sorting, columns, context menus).
//
// GUI thread only.
#pragma once

#include "ArchiveItemList.h"
#include "dialogs/IViewHost.h"
#include "foundation/Observers.h"
#include "framework/DropSource.h"
#include "framework/DropTarget.h"
#include "IAddingFilesHandler.h"
#include "IClipboardHandler.h"
#include "ListViewControl.h"
#include "mainwindow/IDropReactor.h"
#include "settings/Settings.h"
#include "TreeViewControl.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class Archive;
class ArchiveItem;
class ArchiveModel;
class Clipboard;
class ComboWithCommand;
class CommandMenu;
class DragDropSource;
class DragDropTarget;
class ICommandDispatcher;
class IMainWindowProvider;
class ITransferRequests;
class PaneContainer;
class Splitter;
class ViewDlg;

class ArchiveView : public IObserver,
                    public IListViewController,
                    public ITreeViewController,
                    public IAddingFilesHandler,
                    public IViewHost,
                    public fw::IDragDropTargetHandler,
                    public fw::IDragDropSourceHandler,
                    public IDropReactor,
                    public IClipboardHandler,
                    public boost::enable_shared_from_this<ArchiveView> {
public:
    typedef std::vector<boost::shared_ptr<ArchiveItem>> Items;

    // Creates the controls as children of the frame window, whose drops it takes from then on;
    // the model is not owned. The view's menus and its opening of items run the numbered
    // commands of the dispatcher, which outlives the view.
    // mainWindow: the main frame, locked while operations started from the view run; null when
    // there is none to lock.
    ArchiveView(HWND frame, ArchiveModel* model, ICommandDispatcher& commands, IMainWindowProvider* mainWindow);
    ~ArchiveView() override;
    ArchiveView(const ArchiveView&) = delete;
    ArchiveView& operator=(const ArchiveView&) = delete;

    // Set-up, in this order: the splitter becomes the frame's client window, InitView, the
    // address bar goes into the frame's rebar, ApplyViewSettings.
    // InitView without the icon lists leaves the list and the tree without images until
    // AttachIconLists: the system's icon lists may take long to be made at the start, and an
    // empty list or tree shows no image, so the program's window is painted first.
    HWND GetSplitterWindow() const;
    void InitView(bool withIconLists = true);
    void AttachIconLists();
    HWND GetAddressBarWindow() const;
    void ApplyViewSettings();

    // Services --------------------------------------------------------------------------------
    ArchiveModel* GetModel() const { return model_; }
    // With the list holding (or having last held) the focus: the selected entries without
    // "..". With the tree: the current folder.
    Items GetSelectedItems() override;
    // The shown entries in display order, ".." first below the root.
    Items GetListItems() const;
    // The list's model, read in place (the printed list reads it page by page).
    const ArchiveItemList& GetItemList() const { return *itemList_; }
    // "\" for the root; empty when no folder is current.
    std::wstring GetCurrentFolderPath() const;
    std::wstring GetArchivePath() override;
    bool CanAddFiles() override;
    bool IsArchiveOpen() const;
    // An archive is open and it is not empty.
    bool HasItems() const;
    bool CanCreateFolder() const;
    bool HasSelection(bool single);
    bool HasListEntries() const;
    bool CanPaste() const;
    bool CanOpenTreeMenuFolder();
    bool CanGoUpFromTreeMenu();

    // false: offers a program to open the selection with; true: opens it the default way,
    // after the warning for files of types that can run code.
    void OpenSelectedItems(bool view);
    // The system's open-with dialog for the selected file.
    void OpenWithSystemDialog();
    // IViewHost: every file of the open archive; the extraction for viewing runs command 11.
    ViewItems GetAllFiles() override;
    void ExtractForView(const std::wstring& folder, const ViewPlacements& files,
                        const boost::function<void(bool)>& done) override;
    // Reloads the list for the present style view (also when the regional settings change).
    void Refresh();
    // At shutdown: keeps the sort for the next start, or puts back what the start found.
    void SaveSortState();
    bool IsSortChanged() const;
    // A list entry opened (double click, Enter): a folder is entered, a file opened.
    void ActivateItem(const ArchiveItem* item);
    void ActivateFocusedItem();
    void GoUp();
    void NavigateToAddress();
    void OnNewFolder();
    void ShowItemProperties();
    void OpenTreeMenuFolder();
    void DeleteTreeMenuItems();
    void ExtractTreeMenuItems();
    // Who answers drops, pastes, drags and copies (opening, the add-dropped dialog, extraction);
    // without it the view takes no files and hands none out.
    void SetTransferRequests(ITransferRequests* requests) { transferRequests_ = requests; }
    // Clipboard (ArchiveViewTransfer.cpp): the selection, or else every entry of the list, is
    // offered to other programs and extracted only when one asks for it.
    void OnCopy();
    // A file list on the clipboard is opened or offered for adding, as if it were dropped.
    void OnPaste();
    // Withdraws the offer of the last copy when the clipboard still holds it (the archive that
    // it would be extracted from is closing).
    void ClearOwnClipboard();

    // Drag and drop (ArchiveViewTransfer.cpp) -------------------------------------------------
    bool CanAcceptDrop(const std::vector<std::wstring>& paths) override;
    void OnDrop(const std::vector<std::wstring>& paths) override;
    bool RenderDraggedFiles() override;
    void OnFilesDropped(const std::vector<std::wstring>& paths) override;
    void RenderClipboardFiles() override;
    void OnPasteFiles(const std::vector<std::wstring>& paths) override;

    // View commands ---------------------------------------------------------------------------
    void OnSelectAll();
    void OnDeselectAll();
    void OnInvertSelection();
    void OnSelectByMask();
    void SelectByMask(const std::wstring& mask);
    void OnSimpleView();          // style 2
    void OnFolderListView();      // style 0
    void OnFolderTreeView();      // style 1
    void OnFolderListView2();     // style 0, from the folder pane's close button
    void CycleStyleView();
    void ApplyStyle();
    void ApplyStyleView();
    // 0 details, 1 icons, 2 list, 3 small icons, 4 tiles.
    void SetListMode(int mode);
    // Sorts and shows the rows in the new order; the sort's settings are written once, after
    // the list has been painted in it.
    void SortByColumn(int column);
    // The column the rows are sorted by now, and its direction.
    int GetSortColumn() const;
    bool IsSortAscending() const;
    // Sorts the rows by the column in the given direction, as the settings ask for.
    void SortTo(int column, bool ascending);
    void ApplySort(int column);
    void ToggleShowAlternateRows();
    void ToggleShowWatermark();
    void ToggleFullRowSelect();
    void SetShowAlternateRows(bool on);
    void SetShowWatermark(bool on);
    void SetFullRowSelect(bool on);
    bool IsColumnVisible(int column) const;
    void ToggleColumnVisibility(int column);
    bool IsPathColumnVisible() const;
    void SetPathColumnVisible(bool visible);

    // IObserver: the model changed.
    void Update() override;

    // IListViewController
    void OnColumnClick(int column) override;
    void OnListBeginDrag() override;
    std::wstring GetItemText(int row, int column, LPARAM item) override;
    int GetItemImage(int row, int column, LPARAM item) override;
    void OnItemChanged(int row, int flag, LPARAM item) override;
    void OnHeaderContextMenu(int x, int y) override;
    void OnColumnsChanged(int column) override;
    void OnContextMenu(int x, int y) override;
    bool GetHeaderTip(int row, int column, LPARAM item, std::wstring& text) override;
    bool OnKeyDown(UINT key, LPARAM lParam) override;

    // ITreeViewController
    void OnFolderSelected(unsigned id) override;
    void OnFolderDeselected(unsigned id) override;
    int GetTreeImage(unsigned id) override;
    int GetTreeSelectedImage(unsigned id) override;
    void OnTreeContextMenu(unsigned id, int x, int y) override;
    void OnTreeBeginDrag(unsigned id) override;

    // The controls, for the frame and for tests.
    HWND GetListWindow() const;
    HWND GetTreeWindow() const;
    HWND GetPaneContainerWindow() const;
    TreeViewControl& GetTreeControl() { return *tree_; }
    ListViewControl& GetListControl() { return *list_; }
    Splitter& GetSplitter() { return *splitter_; }

    // The index in the system's image lists; -1 when the shell has none.
    int GetIconIndex(const std::wstring& name, bool folder, bool open);

private:
    void FillFolderTree(const boost::shared_ptr<Archive>& archive);
    void RefillList();
    void UpdateAddressBar();
    bool IsParentEntry(const ArchiveItem* item) const;
    void SetupImageLists();
    void SetupColumns();
    // The address bar's buttons and list-mode menu.
    void SetupMenus();
    // The context menus of the list, its header and the tree, at the first that is asked for.
    void MakeContextMenus();
    void SetStyleView(Settings::View::StyleView style);
    // The name of a new folder in the folder at the path; false when none is to be made.
    bool AskNewFolderName(const std::wstring& folderPath, std::wstring& name);
    void OnFolderCreated(const std::wstring& name, bool success);
    // The items of the tree's context menu: the folder under it, else the selection.
    Items TreeMenuItems();
    void ShowContextMenu(const boost::shared_ptr<CommandMenu>& menu, int x, int y);
    boost::shared_ptr<Archive> OpenArchive() const;

    ArchiveModel* model_;
    ICommandDispatcher& commands_;
    IMainWindowProvider* mainWindow_;
    HWND frame_;
    std::unique_ptr<ArchiveItemList> itemList_;
    std::unique_ptr<Splitter> splitter_;
    std::unique_ptr<PaneContainer> paneContainer_;
    std::unique_ptr<ListViewControl> list_;
    std::unique_ptr<TreeViewControl> tree_;
    std::unique_ptr<ComboWithCommand> addressBar_;
    boost::shared_ptr<CommandMenu> headerMenu_;
    boost::shared_ptr<CommandMenu> folderMenu_;
    boost::shared_ptr<CommandMenu> fileMenu_;
    boost::shared_ptr<CommandMenu> treeMenu_;
    boost::shared_ptr<CommandMenu> listModeMenu_;
    // The last opening of files: it outlives the extraction it started, until the next one.
    boost::shared_ptr<ViewDlg> viewDlg_;
    unsigned treeMenuItem_ = 0;
    // While the tree is filled after a change of the model: its selection only names the
    // current folder.
    bool fillingTree_ = false;
    Settings::View::ColumnIndex startSortColumn_ = Settings::View::Name;
    bool startAscending_ = true;
    std::vector<int> startColumnOrder_;
    // Icon indexes by the name's kind (extension, folder, open); the shell answers a name by
    // its extension alone.
    std::map<std::wstring, int> iconIndexes_;
    bool iconListsAttached_ = false;

    // Drag and drop and the clipboard: the last drag's and the last copy's folder and items.
    ITransferRequests* transferRequests_ = nullptr;
    std::unique_ptr<DragDropTarget> dropTarget_;
    std::unique_ptr<DragDropSource> dragSource_;
    std::unique_ptr<Clipboard> clipboard_;
    std::wstring dragFolder_;
    Items dragItems_;
    std::wstring clipboardFolder_;
    Items clipboardItems_;
    bool renderingClipboard_ = false;
    // Starts a drag of the items into a fresh folder.
    void DragItems(const Items& items);
    // The sort's settings changed in memory and wait for the one write after the list's paint.
    bool sortSettingsChanged_ = false;
    bool sortSettingsWriteQueued_ = false;

    void SortWithoutWriting(int column);
    void WriteSortSettingsOnceShown();
};
