// The registration of the numbered commands: the command groups register their own, the root
// the commands of the main window and its view, which it carries out itself.
#include "Application.h"

#include "ArchiveModel.h"
#include "ArchiveProperties.h"
#include "ArchiveView.h"
#include "CommandExecutors.h"
#include "CommandToolBarCtrl.h"
#include "DeleteTestSfxCommands.h"
#include "DisposedException.h"
#include "HelpCommands.h"
#include "IDropReactor.h"
#include "MainFrame.h"
#include "PrintView.h"
#include "ResourceStrings.h"
#include "SettingsCommands.h"
#include "SettingManager.h"
#include "StatusController.h"
#include "ToolbarImages.h"
#include "resource.h"

#include <boost/bind/bind.hpp>
#include <boost/weak_ptr.hpp>

#include <utility>

using boost::placeholders::_1;

namespace {

// Two steps run one after the other.
boost::function<void()> CompositeCommand(boost::function<void()> first, boost::function<void()> second)
{
    // If the first step throws, the second does not run: a toggle that fails leaves nothing to
    // apply.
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
    // The object is locked anew on every run. Once it is destroyed, the command throws
    // boost::disposed_exception instead of calling operation, so the caller sees the failure
    // rather than nothing.
    return [object, operation] {
        boost::shared_ptr<T> strong = object.lock();
        if (!strong) throw boost::disposed_exception();
        operation(*strong);
    };
}

} // namespace

// Each command group registers its own commands first; the main window's follow, on the same
// CommandManager.
void Application::RegisterCommands()
{
    addCommands_->Register(commands_);
    toolCommands_->Register(commands_);
    session_->Register(commands_);
    deleteTestSfx_->Register(commands_);
    extractCommands_->Register(commands_);
    settingsCommands_->Register(commands_);
    helpCommands_->Register(commands_);
    RegisterWindowCommands();
}

void Application::RegisterWindowCommands()
{
    CommandManager* commands = &commands_;
    Settings::View& view = GetSettingManager()->GetView();
    // Held weakly: the status-bar toggle below must not keep the frame alive, and it fails with
    // disposed_exception once the frame is gone.
    boost::weak_ptr<CMainFrame> frame = mainFrame_;

    // The properties are built on model_ as it is when the command runs, not as it was when the
    // command was registered.
    commands->SetCommand(ECommand::ShowArchiveProperties, [this] { ArchiveProperties(model_.get()).Show(); });
    commands->SetCommand(ECommand::Exit, boost::bind(&Application::Exit, this, true));
    // ViewFile is registered twice: without a parameter it runs ViewSelectedFile(false); with a
    // bool, the caller's value is passed on.
    commands->SetCommand(ECommand::ViewFile, boost::bind(&Application::ViewSelectedFileDefault, this));
    commands->SetParamCommand<void, const bool&>(ECommand::ViewFile,
                                                 boost::bind(&Application::ViewSelectedFile, this, _1));
    commands->SetParamCommand<void, const std::vector<std::wstring>&>(ECommand::OpenPaths,
                                                                       boost::bind(&Application::OpenPaths, this, _1));
    commands->SetCommand(ECommand::ShowMainWindow, boost::bind(&Application::OnShowMainWindow, this));
    // Views 1 to 3 load that toolbar's images; 0 hides the toolbar band (see SetToolbarView).
    commands->SetCommand(ECommand::ToolbarHidden, boost::bind(&Application::SetToolbarView, this, 0));
    commands->SetCommand(ECommand::ToolbarView1, boost::bind(&Application::SetToolbarView, this, 1));
    commands->SetCommand(ECommand::ToolbarView2, boost::bind(&Application::SetToolbarView, this, 2));
    commands->SetCommand(ECommand::ToolbarView3, boost::bind(&Application::SetToolbarView, this, 3));
    // The setting is flipped first, so ApplyToolbarText reads the new value: for example, text
    // shown true becomes false, and then the buttons are rebuilt without text.
    commands->SetCommand(ECommand::ToggleToolbarText,
                         CompositeCommand(Detail::PropertyToggler<AutoSaveProperty<bool, 1>>(&view.isToolbarTextShown),
                                          boost::bind(&Application::ApplyToolbarText, this)));
    // If the frame is gone, the flipped setting stays, and the command throws from OnWeak.
    commands->SetCommand(ECommand::ToggleStatusBar,
                         CompositeCommand(Detail::PropertyToggler<AutoSaveProperty<bool, 1>>(&view.isStatusBarShown),
                                          OnWeak<CMainFrame>(frame, [](CMainFrame& f) { f.UpdateStatusBarVisibility(); })));
    commands->SetCommand(ECommand::ApplyViewSettings, boost::bind(&Application::ApplyViewSettings, this));
    commands->SetCommand(ECommand::UpdateTitle, boost::bind(&Application::UpdateTitle, this));
    commands->SetCommand(ECommand::UpdateStatusBar, boost::bind(&Application::UpdateStatusBar, this));
    commands->SetCommand(ECommand::RefreshView, boost::bind(&Application::RefreshView, this));
}

