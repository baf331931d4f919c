/*
 * Binds the main window's and the view's commands into the command table, each as a function that
 * reaches its target only when it runs. The members are references to the composition root's own
 * pointers, so a command sees each window part as it is at that moment; the view, the tool bar and
 * the status controller are checked before use. The view commands and the status-bar command
 * instead hold weak pointers taken at registration and throw a disposed exception once their
 * target is gone. ApplyViewSettings reads the settings manager and hands the tool-bar view on to
 * SetToolbarView, which stores it back.
 */
#include "WindowCommands.h"

#include "CommandExecutors.h"
#include "CommandManager.h"
#include "dialogs/settings/ViewPageChanges.h"
#include "foundation/DisposedException.h"
#include "foundation/MainWindowProvider.h"
#include "foundation/MessageFormat.h"
#include "foundation/ResourceStrings.h"
#include "HelpCommands.h"
#include "mainwindow/CommandToolBarCtrl.h"
#include "mainwindow/IDropReactor.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/print/PrintView.h"
#include "mainwindow/properties/ArchiveProperties.h"
#include "mainwindow/StatusController.h"
#include "mainwindow/view/ArchiveView.h"
#include "model/ArchiveModel.h"
#include "resource.h"
#include "settings/SettingManager.h"
#include "ToolbarImages.h"

#include <boost/bind/bind.hpp>
#include <boost/weak_ptr.hpp>

#include <utility>

using boost::placeholders::_1;

namespace {

// Two steps run one after the other.
boost::function<void()> CompositeCommand(boost::function<void()> first, boost::function<void()> second)
{
    // If the first step throws, the second does not run.
    return [first, second] {
        first();
        second();
    };
}

// A command on an object owned elsewhere: it neither keeps the object alive nor runs when the
// object is gone.
template <class T>
boost::function<void()> OnWeak(boost::weak_ptr<T> object, boost::function<void(T&)> operation)
{
    // The lock happens on each run, so the command keeps the object alive only for the length of
    // the call.
    return [object, operation] {
        boost::shared_ptr<T> strong = object.lock();
        // Throwing instead of returning quietly lets whoever ran the command learn that its target
        // is gone.
        if (!strong) throw boost::disposed_exception();
        operation(*strong);
    };
}

} // namespace