void Application::RegisterViewCommands()
{
    CommandManager* commands = &commands_;
    // Taken from archiveView_ as it is at this call: if this runs before the view exists, every
    // command below throws disposed_exception when it is run.
    boost::weak_ptr<ArchiveView> view = archiveView_;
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
    // The four consecutive ids from ListModeDetails map to list modes 0, 1, 2 and 4, in that
    // order; mode 3 gets no command.
    const int listModes[] = {0, 1, 2, 4};
    for (unsigned i = 0; i < 4; ++i) {
        const int mode = listModes[i];
        commands->SetCommand(ECommand::ListModeDetails + i, on([mode](ArchiveView& v) { v.SetListMode(mode); }));
    }
    commands->SetCommand(ECommand::SelectByMask, on([](ArchiveView& v) { v.OnSelectByMask(); }));
    // Nine consecutive ids from SortByColumn0 sort by columns 0 to 8; column is captured by value,
    // so each command keeps its own.
    for (int column = 0; column < 9; ++column)
        commands->SetCommand(ECommand::SortByColumn0 + column,
                             on([column](ArchiveView& v) { v.SortByColumn(column); }));
    commands->SetCommand(ECommand::ToggleViewOption1, on([](ArchiveView& v) { v.ToggleShowAlternateRows(); }));
    commands->SetCommand(ECommand::ToggleViewOption2, on([](ArchiveView& v) { v.ToggleShowWatermark(); }));
    commands->SetCommand(ECommand::ToggleViewOption3, on([](ArchiveView& v) { v.ToggleFullRowSelect(); }));
    commands->SetCommand(ECommand::PrintArchive, on([](ArchiveView& v) { PrintView(v).ShowPrintDialog(); }));
}

// Window and view commands ----------------------------------------------------------------------

void Application::Exit(bool)
{
    // Posted rather than sent, so the frame's close handling runs later from the message loop,
    // after this command has returned; without a main window nothing happens.
    if (HWND frame = GetMainWindow()) ::PostMessageW(frame, WM_CLOSE, 0, 0);
}

void Application::OpenPaths(const std::vector<std::wstring>& paths)
{
    // The view's drop handling decides whether the paths are an archive to open or files to add.
    if (archiveView_) static_cast<IDropReactor&>(*archiveView_).OnFilesDropped(paths);
}

void Application::ViewSelectedFileDefault()
{
    ViewSelectedFile(false);
}

void Application::ViewSelectedFile(bool view)
{
    if (archiveView_) archiveView_->OpenSelectedItems(view);
}

void Application::SetToolbarView(int view)
{
    // With no toolbar, the setting is not stored either.
    if (!commandToolBar_) return;
    // View 0 only hides the band and keeps the images already loaded.
    if (view == 0) {
        mainFrame_->ShowToolbarBand(false);
    } else {
        int toolbarId = 0;
        int disabledId = 0;
        GetToolbarBitmapIds(view, toolbarId, disabledId);
        commandToolBar_->LoadImages(toolbarId, disabledId);
        // The buttons are rebuilt with the new images before the band is sized, since sizing
        // measures the buttons.
        commandToolBar_->RebuildButtons();
        SizeToolbarBand();
        mainFrame_->ShowToolbarBand(true);
    }
    // Stored for every view, 0 included, so ApplyViewSettings later applies a hidden toolbar too.
    GetSettingManager()->GetView().toolbarView.Set(static_cast<Settings::View::ToolbarView>(view));
}