void WindowCommands::Register(CommandManager& table)
{
    CommandManager* commands = &table;
    // The togglers keep the addresses of these settings, so the settings object must outlive the
    // table's commands.
    Settings::View& view = GetSettingManager()->GetView();
    // Copied now, so the status-bar command targets the frame the root holds when Register runs.
    boost::weak_ptr<CMainFrame> frame = frame_;

    // The model is read when the command runs, so a model set later is the one shown.
    commands->SetCommand(ECommand::ShowArchiveProperties, [this] { ArchiveProperties(model_.get()).Show(); });
    // Posting WM_CLOSE lets the window's own close handling run after the current message; the
    // bool argument is not used.
    commands->SetCommand(ECommand::Exit, boost::bind(&WindowCommands::Exit, this, true));
    commands->SetCommand(ECommand::ViewFile, boost::bind(&WindowCommands::ViewSelectedFileDefault, this));
    // The plain ViewFile runs with false; this form passes the caller's flag on to the view.
    commands->SetParamCommand<void, const bool&>(ECommand::ViewFile,
                                                 boost::bind(&WindowCommands::ViewSelectedFile, this, _1));
    commands->SetParamCommand<void, const std::vector<std::wstring>&>(ECommand::OpenPaths,
                                                                       boost::bind(&WindowCommands::OpenPaths, this, _1));
    commands->SetCommand(ECommand::ShowMainWindow, boost::bind(&WindowCommands::OnShowMainWindow, this));
    // Views 1 and 2 pick the large and small images, and view 3 falls through to the classic
    // images.
    commands->SetCommand(ECommand::ToolbarHidden, boost::bind(&WindowCommands::SetToolbarView, this, 0));
    commands->SetCommand(ECommand::ToolbarView1, boost::bind(&WindowCommands::SetToolbarView, this, 1));
    commands->SetCommand(ECommand::ToolbarView2, boost::bind(&WindowCommands::SetToolbarView, this, 2));
    commands->SetCommand(ECommand::ToolbarView3, boost::bind(&WindowCommands::SetToolbarView, this, 3));
    // The setting flips first, then the tool bar is rebuilt from its new value.
    commands->SetCommand(ECommand::ToggleToolbarText,
                         CompositeCommand(Detail::PropertyToggler<AutoSaveProperty<bool, 1>>(&view.isToolbarTextShown),
                                          boost::bind(&WindowCommands::ApplyToolbarText, this)));
    commands->SetCommand(ECommand::ToggleStatusBar,
                         CompositeCommand(Detail::PropertyToggler<AutoSaveProperty<bool, 1>>(&view.isStatusBarShown),
                                          OnWeak<CMainFrame>(frame, [](CMainFrame& f) { f.UpdateStatusBarVisibility(); })));
    // The plain form applies every value, as if the page had changed all of them.
    commands->SetCommand(ECommand::ApplyViewSettings, [this] { ApplyViewSettings(ViewPageChanges::All()); });
    commands->SetParamCommand<void, const ViewPageChanges&>(
        ECommand::ApplyViewSettings, boost::bind(&WindowCommands::ApplyViewSettings, this, _1));
    commands->SetCommand(ECommand::UpdateTitle, boost::bind(&WindowCommands::UpdateTitle, this));
    commands->SetCommand(ECommand::UpdateStatusBar, boost::bind(&WindowCommands::UpdateStatusBar, this));
    commands->SetCommand(ECommand::RefreshView, boost::bind(&WindowCommands::RefreshView, this));
}

void WindowCommands::RegisterViewCommands(CommandManager& table)
{
    CommandManager* commands = &table;
    boost::weak_ptr<ArchiveView> view = view_;
    // Wraps an operation so it runs on the view present at registration; this function must run
    // after the view exists.
    auto on = [view](boost::function<void(ArchiveView&)> operation) { return OnWeak<ArchiveView>(view, operation); };

    commands->SetCommand(ECommand::SelectAll, on([](ArchiveView& v) { v.OnSelectAll(); }));
    commands->SetCommand(ECommand::DeselectAll, on([](ArchiveView& v) { v.OnDeselectAll(); }));
    commands->SetCommand(ECommand::InvertSelection, on([](ArchiveView& v) { v.OnInvertSelection(); }));
    commands->SetCommand(ECommand::CopyToClipboard, on([](ArchiveView& v) { v.OnCopy(); }));
    commands->SetCommand(ECommand::ViewCommand18, on([](ArchiveView& v) { v.OnPaste(); }));
    commands->SetCommand(ECommand::ViewStyle2, on([](ArchiveView& v) { v.OnSimpleView(); }));
    commands->SetCommand(ECommand::ViewStyle0, on([](ArchiveView& v) { v.OnFolderListView(); }));
    commands->SetCommand(ECommand::ViewStyle1, on([](ArchiveView& v) { v.OnFolderTreeView(); }));
    commands->SetCommand(ECommand::ViewStyle0Alt, on([](ArchiveView& v) { v.OnFolderListView2(); }));
    commands->SetCommand(ECommand::CycleViewStyle, on([](ArchiveView& v) { v.CycleStyleView(); }));
    // ListModeDetails to ListModeDetails + 3 set the modes 0, 1, 2 and 4; no command here sets
    // mode 3.
    const int listModes[] = {0, 1, 2, 4};
    for (unsigned i = 0; i < 4; ++i) {
        const int mode = listModes[i];
        commands->SetCommand(ECommand::ListModeDetails + i, on([mode](ArchiveView& v) { v.SetListMode(mode); }));
    }
    commands->SetCommand(ECommand::SelectByMask, on([](ArchiveView& v) { v.OnSelectByMask(); }));
    // SortByColumn0 to SortByColumn0 + 8 sort by the columns 0 to 8.
    for (int column = 0; column < 9; ++column)
        commands->SetCommand(ECommand::SortByColumn0 + column,
                             on([column](ArchiveView& v) { v.SortByColumn(column); }));
    commands->SetCommand(ECommand::ToggleViewOption1, on([](ArchiveView& v) { v.ToggleShowAlternateRows(); }));
    commands->SetCommand(ECommand::ToggleViewOption2, on([](ArchiveView& v) { v.ToggleShowWatermark(); }));
    commands->SetCommand(ECommand::ToggleViewOption3, on([](ArchiveView& v) { v.ToggleFullRowSelect(); }));
    // A print view is made over the live view each time the command runs.
    commands->SetCommand(ECommand::PrintArchive, on([](ArchiveView& v) { PrintView(v).ShowPrintDialog(); }));
}

// Window and view commands ----------------------------------------------------------------------

void WindowCommands::Exit(bool)
{
    // With no window there is nothing to close.
    if (HWND frame = mainWindow_.GetMainWindow()) ::PostMessageW(frame, WM_CLOSE, 0, 0);
}

void WindowCommands::OpenPaths(const std::vector<std::wstring>& paths)
{
    // The view's drop handling decides whether the paths are an archive to open or files to add.
    if (view_) static_cast<IDropReactor&>(*view_).OnFilesDropped(paths);
}

void WindowCommands::ViewSelectedFileDefault()
{
    ViewSelectedFile(false);
}

void WindowCommands::ViewSelectedFile(bool view)
{
    if (view_) view_->OpenSelectedItems(view);
}

void WindowCommands::SetToolbarView(int view)
{
    // Without a tool bar nothing changes, not even the stored setting.
    if (!toolBar_) return;
    // View 0 only hides the band; the images loaded before are kept.
    if (view == 0) {
        frame_->ShowToolbarBand(false);
    } else {
        int toolbarId = 0;
        int disabledId = 0;
        // For example, view 2 under common controls 6 loads IDR_TOOLBAR_SMALL and
        // IDB_TOOLBAR_SMALL_DISABLED.
        GetToolbarBitmapIds(view, toolbarId, disabledId);
        toolBar_->LoadImages(toolbarId, disabledId);
        toolBar_->RebuildButtons();
        // This runs after the rebuild, because the band is measured from the new buttons.
        SizeToolbarBand();
        frame_->ShowToolbarBand(true);
    }
    GetSettingManager()->GetView().toolbarView.Set(static_cast<Settings::View::ToolbarView>(view));
}

void WindowCommands::ApplyToolbarText()
{
    if (!toolBar_) return;
    // Reads the stored value, which the toggle command has already flipped.
    toolBar_->SetShowText(GetSettingManager()->GetView().isToolbarTextShown.Get());
    toolBar_->RebuildButtons();
    SizeToolbarBand();
}