void Application::ApplyToolbarText()
{
    if (!commandToolBar_) return;
    commandToolBar_->SetShowText(GetSettingManager()->GetView().isToolbarTextShown.Get());
    commandToolBar_->RebuildButtons();
    SizeToolbarBand();
}

void Application::SizeToolbarBand()
{
    // The band's size comes from the first and last buttons. For example, 9 buttons 40 px wide
    // starting at x 0 give first.right 40, last.right 360 and the first button's height.
    HWND toolBar = commandToolBar_->GetHwnd();
    RECT first{};
    RECT last{};
    ::SendMessageW(toolBar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    const int count = static_cast<int>(::SendMessageW(toolBar, TB_BUTTONCOUNT, 0, 0));
    ::SendMessageW(toolBar, TB_GETITEMRECT, count > 0 ? count - 1 : 0, reinterpret_cast<LPARAM>(&last));
    mainFrame_->SetToolbarBandSize(first.right, last.right, first.bottom - first.top);
}

void Application::ApplyViewSettings()
{
    Settings::View& view = GetSettingManager()->GetView();
    if (archiveView_) {
        // A style value outside the three cases leaves the view's style as it is.
        switch (view.styleView.Get()) {
        case Settings::View::FolderList: archiveView_->OnFolderListView(); break;
        case Settings::View::TreeAndList: archiveView_->OnFolderTreeView(); break;
        case Settings::View::FlatList: archiveView_->OnSimpleView(); break;
        default: break;
        }
        archiveView_->SetListMode(view.listViewMode.Get());
        // Compared with the rows as they are: after the settings were reset, sortedBy and
        // sortAscending say the defaults while the rows are still in the order the user chose.
        const Settings::View::ColumnIndex saved = view.savedSort.Get();
        // If the column matches and so does the direction, the rows are not sorted again.
        if (saved != archiveView_->GetSortColumn()) archiveView_->SortByColumn(saved);
        else if (view.sortAscending.Get() != archiveView_->IsSortAscending())
            archiveView_->SortTo(saved, view.sortAscending.Get());
        archiveView_->SetShowAlternateRows(view.showAlternateRows.Get());
        archiveView_->SetShowWatermark(view.showWatermark.Get());
        archiveView_->SetFullRowSelect(view.fullRowSelect.Get());
    }
    // The status bar and the toolbar follow the settings too; SetToolbarView stores the same
    // toolbarView back.
    mainFrame_->UpdateStatusBarVisibility();
    SetToolbarView(view.toolbarView.Get());
}

void Application::UpdateTitle()
{
    // No model counts as no archive.
    boost::shared_ptr<Archive> archive = model_ ? model_->GetArchive() : boost::shared_ptr<Archive>();
    HWND frame = GetMainWindow();
    if (!frame || !::IsWindow(frame)) return;
    // Without an archive, the title is the program name alone; with one,
    // IDS_WINDOW_TITLE_WITH_ARCHIVE is filled with the name and then the archive's file name.
    std::wstring title = LoadResourceString(IDS_PROGRAM_NAME);
    if (archive)
        title = (MessageFormat(IDS_WINDOW_TITLE_WITH_ARCHIVE) % title % archive->GetFileName()).str();
    ::SetWindowTextW(frame, title.c_str());
}

void Application::UpdateStatusBar()
{
    if (statusController_) statusController_->UpdateStatus(model_ ? model_->GetArchive() : boost::shared_ptr<Archive>());
}

void Application::RefreshView()
{
    if (archiveView_) archiveView_->Refresh();
}

void Application::OnShowMainWindow()
{
    // Also run by the command line's worker: the window's work is the GUI thread's.
    GUIThreadCommandExecutor::Instance()->Execute([this] {
        // The placement is restored before the update check, inside the same queued call.
        RestoreWindowPlacement();
        helpCommands_->CheckForUpdates(false);
    });
}