void WindowCommands::SizeToolbarBand()
{
    // The band spans from the first button's right edge to the last button's and takes the first
    // button's height. For example, 24-pixel buttons whose right edges are at 24 and 240 give 24,
    // 240 and 24.
    HWND toolBar = toolBar_->GetHwnd();
    RECT first{};
    RECT last{};
    ::SendMessageW(toolBar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    const int count = static_cast<int>(::SendMessageW(toolBar, TB_BUTTONCOUNT, 0, 0));
    ::SendMessageW(toolBar, TB_GETITEMRECT, count > 0 ? count - 1 : 0, reinterpret_cast<LPARAM>(&last));
    frame_->SetToolbarBandSize(first.right, last.right, first.bottom - first.top);
}

void WindowCommands::ApplyViewSettings(const ViewPageChanges& changes)
{
    Settings::View& view = GetSettingManager()->GetView();
    if (view_) {
        // The style is applied every time, changed or not; any other stored style leaves the view
        // as it is.
        switch (view.styleView.Get()) {
        case Settings::View::FolderList: view_->OnFolderListView(); break;
        case Settings::View::TreeAndList: view_->OnFolderTreeView(); break;
        case Settings::View::FlatList: view_->OnSimpleView(); break;
        default: break;
        }
        // List mode and sort are applied only when they changed on the page, so a mode or order
        // the user chose in the window survives an unrelated save.
        if (changes.listMode) view_->SetListMode(view.listViewMode.Get());
        if (changes.sort) {
            // Compared with the rows as they are: after the settings were reset, sortedBy and
            // sortAscending say the defaults while the rows are still in the order the user chose.
            const Settings::View::ColumnIndex saved = view.savedSort.Get();
            // A different column re-sorts by that column. The same column is re-sorted only when
            // the direction differs: for example, saved column 2 ascending while the view shows 2
            // descending calls SortTo(2, true).
            if (saved != view_->GetSortColumn()) view_->SortByColumn(saved);
            else if (view.sortAscending.Get() != view_->IsSortAscending())
                view_->SortTo(saved, view.sortAscending.Get());
        }
        // These three are set from the stored values on every apply.
        view_->SetShowAlternateRows(view.showAlternateRows.Get());
        view_->SetShowWatermark(view.showWatermark.Get());
        view_->SetFullRowSelect(view.fullRowSelect.Get());
    }
    // The status bar and tool bar are updated even when there is no view.
    if (changes.statusBar) frame_->UpdateStatusBarVisibility();
    if (changes.toolbar) SetToolbarView(view.toolbarView.Get());
}

void WindowCommands::UpdateTitle()
{
    // Without a model, the title is built as if no archive were open.
    boost::shared_ptr<Archive> archive = model_ ? model_->GetArchive() : boost::shared_ptr<Archive>();
    HWND frame = mainWindow_.GetMainWindow();
    if (!frame || !::IsWindow(frame)) return;
    std::wstring title = LoadResourceString(IDS_PROGRAM_NAME);
    // With an archive, the resource format receives the program's name and then the archive's file
    // name; otherwise the title is the name alone.
    if (archive)
        title = (MessageFormat(IDS_WINDOW_TITLE_WITH_ARCHIVE) % title % archive->GetFileName()).str();
    ::SetWindowTextW(frame, title.c_str());
}

void WindowCommands::UpdateStatusBar()
{
    // A null archive is passed on when there is no model.
    if (status_) status_->UpdateStatus(model_ ? model_->GetArchive() : boost::shared_ptr<Archive>());
}

void WindowCommands::RefreshView()
{
    if (view_) view_->Refresh();
}

void WindowCommands::OnShowMainWindow()
{
    // Also run by the command line's worker: the window's work is the GUI thread's.
    GUIThreadCommandExecutor::Instance()->Execute([this] {
        // The placement is restored first, and only then does the update check run, both on the
        // GUI thread.
        RestoreWindowPlacement();
        help_.CheckForUpdates(false);
    });
}

void WindowCommands::RestoreWindowPlacement()
{
    HWND frame = mainWindow_.GetMainWindow();
    if (!frame) return;
    Settings::View& view = GetSettingManager()->GetView();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    // Every field of the placement comes from the saved view settings.
    placement.flags = static_cast<UINT>(view.uFlags.Get());
    placement.showCmd = static_cast<UINT>(view.uShowCmd.Get());
    placement.rcNormalPosition.left = view.leftPos.Get();
    placement.rcNormalPosition.top = view.topPos.Get();
    placement.rcNormalPosition.right = view.rightPos.Get();
    placement.rcNormalPosition.bottom = view.bottomPos.Get();
    ::SetWindowPlacement(frame, &placement);
    // For SW_SHOWNORMAL, the saved show command stands. Any other show state the program started
    // with overrides it; for example, SW_SHOWMINIMIZED minimises the window after the placement is
    // set.
    if (showCommand_ != SW_SHOWNORMAL) ::ShowWindow(frame, showCommand_);
    ::InvalidateRect(frame, nullptr, FALSE);
    ::UpdateWindow(frame);
}
